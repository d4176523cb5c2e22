// The result scene.
//
// Sections: layout and timing tables; scene assembly and build (buttons, draw button, body, face,
// stars); buttons; the drawing studio hand-over.
#include "game/clinic/ResultScene.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/FadeTransition.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/audio/AudioEngine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "engine/ui/Menu.h"
#include "game/app/PictureSharing.h"
#include "game/app/GameState.h"
#include "game/app/PlatformServices.h"
#include "game/clinic/TitleScene.h"
#include "game/draw/StudioScene.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/ParentalGate.h"
#include "game/scenekit/PictureWriter.h"
#include "game/scenekit/SceneLayout.h"

#include <cstdio>
#include <cstdlib>

namespace clinic {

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
    if (engine::Sprite* sprite = engine::make<engine::Sprite>(file)) return sprite;
    engine::log("result: missing picture %s", file.c_str());
    return engine::make<engine::Sprite>();
}

void playButtonSound() { engine::AudioEngine::instance()->playEffect("main_button.wav"); }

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

const kit::SceneKind ResultScene::kScene = kit::registerScene("result", [] { return ResultScene::scene(); });

engine::Scene* ResultScene::scene(engine::Node* a, engine::RenderTexture* t, engine::Node* b)
{
    engine::TextureCache::instance()->removeUnusedTextures();
    engine::Scene* scene = engine::make<engine::Scene>();
    ResultScene* layer = engine::make<ResultScene>(a, t, b);
    if (!layer) {
        engine::log("result: the scene layer could not be built");
        return scene;
    }
    scene->addChild(layer, 0);
    layer->addContentLayersToScene(scene);
    return scene;
}

bool ResultScene::init() { return init(nullptr, nullptr, nullptr); }

bool ResultScene::init(engine::Node* a, engine::RenderTexture* t, engine::Node* b)
{
    if (!kit::GameScene::init()) return false;
    m_designSize = kFrame;

    // The background goes to the scene right after this layer, before the content layers.
    m_bgLayer.reset(engine::make<kit::BackgroundLayer>("bg_kanbing_end_start.png"));
    if (m_bgLayer) keepContentLayer(m_bgLayer.get(), 0);
    else engine::log("result: missing picture bg_kanbing_end_start.png");

    // Content layers: how each is pinned and its z-order in the scene, in the order the scene
    // function adds them (after the scene's own layer and the background).
    const struct {
        engine::Layer* ResultScene::*member;
        void (*pin)(engine::Node*, const engine::Size&);
        int z;
    } contentLayers[] = {
        {&ResultScene::m_pictureLayer, &kit::SceneLayout::scaleLayerToRightbottom, 0},
        {&ResultScene::m_buttonsLayer, &kit::SceneLayout::scaleLayerToRightbottom, 3},
        {&ResultScene::m_drawButtonLayer, &kit::SceneLayout::scaleLayerToLeftTop, 3},
        {&ResultScene::m_stripLayer, &kit::SceneLayout::scaleLayerToLeftTop, 10},
        {&ResultScene::m_starsLayer, &kit::SceneLayout::scaleLayerToLeftTop, 2},
    };
    for (const auto& content : contentLayers) {
        engine::Layer* layer = createContentLayer(content.z);
        if (!layer) return false;
        content.pin(layer, m_designSize);
        this->*content.member = layer;
    }
    kit::SceneLayout::scaleLayerToRightbottom(this, m_designSize);

    engine::Sprite* strip = pictureOrPlaceholder("ui_advert.png");
    strip->setAnchorPoint({0, 1});
    strip->setPosition(0, m_designSize.height);
    m_stripLayer->addChild(strip);
    kit::SceneLayout::spanWindowWidth(strip);
    kit::SceneLayout::fitUnderTop(m_pictureLayer, kit::SceneLayout::kPatientHairTop, kit::SceneLayout::sizeOf(strip).height);

    engine::Node* picture = engine::make<engine::Node>();
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setContentSize(m_designSize);
    picture->setPosition(kPictureAt);
    m_pictureNode.reset(picture);
    m_pictureLayer->addChild(picture, kPictureZ);
    if (a) moveNode(a, picture, kPictureZ, true);
    if (t) {
        m_renderTexture = t;
        t->setPosition(kPictureAt);
        moveNode(t, picture, kHandedOverZ);
    }
    if (b) moveNode(b, picture, kHandedOverZ, true);

    GameState* game = GameState::getGameInstance();
    m_character = game->m_character;
    m_complaint = game->m_complaint;
    buildButtons();
    setTouchEnabled(true);

    m_doodleNode.reset(engine::make<engine::Node>());
    m_pictureLayer->addChild(m_doodleNode.get(), kDoodleZ);

    buildDrawButton();
    showStarAnimation();
    buildBody();
    initCharacterExpression();
    // The splinter was in the left hand: show the patient the other way round, face and plaster too.
    if (m_complaint == Complaint::Splinter) m_body->setScaleX(-1);
    // A child who waits is shown the draw button.
    createGestureHint();
    hintTap(m_drawItem);
    return true;
}

