// The result scene.
//
// Sections: layout and timing tables; scene assembly and build (buttons, draw button, body, face,
// stars); buttons; the drawing studio hand-over.
#include "game/clinic/WK_DisplayScene.h"

#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/TransitionFade.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/app/DDSharers.h"
#include "game/app/GameSharedService.h"
#include "game/app/PlatformServices.h"
#include "game/clinic/WK_GameStart.h"
#include "game/draw/DrawScene.h"
#include "game/scenekit/SHBgLayer.h"
#include "game/scenekit/SHParentGate.h"
#include "game/scenekit/SHUtilities.h"

#include <cstdio>
#include <cstdlib>

using engine::Vec2;

namespace {

// ---- layout (design units in the 320 × 480 frame, or fractions where said) ----

const engine::Size kFrame{320, 480};
constexpr Vec2 kPictureAt{160, 240};
constexpr int kPictureZ = 1, kBodyZ = 5, kHandedOverZ = 5;

// Buttons along the bottom edge: x, y as fractions of the item's own size, or absolute.
constexpr float kButtonInset = 0.52f;
constexpr float kDrawButtonY = 0.82f * 480;
constexpr float kHaloTurnSeconds = 4;

// The complaint's overlay on the body, lower-left corner at a fraction of the body's size.
constexpr Vec2 kPlasterOnBody{0.803125f, 0.507292f};
constexpr Vec2 kBiteOnBody{0.1125f, 0.32396f};
// The bite's blinking mark, at a fraction of the mark's own size inside the bite overlay.
constexpr Vec2 kMarkInBite{0.13f, 0.07f};
constexpr float kBlinkIn = 0.2f, kBlinkHold = 0.1f, kBlinkOut = 0.2f;

constexpr float kStarPause = 0.1f;
constexpr float kTitleFade = 0.2f;

// A fresh fraction in [0, 1): a non-negative 31-bit random integer times 2^-31.
double randomFraction() { return static_cast<double>(std::rand()) / 2147483648.0; }

std::string patientPicture(const char* pattern, int patient, int complaint = 0)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, patient, complaint);
    return name;
}

engine::Sprite* pictureOrPlaceholder(const std::string& file)
{
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::log("WK_DisplayScene: missing picture %s", file.c_str());
    return engine::Sprite::create();
}

void playButtonSound() { engine::AudioEngine::getInstance()->playEffect("main_button.wav"); }

// Re-parents the node. Without clean-up its actions (the bite's blink) go on where it lands.
void moveNode(engine::Node* node, engine::Node* parent, int z, bool cleanup = false)
{
    if (!node || !parent) return;
    node->retain();
    if (node->getParent()) node->removeFromParentAndCleanup(cleanup);
    parent->addChild(node, z);
    node->release();
}

} // namespace

// ---- scene assembly and build ----

engine::Scene* WK_DisplayScene::scene(engine::Node* a, engine::RenderTexture* t, engine::Node* b)
{
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Scene* scene = engine::Scene::create();
    WK_DisplayScene* layer = create(a, t, b);
    if (!layer) {
        engine::log("WK_DisplayScene: the scene layer could not be built");
        return scene;
    }
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
    return scene;
}

