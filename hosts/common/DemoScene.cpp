// The engine demo scene.
#include "hosts/common/DemoScene.h"

#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/DDJniBridge.h"
#include "hosts/common/DemoPictures.h"

#include <cmath>

namespace pocketclinic::host {

namespace {

constexpr float kJoltG = 1.5f;
const char* const kFont = "ChalkboardSE-Bold";

engine::Sprite* pictureSprite(const char* name)
{
    engine::Texture2D* texture = demo::pictureTexture(name);
    return texture ? engine::Sprite::createWithTexture(texture) : nullptr;
}

bool hits(const engine::Node* node, engine::Touch* touch)
{
    const engine::Size& size = node->getContentSize();
    engine::Vec2 p = node->convertTouchToNodeSpace(touch);
    return node->isVisibleInTree() && engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

engine::Scene* sceneWith(engine::Layer* layer)
{
    engine::Scene* scene = engine::Scene::create();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

void addLabel(engine::Node* parent, const char* text, float size, engine::Vec2 at, int tag)
{
    if (engine::Label* label = engine::Label::create(text, kFont, size)) {
        label->setPosition(at);
        label->setColor(engine::Color3B(40, 52, 72));
        parent->addChild(label, 1, tag);
    }
}

} // namespace

// --- DemoLayer ---

engine::Scene* DemoLayer::scene()
{
    return sceneWith(create());
}

DemoLayer* DemoLayer::create()
{
    auto* layer = new DemoLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DemoLayer::init()
{
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;

    if (auto* background = engine::LayerColor::create(engine::Color4B(214, 236, 240, 255)))
        addChild(background, -1);

    addLabel(this, "Pocket Clinic", 28, engine::Vec2(cx, win.height - 40), kTagLabel);
    addLabel(this, "engine demo: drag the ball", 14, engine::Vec2(cx, win.height - 70), -1);

    m_pStar = pictureSprite(demo::kStar);
    m_pButton = pictureSprite(demo::kButton);
    m_pBall = pictureSprite(demo::kBall);
    if (!m_pStar || !m_pButton || !m_pBall) return false;

    m_pStar->setPosition(cx, win.height - 130);
    addChild(m_pStar, 0, kTagStar);

    m_pButton->setPosition(cx, 150);
    addChild(m_pButton, 0, kTagButton);
    addLabel(m_pButton, "Star", 18, engine::Vec2(60, 22), -1);

    m_pBall->setPosition(cx, win.height / 2);
    addChild(m_pBall, 2, kTagBall);

    // The menu: two items in a row at the bottom.
    auto* menu = engine::Node::create();
    addChild(menu, 1, kTagMenu);
    const struct {
        const char* text;
        int tag;
        float x;
    } items[] = {{"Next", kTagNext, cx - 70}, {"Photo", kTagPhoto, cx + 70}};
    for (const auto& item : items) {
        engine::Sprite* sprite = pictureSprite(demo::kButton);
        if (!sprite) return false;
        sprite->setScale(0.5f);
        sprite->setPosition(item.x, 60);
        menu->addChild(sprite, 0, item.tag);
        addLabel(sprite, item.text, 28, engine::Vec2(60, 22), -1);
    }

    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    return true;
}

bool DemoLayer::ccTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (hits(m_pBall, touch)) {
        m_bDragging = true;
        m_obGrip = m_pBall->getPosition() - touch->getLocation();
        return true;
    }
    if (hits(m_pButton, touch)) {
        m_bButtonDown = true;
        m_pButton->setTexture(demo::pictureTexture(demo::kButtonPressed));
        return true;
    }
    Node* menu = getChildByTag(kTagMenu);
    for (Node* item : menu->getChildren())
        if (hits(item, touch)) return true;
    return false;
}

void DemoLayer::ccTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (m_bDragging) m_pBall->setPosition(touch->getLocation() + m_obGrip);
}

void DemoLayer::ccTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (m_bDragging) {
        m_bDragging = false;
        return;
    }
    if (m_bButtonDown) {
        m_bButtonDown = false;
        m_pButton->setTexture(demo::pictureTexture(demo::kButton));
        if (hits(m_pButton, touch)) m_pStar->setVisible(!m_pStar->isVisible());
        return;
    }
    Node* menu = getChildByTag(kTagMenu);
    if (hits(menu->getChildByTag(kTagNext), touch)) onNext(this);
    else if (hits(menu->getChildByTag(kTagPhoto), touch)) onPhoto(this);
}

void DemoLayer::keyBackClicked()
{
    showExitConfirmDlgJNI();
}

void DemoLayer::keyMenuClicked()
{
    showMoreAppJNI();
}

void DemoLayer::didAccelerate(const engine::Acceleration& a)
{
    bool jolt = std::fabs(a.x) >= kJoltG || std::fabs(a.y) >= kJoltG || std::fabs(a.z) >= kJoltG;
    // One jolt is several samples past the threshold; it counts once.
    if (jolt && !m_bJolted) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(kShakeSetting, store->getIntegerForKey(kShakeSetting, 0) + 1);
        store->flush();
    }
    m_bJolted = jolt;
}

void DemoLayer::onNext(engine::Ref*)
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, DemoSecondLayer::scene()));
}

void DemoLayer::onPhoto(engine::Ref*)
{
    engine::GLContext* context = engine::GLContext::getCurrent();
    engine::Image* image = context ? context->readWindowPixels() : nullptr;
    std::string path = engine::FileUtils::getInstance()->getWritablePath() + kPhotoFile;
    if (image && image->saveToFile(path, false)) saveToAlbumWithFileJNI(path.c_str());
}

// --- DemoSecondLayer ---

engine::Scene* DemoSecondLayer::scene()
{
    return sceneWith(create());
}

DemoSecondLayer* DemoSecondLayer::create()
{
    auto* layer = new DemoSecondLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool DemoSecondLayer::init()
{
    if (!Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (auto* background = engine::LayerColor::create(engine::Color4B(250, 230, 200, 255))) addChild(background, -1);
    addLabel(this, "Second scene", 28, engine::Vec2(win.width / 2, win.height / 2), DemoLayer::kTagLabel);
    addLabel(this, "Back returns", 14, engine::Vec2(win.width / 2, win.height / 2 - 40), -1);
    setKeypadEnabled(true);
    return true;
}

void DemoSecondLayer::keyBackClicked()
{
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, DemoLayer::scene()));
}

} // namespace pocketclinic::host