void ResultScene::buildButtons()
{
    const struct {
        engine::ImageMenuItem* ResultScene::*member;
        const char* name; // what play scripts call the button
        const char* normal;
        const char* selected;
        engine::MenuCallback callback;
    } buttons[] = {
        {&ResultScene::m_homeItem, "home", "home1.png", "home2.png",
         [this](engine::MenuItem* item) { replayClickCallBack(item); }},
        {&ResultScene::m_cameraItem, "photo", "camera1.png", "camera2.png",
         [this](engine::MenuItem* item) { screenshotsClickCallBack(item); }},
        {&ResultScene::m_emailItem, "mail", "email1.png", "email2.png",
         [this](engine::MenuItem* item) { emailClickCallBack(item); }},
    };
    std::vector<engine::MenuItem*> items;
    for (const auto& button : buttons) {
        engine::ImageMenuItem* item =
            engine::make<engine::ImageMenuItem>(button.normal, button.selected, button.callback);
        this->*button.member = item;
        if (!item) continue;
        item->setName(button.name);
        items.push_back(item);
    }
    // Left, middle and right along the bottom edge.
    if (m_homeItem) {
        const engine::Size s = m_homeItem->getContentSize();
        m_homeItem->setPosition(kButtonInset * s.width, kButtonInset * s.height);
    }
    if (m_cameraItem)
        m_cameraItem->setPosition(0.5f * m_designSize.width, kButtonInset * m_cameraItem->getContentSize().height);
    if (m_emailItem) {
        const engine::Size s = m_emailItem->getContentSize();
        m_emailItem->setPosition(m_designSize.width - kButtonInset * s.width, kButtonInset * s.height);
        // A kiosk offers no mail; a hidden item takes no touches.
        if (!PlatformServices::mailOffered()) m_emailItem->setVisible(false);
    }
    engine::Menu* menu = engine::make<engine::Menu>(items);
    menu->setPosition(0, 0);
    m_buttonsLayer->addChild(menu);
}

void ResultScene::buildDrawButton()
{
    m_drawItem = engine::make<engine::ImageMenuItem>("ui_draw_button1.png", "ui_draw_button2.png",
                                               [this](engine::MenuItem* item) { clickDrawButton(item); });
    const float itemWidth = m_drawItem ? m_drawItem->getContentSize().width : 0;
    const Vec2 at(0.5f * itemWidth, kDrawButtonY);
    m_drawHalo = engine::make<engine::Sprite>("ui_draw_button_bg.png");
    if (m_drawHalo) {
        m_drawHalo->setPosition(at);
        m_drawHalo->runAction(engine::make<engine::RepeatForever>(engine::make<engine::RotateBy>(kHaloTurnSeconds, 360)));
        m_drawButtonLayer->addChild(m_drawHalo);
    } else {
        engine::log("result: missing picture ui_draw_button_bg.png");
    }
    if (!m_drawItem) return;
    m_drawItem->setName("draw");
    engine::Menu* menu = engine::make<engine::Menu>(m_drawItem);
    menu->setPosition(at);
    m_drawButtonLayer->addChild(menu);
}

void ResultScene::buildBody()
{
    const std::string file = m_complaint == Complaint::Diarrhoea
                                 ? patientPicture("character_%d_shenti.png", m_character)
                                 : patientPicture("character_%d_shenti_%d.png", m_character, complaintNumber(m_complaint));
    m_body = pictureOrPlaceholder(file);
    m_body->setAnchorPoint({0.5f, 0});
    m_body->setPosition(160, 0);
    m_pictureNode->addChild(m_body, kBodyZ);
    m_bodySize = m_body->getContentSize();
}