WK_DisplayScene* WK_DisplayScene::create(engine::Node* a, engine::RenderTexture* t, engine::Node* b)
{
    auto* layer = new WK_DisplayScene();
    if (!layer->initWithNodes(a, t, b)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WK_DisplayScene::init() { return initWithNodes(nullptr, nullptr, nullptr); }

bool WK_DisplayScene::initWithNodes(engine::Node* a, engine::RenderTexture* t, engine::Node* b)
{
    if (!SHIAPScene::init()) return false;
    m_obDesignSize = kFrame;

    // The background goes to the scene right after this layer, before the content layers.
    m_pBgLayer.reset(SHBgLayer::layerWithFile("bg_kanbing_end_start.png"));
    if (m_pBgLayer) keepContentLayer(m_pBgLayer.get(), 0);
    else engine::log("WK_DisplayScene: missing picture bg_kanbing_end_start.png");

    // Content layers: how each is pinned and its z-order in the scene, in the order the scene
    // function adds them (after the scene's own layer and the background).
    const struct {
        engine::Layer* WK_DisplayScene::*member;
        void (*pin)(engine::Node*, const engine::Size&);
        int z;
    } contentLayers[] = {
        {&WK_DisplayScene::m_pPictureLayer, &SHUtilities::scaleLayerToRightbottom, 0},
        {&WK_DisplayScene::m_pButtonsLayer, &SHUtilities::scaleLayerToRightbottom, 3},
        {&WK_DisplayScene::m_pDrawButtonLayer, &SHUtilities::scaleLayerToLeftTop, 3},
        {&WK_DisplayScene::m_pStripLayer, &SHUtilities::scaleLayerToLeftTop, 10},
        {&WK_DisplayScene::m_pStarsLayer, &SHUtilities::scaleLayerToLeftTop, 2},
    };
    for (const auto& content : contentLayers) {
        engine::Layer* layer = createContentLayer(content.z);
        if (!layer) return false;
        content.pin(layer, m_obDesignSize);
        this->*content.member = layer;
    }
    SHUtilities::scaleLayerToRightbottom(this, m_obDesignSize);

    engine::Sprite* strip = pictureOrPlaceholder("ui_advert.png");
    strip->setAnchorPoint({0, 1});
    strip->setPosition(0, m_obDesignSize.height);
    m_pStripLayer->addChild(strip);
    SHUtilities::spanWindowWidth(strip);
    SHUtilities::fitUnderTop(m_pPictureLayer, SHUtilities::kPatientHairTop, SHUtilities::sizeOf(strip).height);

    engine::Node* picture = engine::Node::create();
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setContentSize(m_obDesignSize);
    picture->setPosition(kPictureAt);
    m_pPictureNode.reset(picture);
    m_pPictureLayer->addChild(picture, kPictureZ);
    if (a) moveNode(a, picture, kPictureZ, true);
    if (t) {
        m_pRenderTexture = t;
        t->setPosition(kPictureAt);
        moveNode(t, picture, kHandedOverZ);
    }
    if (b) moveNode(b, picture, kHandedOverZ, true);

    GameSharedService* game = GameSharedService::getGameInstance();
    m_nCharacter = game->m_nCharacter;
    m_nSymptom = game->m_nSymptom;
    buildButtons();
    setTouchEnabled(true);

    m_pDoodleNode.reset(engine::Node::create());
    m_pPictureLayer->addChild(m_pDoodleNode.get(), kDoodleZ);

    buildDrawButton();
    showStarAnimation();
    buildBody();
    initCharacterExpression();
    // The splinter was in the left hand: show the patient the other way round, face and plaster too.
    if (m_nSymptom == 2) m_pBody->setScaleX(-1);
    // A child who waits is shown the draw button.
    createGestureHint();
    hintTap(m_pDrawItem);
    return true;
}

void WK_DisplayScene::buildButtons()
{
    const struct {
        engine::MenuItemImage* WK_DisplayScene::*member;
        const char* normal;
        const char* selected;
        engine::SEL_MenuHandler callback;
    } buttons[] = {
        {&WK_DisplayScene::m_pHomeItem, "home1.png", "home2.png", menu_selector(WK_DisplayScene::replayClickCallBack)},
        {&WK_DisplayScene::m_pCameraItem, "camera1.png", "camera2.png",
         menu_selector(WK_DisplayScene::screenshotsClickCallBack)},
        {&WK_DisplayScene::m_pEmailItem, "email1.png", "email2.png",
         menu_selector(WK_DisplayScene::emailClickCallBack)},
    };
    std::vector<engine::MenuItem*> items;
    for (const auto& button : buttons) {
        engine::MenuItemImage* item =
            engine::MenuItemImage::create(button.normal, button.selected, this, button.callback);
        this->*button.member = item;
        if (item) items.push_back(item);
    }
    // Left, middle and right along the bottom edge.
    if (m_pHomeItem) {
        const engine::Size s = m_pHomeItem->getContentSize();
        m_pHomeItem->setPosition(kButtonInset * s.width, kButtonInset * s.height);
    }
    if (m_pCameraItem)
        m_pCameraItem->setPosition(0.5f * m_obDesignSize.width, kButtonInset * m_pCameraItem->getContentSize().height);
    if (m_pEmailItem) {
        const engine::Size s = m_pEmailItem->getContentSize();
        m_pEmailItem->setPosition(m_obDesignSize.width - kButtonInset * s.width, kButtonInset * s.height);
        // A kiosk offers no mail; a hidden item takes no touches.
        if (!PlatformServices::mailOffered()) m_pEmailItem->setVisible(false);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    m_pButtonsLayer->addChild(menu);
}

void WK_DisplayScene::buildDrawButton()
{
    m_pDrawItem = engine::MenuItemImage::create("ui_draw_button1.png", "ui_draw_button2.png", this,
                                                menu_selector(WK_DisplayScene::clickDrawButton));
    const float itemWidth = m_pDrawItem ? m_pDrawItem->getContentSize().width : 0;
    const Vec2 at(0.5f * itemWidth, kDrawButtonY);
    m_pDrawHalo = engine::Sprite::create("ui_draw_button_bg.png");
    if (m_pDrawHalo) {
        m_pDrawHalo->setPosition(at);
        m_pDrawHalo->runAction(engine::RepeatForever::create(engine::RotateBy::create(kHaloTurnSeconds, 360)));
        m_pDrawButtonLayer->addChild(m_pDrawHalo);
    } else {
        engine::log("WK_DisplayScene: missing picture ui_draw_button_bg.png");
    }
    if (!m_pDrawItem) return;
    engine::Menu* menu = engine::Menu::createWithItem(m_pDrawItem);
    menu->setPosition(at);
    m_pDrawButtonLayer->addChild(menu);
}

void WK_DisplayScene::buildBody()
{
    const std::string file = m_nSymptom == 4 ? patientPicture("character_%d_shenti.png", m_nCharacter)
                                             : patientPicture("character_%d_shenti_%d.png", m_nCharacter, m_nSymptom);
    m_pBody = pictureOrPlaceholder(file);
    m_pBody->setAnchorPoint({0.5f, 0});
    m_pBody->setPosition(160, 0);
    m_pPictureNode->addChild(m_pBody, kBodyZ);
    m_obBodySize = m_pBody->getContentSize();
}

void WK_DisplayScene::initCharacterExpression()
{
    m_pFaceRig = PatientFaceRig::create(PatientFaceRig::resultStyle(), m_nCharacter, m_nSymptom, m_pBody);
    m_pFaceRig->initCharacterExpression();

    const float w = m_obBodySize.width, h = m_obBodySize.height;
    if (m_nSymptom == 2) {
        m_pComplaintOverlay = pictureOrPlaceholder("zhaci_bd.png");
        m_pComplaintOverlay->setAnchorPoint({0, 0});
        m_pComplaintOverlay->setPosition(kPlasterOnBody.x * w, kPlasterOnBody.y * h);
        m_pBody->addChild(m_pComplaintOverlay);
    } else if (m_nSymptom == 3) {
        m_pComplaintOverlay = pictureOrPlaceholder(patientPicture("character_%d_gb_2.png", m_nCharacter));
        m_pComplaintOverlay->setAnchorPoint({0, 0});
        m_pComplaintOverlay->setPosition(kBiteOnBody.x * w, kBiteOnBody.y * h);
        m_pBody->addChild(m_pComplaintOverlay);
        m_pBlinkMark = pictureOrPlaceholder(patientPicture("character_%d_bz.png", m_nCharacter));
        const engine::Size mark = m_pBlinkMark->getContentSize();
        m_pBlinkMark->setPosition(kMarkInBite.x * mark.width, kMarkInBite.y * mark.height);
        m_pBlinkMark->setOpacity(0);
        m_pComplaintOverlay->addChild(m_pBlinkMark);
        startBlink(m_pBlinkMark);
    }
}

void WK_DisplayScene::startBlink(engine::Node* mark)
{
    mark->runAction(engine::Sequence::create(
        engine::FadeIn::create(kBlinkIn), engine::DelayTime::create(kBlinkHold), engine::FadeOut::create(kBlinkOut),
        engine::CallFuncN::create(this, callfuncN_selector(WK_DisplayScene::tipActionCallBack))));
}

void WK_DisplayScene::tipActionCallBack(engine::Node* mark)
{
    mark->stopAllActions();
    mark->setOpacity(0);
    startBlink(mark);
}

void WK_DisplayScene::showStarAnimation()
{
    for (int i = 0; i < kStarCount; ++i) addStar();
}

void WK_DisplayScene::addStar()
{
    engine::Sprite* star = engine::Sprite::create("ui_gy.png");
    if (!star) return;
    const double x = randomFraction(), y = randomFraction();
    star->setPosition(static_cast<float>(m_obDesignSize.width * x), static_cast<float>(m_obDesignSize.height * y));
    star->setOpacity(0);
    star->setScale(0);
    m_pStarsLayer->addChild(star);
    const auto seconds = [] { return static_cast<float>(randomFraction()); };
    const float grow = seconds(), show = seconds(), shrink = seconds(), hide = seconds();
    star->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(grow, 1), engine::FadeIn::create(show)),
        engine::DelayTime::create(kStarPause),
        engine::Spawn::create(engine::ScaleTo::create(shrink, 0), engine::FadeOut::create(hide)),
        engine::CallFuncN::create(this, callfuncN_selector(WK_DisplayScene::removeStarCallFunc))));
}

