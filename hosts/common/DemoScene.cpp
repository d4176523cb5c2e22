// The engine demo scene.
#include "hosts/common/DemoScene.h"

#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/SpriteMenuItem.h"
#include "game/app/MoreApps.h"
#include "game/app/PictureSharing.h"
#include "game/app/PlatformServices.h"
#include "hosts/common/DemoPictures.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace pocketclinic::host {

namespace {

// Compared with each axis by itself in didAccelerate, not with the length of the whole vector.
constexpr float kJoltG = 1.5f;
const char* const kFont = "ChalkboardSE-Bold";

// Null when the picture has no texture, so callers check the result before placing it.
engine::Sprite* pictureSprite(const char* name)
{
    engine::Texture* texture = demo::pictureTexture(name);
    return texture ? engine::make<engine::Sprite>(texture) : nullptr;
}

// The touch is converted into the node's own space, where its content always starts at (0, 0), so
// the test holds wherever the node has been moved. A node that is hidden, itself or through an
// ancestor, is never hit.
bool hits(const engine::Node* node, engine::Touch* touch)
{
    const engine::Size& size = node->getContentSize();
    engine::Vec2 p = node->convertTouchToNodeSpace(touch);
    return node->isVisibleInTree() && engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

// A nine-patch of a whole demo picture.
engine::NinePatchSprite* nineSlice(const char* name)
{
    engine::Texture* texture = demo::pictureTexture(name);
    if (!texture) return nullptr;
    const engine::Size size = texture->getContentSize();
    engine::SpriteFrame* frame = engine::make<engine::SpriteFrame>(texture, engine::Rect(0, 0, size.width, size.height));
    return frame ? engine::make<engine::NinePatchSprite>(frame) : nullptr;
}

// A null layer still gives a scene, just an empty one; null comes back only when the scene itself
// could not be made.
engine::Scene* sceneWith(engine::Layer* layer)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    if (scene && layer) scene->addChild(layer);
    return scene;
}

// A label that cannot be made is left out without failing the caller. Labels that nobody looks up
// later pass -1 as their tag.
void addLabel(engine::Node* parent, const char* text, float size, engine::Vec2 at, int tag)
{
    if (engine::Label* label = engine::make<engine::Label>(text, kFont, size)) {
        label->setPosition(at);
        label->setColor(engine::Rgb{40, 52, 72});
        parent->addChild(label, 1, tag);
    }
}

} // namespace

// A menu item of the demo's item pictures with a title. Null on failure.
engine::MenuItem* DemoLayer::menuItem(const char* title, engine::MenuCallback callback)
{
    // Both pictures are required: an item without its pressed look counts as a failure, and
    // DemoLayer::init then fails too.
    engine::Sprite* normal = pictureSprite(demo::kItem);
    engine::Sprite* selected = pictureSprite(demo::kItemPressed);
    if (!normal || !selected) return nullptr;
    engine::SpriteMenuItem* item = engine::make<engine::SpriteMenuItem>(normal, selected, std::move(callback));
    if (!item) return nullptr;
    const engine::Size size = item->getContentSize();
    addLabel(item, title, 14, engine::Vec2(size.width / 2, size.height / 2), -1);
    return item;
}

// --- DemoLayer ---

engine::Scene* DemoLayer::scene()
{
    return sceneWith(engine::make<DemoLayer>());
}

// Decorations such as the background and the labels may be missing, but a missing star, ball,
// button or menu makes init fail. The touch handlers rely on this and use m_ball and m_star
// without null checks.
bool DemoLayer::init()
{
    if (!Layer::init()) return false;
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    const float cx = win.width / 2;

    if (engine::ColorLayer* background = engine::make<engine::ColorLayer>(engine::Rgba{214, 236, 240, 255}))
        addChild(background, -1);

    addLabel(this, "Pocket Clinic", 28, engine::Vec2(cx, win.height - 40), kTagLabel);
    addLabel(this, "engine demo: drag the ball onto the star", 14, engine::Vec2(cx, win.height - 70), -1);
    // A placeholder: the update call at the end of init puts the time in, so the blank is not what
    // a first frame shows.
    addLabel(this, " ", 12, engine::Vec2(cx, 100), kTagClock);

    m_star = pictureSprite(demo::kStar);
    m_ball = pictureSprite(demo::kBall);
    if (!m_star || !m_ball) return false;

    m_star->setPosition(cx, win.height - 130);
    addChild(m_star, 0, kTagStar);

    // The remainder runs from 0 to 80, so the ball starts between 40 units left and 40 units right
    // of the centre.
    m_ball->setPosition(cx + float(std::rand() % 81 - 40), win.height / 2);
    // Order 2 keeps the ball above the star at 0 and above the button and menu at 1 while it is
    // dragged across them.
    addChild(m_ball, 2, kTagBall);

    // The button: a nine-patch per state and a title.
    engine::Button* button = engine::make<engine::Button>(
        engine::make<engine::Label>("Star", kFont, 18), nineSlice(demo::kButton));
    if (!button) return false;
    button->setBackgroundSpriteForState(nineSlice(demo::kButtonPressed), engine::ControlState::Highlighted);
    button->setTitleColorForState(engine::Rgb{40, 52, 72}, engine::ControlState::Normal);
    button->setPreferredSize(engine::Size(120, 44));
    button->setPosition(cx, 150);
    button->addHandler(this, engine::ControlEvent::TouchUpInside,
                       [this](auto* sender, auto event) { onStarButton(sender, event); });
    addChild(button, 1, kTagButton);

    // The menu: two items in a row at the bottom.
    engine::MenuItem* next = menuItem("Next", [this](engine::MenuItem* item) { onNext(item); });
    engine::MenuItem* photo = menuItem("Photo", [this](engine::MenuItem* item) { onPhoto(item); });
    if (!next || !photo) return false;
    next->setTag(kTagNext);
    photo->setTag(kTagPhoto);
    engine::Menu* menu = engine::make<engine::Menu>(engine::Menu::Items{next, photo});
    if (!menu) return false;
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setPosition(cx, 60);
    addChild(menu, 1, kTagMenu);

    // In this mode the result of onTouchBegan decides whether the layer gets the moves and the end
    // of that touch.
    setTouchMode(engine::TouchMode::OneByOne);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    scheduleUpdate();
    // Needs the clock label to be a child already, since update finds it by its tag.
    update(0);
    return true;
}