void ResultScene::initCharacterExpression()
{
    m_faceRig = engine::make<PatientFaceRig>(PatientFaceRig::resultStyle(), m_character, m_complaint, m_body);
    m_faceRig->initCharacterExpression();

    const float w = m_bodySize.width, h = m_bodySize.height;
    if (m_complaint == Complaint::Splinter) {
        m_complaintOverlay = pictureOrPlaceholder("zhaci_bd.png");
        m_complaintOverlay->setAnchorPoint({0, 0});
        m_complaintOverlay->setPosition(kPlasterOnBody.x * w, kPlasterOnBody.y * h);
        m_body->addChild(m_complaintOverlay);
    } else if (m_complaint == Complaint::DogBite) {
        m_complaintOverlay = pictureOrPlaceholder(patientPicture("character_%d_gb_2.png", m_character));
        m_complaintOverlay->setAnchorPoint({0, 0});
        m_complaintOverlay->setPosition(kBiteOnBody.x * w, kBiteOnBody.y * h);
        m_body->addChild(m_complaintOverlay);
        m_blinkMark = pictureOrPlaceholder(patientPicture("character_%d_bz.png", m_character));
        const engine::Size mark = m_blinkMark->getContentSize();
        m_blinkMark->setPosition(kMarkInBite.x * mark.width, kMarkInBite.y * mark.height);
        m_blinkMark->setOpacity(0);
        m_complaintOverlay->addChild(m_blinkMark);
        startBlink(m_blinkMark);
    }
}

void ResultScene::startBlink(engine::Node* mark)
{
    mark->runAction(engine::make<engine::Sequence>(
        engine::make<engine::FadeIn>(kBlinkIn), engine::make<engine::Delay>(kBlinkHold), engine::make<engine::FadeOut>(kBlinkOut),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = mark] { self->tipActionCallBack(node); })));
}

void ResultScene::tipActionCallBack(engine::Node* mark)
{
    mark->stopAllActions();
    mark->setOpacity(0);
    startBlink(mark);
}

void ResultScene::showStarAnimation()
{
    for (int i = 0; i < kStarCount; ++i) addStar();
}

void ResultScene::addStar()
{
    engine::Sprite* star = engine::make<engine::Sprite>("ui_gy.png");
    if (!star) return;
    const double x = randomFraction(), y = randomFraction();
    star->setPosition(static_cast<float>(m_designSize.width * x), static_cast<float>(m_designSize.height * y));
    star->setOpacity(0);
    star->setScale(0);
    m_starsLayer->addChild(star);
    const auto seconds = [] { return static_cast<float>(randomFraction()); };
    const float grow = seconds(), show = seconds(), shrink = seconds(), hide = seconds();
    star->runAction(engine::make<engine::Sequence>(
        engine::make<engine::Spawn>(engine::make<engine::ScaleTo>(grow, 1), engine::make<engine::FadeIn>(show)),
        engine::make<engine::Delay>(kStarPause),
        engine::make<engine::Spawn>(engine::make<engine::ScaleTo>(shrink, 0), engine::make<engine::FadeOut>(hide)),
        engine::make<engine::Call>([self = engine::RefPtr(this), node = star] { self->removeStar(node); })));
}

void ResultScene::removeStar(engine::Node* star)
{
    if (star) star->removeFromParentAndCleanup(true);
    addStar();
}

void ResultScene::onEnter()
{
    kit::GameScene::onEnter();
    m_studioOpen = false;
    // The studio's pictures decode on the picture workers while the child looks at the picture,
    // and its blank page is made, so the draw button opens it without a long frame; not during
    // the entrance, whose frames they would slow.
    // The page comes a moment later, in a frame of its own.
    scheduleOnce("prepare studio", [this](float) { prepareStudio(); }, kStudioPrepareDelay);
}

void ResultScene::prepareStudio()
{
    // Not while a photo or the mail picture is being read back or written: its window-sized
    // copies and the studio's pictures would be in memory together.
    if (kit::PictureWriter::pending() > 0) {
        scheduleOnce("prepare studio", [this](float) { prepareStudio(); }, kStudioPrepareRetry);
        return;
    }
    if (!m_studioPictures) m_studioPictures.reset(engine::make<clinic::studio::StudioPictures>());
    scheduleOnce("prepare studio page", [this](float) { m_studioPictures->preparePage(); }, 0.5f);
}

// ---- buttons ----

void ResultScene::replayClickCallBack(engine::Ref*)
{
    playButtonSound();
    hintProgress();
    GameState* game = GameState::getGameInstance();
    game->m_character = 0;
    game->m_complaint = Complaint::None;
    engine::SceneRunner::instance()->replaceScene(engine::make<engine::FadeTransition>(kTitleFade, TitleScene::kScene.make()));
}

std::string ResultScene::getPicturePath() const
{
    return kit::SceneLayout::convertIntToString(PictureSharing::pictureCounter()) + ".png";
}

bool ResultScene::savePicture(const std::string& name, std::function<void(bool saved)> done)
{
    return kit::SceneLayout::saveScreenToFile(name, {m_bgLayer.get(), m_pictureLayer}, std::move(done));
}