void WK_DisplayScene::removeStarCallFunc(engine::Node* star)
{
    if (star) star->removeFromParentAndCleanup(true);
    addStar();
}

void WK_DisplayScene::onEnter()
{
    SHIAPScene::onEnter();
    m_bStudioOpen = false;
}

// ---- buttons ----

void WK_DisplayScene::replayClickCallBack(engine::Ref*)
{
    playButtonSound();
    hintProgress();
    GameSharedService* game = GameSharedService::getGameInstance();
    game->m_nCharacter = 0;
    game->m_nSymptom = 0;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(kTitleFade, WK_GameStart::scene()));
}

std::string WK_DisplayScene::getPicturePath() const
{
    return SHUtilities::convertIntToString(DDSharers::pictureCounter()) + ".png";
}

bool WK_DisplayScene::savePicture(const std::string& name, std::function<void(bool saved)> done)
{
    return SHUtilities::saveScreenToFile(name, {m_pBgLayer.get(), m_pPictureLayer}, std::move(done));
}

void WK_DisplayScene::screenshotsClickCallBack(engine::Ref*)
{
    playButtonSound();
    hintProgress();
    // Without a fresh file the album would get whatever an earlier photo left under that name. The
    // counter is read once: an album answer arriving meanwhile must not name another file.
    // The album gets the file once it is complete; the scene may be gone by then.
    const std::string name = getPicturePath();
    savePicture(name, [name](bool saved) {
        if (saved) SHUtilities::save(nullptr, name);
    });
}