void DemoLayer::update(float)
{
    long now = long(engine::currentTimeSeconds());
    // Runs every frame, but the text changes once a second, so the label is not rebuilt in
    // between. m_clockShown starts at -1, which lets the first call through.
    if (now == m_clockShown) return;
    m_clockShown = now;
    char text[32];
    // Days are dropped by the remainder: 90061 seconds is one day, one hour, one minute and one
    // second, and shows as 01:01:01.
    std::snprintf(text, sizeof text, "clock %02ld:%02ld:%02ld UTC", now / 3600 % 24, now / 60 % 60, now % 60);
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(kTagClock))) label->setString(text);
}

bool DemoLayer::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Only a touch on the ball is claimed; returning false leaves others free for the rest of the
    // scene.
    if (!hits(m_ball, touch)) return false;
    m_dragging = true;
    // Keeping the offset stops the ball from jumping to the finger. With the ball at (160, 240)
    // and the finger at (150, 235) the grip is (10, 5), so a finger at (200, 300) puts the ball at
    // (210, 305).
    m_grip = m_ball->getPosition() - touch->getLocation();
    return true;
}

void DemoLayer::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (m_dragging) m_ball->setPosition(touch->getLocation() + m_grip);
}

void DemoLayer::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (!m_dragging) return;
    m_dragging = false;
    // What counts is the ball's position point inside the star's bounding box, so pictures that
    // merely overlap at the edges are not enough. The Star button brings the star back.
    if (m_star->isVisible() && m_star->boundingBox().containsPoint(m_ball->getPosition())) m_star->setVisible(false);
}

void DemoLayer::onStarButton(engine::Ref*, engine::ControlEvent)
{
    m_star->setVisible(!m_star->isVisible());
}

void DemoLayer::onBackKey()
{
    clinic::askExitQuestion();
}

void DemoLayer::onMenuKey()
{
    clinic::MoreApps::showMoreApp();
}

void DemoLayer::didAccelerate(const engine::Acceleration& a)
{
    // One axis has to reach the threshold alone: (1.4, 1.4, 0) is no jolt although its length is
    // nearly 2.
    bool jolt = std::fabs(a.x) >= kJoltG || std::fabs(a.y) >= kJoltG || std::fabs(a.z) >= kJoltG;
    // One jolt is several samples past the threshold; it counts once.
    if (jolt && !m_jolted) {
        engine::SettingsStore* store = engine::SettingsStore::instance();
        store->setIntegerForKey(kShakeSetting, store->getIntegerForKey(kShakeSetting, 0) + 1);
        // Written out at once, so the count does not depend on a later save.
        store->flush();
    }
    // Set on every sample, quiet ones included, as that is what arms the next count: x values of
    // 1.6, 1.8, 0.9 and 1.7 count as two jolts.
    m_jolted = jolt;
}

void DemoLayer::onNext(engine::Ref*)
{
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(0.3f, DemoSecondLayer::scene()));
}

void DemoLayer::onPhoto(engine::Ref*)
{
    // Without a current context there are no pixels to read, and the tap does nothing.
    engine::GLContext* context = engine::GLContext::getCurrent();
    engine::Image* image = context ? context->readWindowPixels() : nullptr;
    std::string path = engine::FilePaths::instance()->getWritablePath() + kPhotoFile;
    // The album is asked only after the file has been written, so it is never handed a path whose
    // save failed.
    if (image && image->saveToFile(path, false)) clinic::PictureSharing::saveToAlbumWithFile(path);
}

// --- DemoSecondLayer ---

engine::Scene* DemoSecondLayer::scene()
{
    return sceneWith(engine::make<DemoSecondLayer>());
}

bool DemoSecondLayer::init()
{
    if (!Layer::init()) return false;
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    if (engine::ColorLayer* background = engine::make<engine::ColorLayer>(engine::Rgba{250, 230, 200, 255})) addChild(background, -1);
    addLabel(this, "Second scene", 28, engine::Vec2(win.width / 2, win.height / 2), DemoLayer::kTagLabel);
    addLabel(this, "Back returns", 14, engine::Vec2(win.width / 2, win.height / 2 - 40), -1);
    // Without this the layer gets no key events, and onBackKey, its one way back, would not run.
    setKeypadEnabled(true);
    return true;
}

void DemoSecondLayer::onBackKey()
{
    // Builds a fresh DemoLayer instead of returning to the old one: the star is visible again, and
    // the ball gets a new random start.
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(0.3f, DemoLayer::scene()));
}

} // namespace pocketclinic::host