void ResultScene::screenshotsClickCallBack(engine::Ref*)
{
    playButtonSound();
    hintProgress();
    // Without a fresh file the album would get whatever an earlier photo left under that name. The
    // counter is read once: an album answer arriving meanwhile must not name another file.
    // The album gets the file once it is complete; the scene may be gone by then.
    const std::string name = getPicturePath();
    savePicture(name, [name](bool saved) {
        if (saved) kit::SceneLayout::save(nullptr, name);
    });
}

void ResultScene::emailClickCallBack(engine::Ref*)
{
    // The studio goes up next frame: a gate shown now would stay under it, and on the way back.
    if (m_studioOpen) return;
    playButtonSound();
    hintProgress();
    kit::ParentalGate::ask(this, [self = engine::RefPtr(this)] { self->sendMail(); });
}

void ResultScene::sendMail()
{
    savePicture("screen.png", [](bool saved) {
        if (saved) kit::SceneLayout::mail(nullptr);
    });
}

void ResultScene::clickDrawButton(engine::Ref*)
{
    // Nothing under the parental gate acts, not even a finger that was on the button before the
    // gate came up: the studio would open over the gate and leave it waiting there.
    if (kit::ParentalGate::shown()) return;
    playButtonSound();
    hintProgress();
    // The push takes effect next frame; a second tap before then would open a second studio.
    if (m_studioOpen) return;
    // Another scene change (Home) came first in this frame and wins; building the studio now would
    // take the picture out of a scene on its way out.
    if (engine::SceneRunner::instance()->isSceneChangePending()) return;
    m_studioOpen = true;
    engine::SceneRunner::instance()->pushScene(clinic::studio::StudioScene::scene(this));
}

// ---- the drawing studio hand-over ----

engine::Node* ResultScene::backgroundNode(engine::Layer*)
{
    if (!m_pictureNode) return nullptr;
    engine::Node* picture = m_pictureNode.get();
    // The studio shows the picture where this scene does (pictureShownAt); the background goes
    // with it and keeps its place in the window too.
    m_pictureCentreShown = m_pictureLayer->convertToWorldSpace(picture->getPosition());
    m_pictureScaleShown = m_pictureLayer->getScale() * picture->getScale();
    if (m_bgLayer) {
        const engine::Size size = picture->getContentSize();
        const engine::Vec2 anchor(picture->getAnchorPoint().x * size.width, picture->getAnchorPoint().y * size.height);
        moveNode(m_bgLayer.get(), picture, kBackgroundZ);
        m_bgLayer->setScale(1 / m_pictureScaleShown);
        // Its lower-left corner onto the picture's point where the window's corner will be
        // (a layer scales about its anchor, so the position is corrected by what it gives).
        m_bgLayer->setPosition(0, 0);
        const engine::Vec2 corner = anchor - m_pictureCentreShown * (1 / m_pictureScaleShown);
        m_bgLayer->setPosition(corner - m_bgLayer->nodeToParentTransform().apply({0, 0}));
    }
    return picture;
}

bool ResultScene::pictureShownAt(engine::Vec2* centre, float* scale) const
{
    *centre = m_pictureCentreShown;
    *scale = m_pictureScaleShown;
    return true;
}

engine::Node* ResultScene::coverDoodleNode(engine::Layer*)
{
    // The studio paints it pixel for pixel, as it was drawn.
    if (m_doodleNode) m_doodleNode->setScale(1);
    return m_doodleNode.get();
}

void ResultScene::didDoodleFinish(engine::Node* picture, engine::Node* doodle)
{
    if (!picture) return;
    m_pictureNode.reset(picture);
    if (m_bgLayer) {
        moveNode(m_bgLayer.get(), getParent(), kBackgroundZ);
        m_bgLayer->setScale(1);
        m_bgLayer->setPosition(0, 0);
    }
    moveNode(picture, m_pictureLayer, 0);
    picture->setPosition(kPictureAt);
    picture->setScale(1);

    if (doodle) {
        // The studio normally took the old doodle out already; never show two.
        if (m_doodleNode && m_doodleNode.get() != doodle && m_doodleNode->getParent())
            m_doodleNode->removeFromParentAndCleanup(true);
        m_doodleNode.reset(doodle);
    }
    // Without a new doodle the old one, which the studio took out, goes back.
    if (m_doodleNode && m_doodleNode->getParent() != m_pictureLayer) {
        moveNode(m_doodleNode.get(), m_pictureLayer, kDoodleZ);
    }
    // The doodle was drawn one unit to a window unit: in the picture layer, which may be scaled
    // to fit the window, it keeps that size.
    if (m_doodleNode) {
        m_doodleNode->setPosition(picture->getPosition());
        const float layerScale = m_pictureLayer->getScale();
        m_doodleNode->setScale(layerScale > 0 ? 1 / layerScale : 1);
    }
}

} // namespace clinic