void WK_DisplayScene::emailClickCallBack(engine::Ref*)
{
    // The studio goes up next frame: a gate shown now would stay under it, and on the way back.
    if (m_bStudioOpen) return;
    playButtonSound();
    hintProgress();
    SHParentGate::ask(this, this, callfunc_selector(WK_DisplayScene::sendMail));
}

void WK_DisplayScene::sendMail()
{
    savePicture("screen.png", [](bool saved) {
        if (saved) SHUtilities::mail(nullptr);
    });
}

void WK_DisplayScene::clickDrawButton(engine::Ref*)
{
    // Nothing under the parental gate acts, not even a finger that was on the button before the
    // gate came up: the studio would open over the gate and leave it waiting there.
    if (SHParentGate::shown()) return;
    playButtonSound();
    hintProgress();
    // The push takes effect next frame; a second tap before then would open a second studio.
    if (m_bStudioOpen) return;
    // Another scene change (Home) came first in this frame and wins; building the studio now would
    // take the picture out of a scene on its way out.
    if (engine::Director::getInstance()->isSceneChangePending()) return;
    m_bStudioOpen = true;
    engine::Director::getInstance()->pushScene(TovrelDraw::DrawScene::scene(this));
}

// ---- the drawing studio hand-over ----

engine::Node* WK_DisplayScene::backgroundNode(engine::Layer*)
{
    if (!m_pPictureNode) return nullptr;
    engine::Node* picture = m_pPictureNode.get();
    // The studio shows the picture where this scene does (pictureShownAt); the background goes
    // with it and keeps its place in the window too.
    m_pictureCentreShown = m_pPictureLayer->convertToWorldSpace(picture->getPosition());
    m_pictureScaleShown = m_pPictureLayer->getScale() * picture->getScale();
    if (m_pBgLayer) {
        const engine::Size size = picture->getContentSize();
        const engine::Vec2 anchor(picture->getAnchorPoint().x * size.width, picture->getAnchorPoint().y * size.height);
        moveNode(m_pBgLayer.get(), picture, kBackgroundZ);
        m_pBgLayer->setScale(1 / m_pictureScaleShown);
        // Its lower-left corner onto the picture's point where the window's corner will be
        // (a layer scales about its anchor, so the position is corrected by what it gives).
        m_pBgLayer->setPosition(0, 0);
        const engine::Vec2 corner = anchor - m_pictureCentreShown * (1 / m_pictureScaleShown);
        m_pBgLayer->setPosition(corner - m_pBgLayer->nodeToParentTransform().apply({0, 0}));
    }
    return picture;
}

bool WK_DisplayScene::pictureShownAt(engine::Vec2* centre, float* scale) const
{
    *centre = m_pictureCentreShown;
    *scale = m_pictureScaleShown;
    return true;
}

engine::Node* WK_DisplayScene::coverDoodleNode(engine::Layer*)
{
    // The studio paints it pixel for pixel, as it was drawn.
    if (m_pDoodleNode) m_pDoodleNode->setScale(1);
    return m_pDoodleNode.get();
}

void WK_DisplayScene::didDoodleFinish(engine::Node* picture, engine::Node* doodle)
{
    if (!picture) return;
    m_pPictureNode.reset(picture);
    if (m_pBgLayer) {
        moveNode(m_pBgLayer.get(), getParent(), kBackgroundZ);
        m_pBgLayer->setScale(1);
        m_pBgLayer->setPosition(0, 0);
    }
    moveNode(picture, m_pPictureLayer, 0);
    picture->setPosition(kPictureAt);
    picture->setScale(1);

    if (doodle) {
        // The studio normally took the old doodle out already; never show two.
        if (m_pDoodleNode && m_pDoodleNode.get() != doodle && m_pDoodleNode->getParent())
            m_pDoodleNode->removeFromParentAndCleanup(true);
        m_pDoodleNode.reset(doodle);
    }
    // Without a new doodle the old one, which the studio took out, goes back.
    if (m_pDoodleNode && m_pDoodleNode->getParent() != m_pPictureLayer) {
        moveNode(m_pDoodleNode.get(), m_pPictureLayer, kDoodleZ);
    }
    // The doodle was drawn one unit to a window unit: in the picture layer, which may be scaled
    // to fit the window, it keeps that size.
    if (m_pDoodleNode) {
        m_pDoodleNode->setPosition(picture->getPosition());
        const float layerScale = m_pPictureLayer->getScale();
        m_pDoodleNode->setScale(layerScale > 0 ? 1 / layerScale : 1);
    }
}
