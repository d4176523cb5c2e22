// The result scene: its layers and picture, each complaint's body, the stars and the blink, the
// photo and mail files (what they hold and what they are called), home, and the visits to the
// drawing studio with the picture and doodle handed over and back.
#include "game/clinic/ResultScene.h"

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/SceneTransition.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageMenuItem.h"
#include "game/app/PictureSharing.h"
#include "game/app/GameState.h"
#include "game/clinic/TitleScene.h"
#include "game/draw/DrawPenCanvas.h"
#include "game/draw/StudioScene.h"
#include "game/draw/DrawUndoHistory.h"
#include "game/scenekit/PictureWriter.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/GestureHint.h"
#include "game/scenekit/ParentalGate.h"
#include "game/fixtures/DragFixture.h"
#include "support/FaultyFileIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

using namespace clinic;
using namespace clinic::kit;

namespace {

using engine::Vec2;
namespace fs = std::filesystem;

// PNG colour type (byte 25 of the file): 2 is RGB, 6 RGBA.
int pngColourType(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char header[26] = {};
    in.read(header, sizeof header);
    return in ? static_cast<unsigned char>(header[25]) : -1;
}

class ResultSceneTest : public DragFixture {
protected:
    void SetUp() override
    {
        DragFixture::SetUp();
        if (IsSkipped()) return;
        // Photos are drawn for real: the GLES2 renderer, not the scene runner's drawing-free default.
        m_renderer = std::make_unique<engine::GLES2Renderer>();
        runner()->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
        runner()->setGLDefaultValues();
        runner()->setRenderer(m_renderer.get());
        setPatient(1, 2);
    }
    void TearDown() override
    {
        if (m_renderer) runner()->setRenderer(nullptr);
        m_renderer.reset();
        DragFixture::TearDown();
    }
    void restartOn(float width, float height)
    {
        restartRunner(width, height);
        runner()->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
        runner()->setRenderer(m_renderer.get());
    }
    static void setPatient(int patient, int complaint)
    {
        GameState::getGameInstance()->m_character = patient;
        GameState::getGameInstance()->m_complaint = complaintFromNumber(complaint);
    }

    ResultScene* build()
    {
        start(ResultScene::scene());
        m_scene = runningLayer<ResultScene>();
        EXPECT_NE(m_scene, nullptr);
        return m_scene;
    }

    // The colour a stand-in picture is filled with.
    static engine::Rgba pictureColour(const std::string& name)
    {
        engine::Image* image = engine::make<engine::Image>(engine::FilePaths::instance()->fullPathForFilename(name));
        return image ? image->getPixel(0, 0) : engine::Rgba{};
    }
    // The pixel of a saved picture at a design point (origin bottom-left).
    // The pixel at the window point `at` (design units) of a photo, a doodle or the canvas, all of
    // which are as wide as the window (at the window's pixels per unit).
    static engine::Rgba savedPixel(const engine::Image& image, Vec2 at)
    {
        const float perUnit = float(image.getWidth()) / engine::SceneRunner::instance()->getWinSize().width;
        const int x = static_cast<int>(std::floor((at.x + 0.5f) * perUnit));
        const int y = static_cast<int>(std::floor((at.y + 0.5f) * perUnit));
        return image.getPixel(x, image.getHeight() - 1 - y);
    }

    std::string file(const std::string& name) const { return writableDir() + name; }
    int counter() const { return engine::SettingsStore::instance()->getIntegerForKey("CAKE_PICTURE", -1); }

    // Opens the studio with the draw button and lets the push happen.
    clinic::studio::StudioScene* openStudio()
    {
        tapNode(m_scene->getDrawItem());
        step();
        return runningLayer<clinic::studio::StudioScene>();
    }
    void leaveStudio()
    {
        pressBack();
        step();
    }

    std::unique_ptr<engine::GLES2Renderer> m_renderer;
    ResultScene* m_scene = nullptr;
};

TEST_F(ResultSceneTest, TheSceneIsAssembledFromItsLayersWithThePictureInTheMiddle)
{
    struct Screen {
        const char* name;
        float width, height, topY;
    };
    for (const Screen& screen : {Screen{"2:3", 640, 960, 0}, Screen{"9:16", 720, 1280, 88.889f}}) {
        restartOn(screen.width, screen.height);
        build();
        ResultScene& s = *m_scene;
        const std::vector<engine::Node*> order = {&s, s.getBgLayer(), s.getPictureLayer(), s.getButtonsLayer(),
                                                  s.getDrawButtonLayer(), s.getStripLayer(), s.getStarsLayer(),
                                                  s.getGestureHint()};
        ASSERT_EQ(runner()->getRunningScene()->getChildren().size(), order.size()) << screen.name;
        std::vector<engine::Node*> children = runner()->getRunningScene()->getChildren();
        std::vector<int> zs;
        for (engine::Node* child : children) zs.push_back(child->getZOrder());
        // Children are kept in z-order: the order of arrival among equal z.
        EXPECT_EQ(children, (std::vector<engine::Node*>{&s, s.getBgLayer(), s.getPictureLayer(), s.getStarsLayer(),
                                                        s.getButtonsLayer(), s.getDrawButtonLayer(), s.getStripLayer(),
                                                        s.getGestureHint()}))
            << screen.name;
        EXPECT_EQ(zs, (std::vector<int>{0, 0, 0, 2, 3, 3, 10, GestureHint::kZOrder})) << screen.name;
        EXPECT_EQ(s.getPictureLayer()->getPosition(), Vec2(0, 0)) << screen.name;
        EXPECT_NEAR(s.getStripLayer()->getPositionY(), screen.topY, 0.01f) << screen.name;

        EXPECT_EQ(s.getPictureNode()->getPosition(), Vec2(160, 240));
        EXPECT_EQ(s.getPictureNode()->getContentSize(), engine::Size(320, 480));
        EXPECT_EQ(s.getBody()->getParent(), s.getPictureNode());
        EXPECT_EQ(s.getBody()->getZOrder(), 5);
        EXPECT_EQ(s.getBody()->getPosition(), Vec2(160, 0));
        EXPECT_EQ(s.getDoodleNode()->getParent(), s.getPictureLayer());
        EXPECT_EQ(s.getDoodleNode()->getZOrder(), 100);
        EXPECT_EQ(s.getHomeItem()->getPosition(), Vec2(0.52f * 44, 0.52f * 44));
        EXPECT_EQ(s.getCameraItem()->getPosition(), Vec2(160, 0.52f * 44));
        EXPECT_EQ(s.getEmailItem()->getPosition(), Vec2(320 - 0.52f * 44, 0.52f * 44));
        EXPECT_EQ(s.getDrawHalo()->getPosition(), Vec2(25, 0.82f * 480));
        EXPECT_EQ(countSprites(s.getStarsLayer(), "ui_gy.png"), 5);
        ASSERT_NE(s.getFaceRig(), nullptr);
        EXPECT_EQ(pictureOf(s.getFaceRig()->m_mouth), "character_1_mouth_2.png") << "not the happy face";
        EXPECT_TRUE(s.isTouchEnabled());
    }
}

TEST_F(ResultSceneTest, EachComplaintShowsItsBodyAndOverlay)
{
    struct Case {
        int complaint;
        const char* body;
        float scaleX;
        const char* overlay;
    };
    const Case cases[] = {
        {1, "character_3_shenti_1.png", 1, ""},
        {2, "character_3_shenti_2.png", -1, "zhaci_bd.png"},
        {3, "character_3_shenti_3.png", 1, "character_3_gb_2.png"},
        {4, "character_3_shenti.png", 1, ""},
    };
    for (const Case& c : cases) {
        restartOn(640, 960);
        setPatient(3, c.complaint);
        build();
        const std::string name = "complaint " + std::to_string(c.complaint);
        EXPECT_EQ(pictureOf(m_scene->getBody()), c.body) << name;
        EXPECT_EQ(m_scene->getBody()->getScaleX(), c.scaleX) << name;
        EXPECT_EQ(pictureOf(m_scene->getComplaintOverlay()), c.overlay) << name;
        if (m_scene->getComplaintOverlay()) {
            EXPECT_EQ(m_scene->getComplaintOverlay()->getParent(), m_scene->getBody()) << name << ": not mirrored with the body";
            EXPECT_EQ(m_scene->getComplaintOverlay()->getAnchorPoint(), Vec2(0, 0)) << name;
        }
    }
    // Mirrored, the plaster overlay lands on the screen's other side of the body.
    const engine::Size body = pictureSize("character_3_shenti_2.png");
    restartOn(640, 960);
    setPatient(3, 2);
    build();
    EXPECT_NEAR(worldAnchor(m_scene->getComplaintOverlay()).x, 160 + body.width * 0.5f - 0.803125f * body.width, 0.01f);
}

TEST_F(ResultSceneTest, StarsKeepTwinklingFiveAtATimeAndTheBiteMarkKeepsBlinking)
{
    setPatient(2, 3);
    build();
    engine::Sprite* mark = m_scene->getBlinkMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(pictureOf(mark), "character_2_bz.png");
    for (int i = 0; i < 12; ++i) {
        advance(0.5f);
        EXPECT_EQ(countSprites(m_scene->getStarsLayer(), "ui_gy.png"), 5) << "after " << (i + 1) * 0.5f << " s";
    }
    // One blink lasts 0.5 s: in 0.2 s, hold 0.1 s, out 0.2 s, then again from nothing.
    restartOn(640, 960);
    build();
    mark = m_scene->getBlinkMark();
    EXPECT_LE(mark->getOpacity(), 30); // one frame into the fade-in
    advance(0.2f);
    EXPECT_EQ(mark->getOpacity(), 255);
    advance(0.3f);
    EXPECT_LE(mark->getOpacity(), 30);
    advance(0.2f);
    EXPECT_EQ(mark->getOpacity(), 255);
}

TEST_F(ResultSceneTest, PhotosAreNumberedByConfirmedSavesAndShowBackgroundAndPatientOnly)
{
    setPatient(1, 1);
    build();
    tapNode(m_scene->getCameraItem());
    // Read back over the next frames and written off the frame: the album hears of the file in
    // the first frame that finds it complete, never in the tap's frame nor before the last slice.
    EXPECT_TRUE(platformCalls().empty());
    EXPECT_EQ(PictureWriter::pending(), 1);
    step();
    EXPECT_TRUE(platformCalls().empty()) << "the album was called before the picture was read back";
    for (int frame = 0; frame < 2000 && platformCalls().empty(); ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        step();
    }
    EXPECT_EQ(PictureWriter::pending(), 0);
    EXPECT_EQ(plays("main_button.wav"), 1);
    ASSERT_TRUE(fs::exists(file("0.png"))) << "the first photo on a fresh install is not 0.png";
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"saveToAlbumWithFile " + file("0.png")});
    EXPECT_EQ(pngColourType(file("0.png")), 2) << "a photo with an alpha channel";

    engine::Image* photo = engine::make<engine::Image>(file("0.png"));
    ASSERT_NE(photo, nullptr);
    // The window's pixels.
    EXPECT_EQ(photo->getWidth(), 640);
    EXPECT_EQ(photo->getHeight(), 960);
    const engine::Rgba body = pictureColour("character_1_shenti_1.png");
    const engine::Rgba background = pictureColour("bg_kanbing_end_start.png");
    EXPECT_EQ(savedPixel(*photo, {160, 60}), body) << "the patient is not in the photo";
    EXPECT_EQ(savedPixel(*photo, {10, 470}), background);
    EXPECT_EQ(savedPixel(*photo, worldCentre(m_scene->getHomeItem())), background) << "a button is in the photo";

    // A second photo before the album answers goes under the same name.
    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    EXPECT_EQ(platformCalls().back(), "saveToAlbumWithFile " + file("0.png"));
    PictureSharing::pictureDidSave(0);
    EXPECT_EQ(counter(), -1) << "a failed save was counted";
    PictureSharing::pictureDidSave(1);
    EXPECT_EQ(counter(), 1);
    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    EXPECT_TRUE(fs::exists(file("1.png")));
    EXPECT_EQ(platformCalls().back(), "saveToAlbumWithFile " + file("1.png"));
    EXPECT_EQ(m_scene->getPicturePath(), "1.png");
}

// The studio's pictures wait for a photo still being written: its window-sized copies and the
// studio's atlases are not in memory together.
TEST_F(ResultSceneTest, StudioPicturesWaitForThePhotoBeingWritten)
{
    setPatient(1, 1);
    build();
    ASSERT_FALSE(clinic::studio::StudioPictures::anyHeld());
    PictureWriter::setPacedDelivery(90);   // the photo is still pending when the loading would start
    tapNode(m_scene->getCameraItem());
    advance(ResultScene::kStudioPrepareDelay + 0.1f);
    EXPECT_EQ(PictureWriter::pending(), 1);
    EXPECT_FALSE(clinic::studio::StudioPictures::anyHeld()) << "the studio loaded beside a pending photo";
    advance(0.5f + ResultScene::kStudioPrepareRetry);
    PictureWriter::setPacedDelivery(0);
    EXPECT_EQ(PictureWriter::pending(), 0);
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"saveToAlbumWithFile " + file("0.png")});
    EXPECT_TRUE(clinic::studio::StudioPictures::anyHeld()) << "the studio's pictures never loaded";
}

// A full disk while the photo or the mail picture is written: nothing of it is left in the data
// directory (it would take the space the settings need), nothing is handed over, and once space
// returns the same buttons work.
TEST_F(ResultSceneTest, FullDiskLeavesNoPartialPictureAndHandsNothingOver)
{
    setPatient(1, 1);
    build();
    auto mail = [this] {
        tapNode(m_scene->getEmailItem());
        ParentalGate* gate = ParentalGate::shown();
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(answerParentGate());
    };
    {
        testfix::FaultyFileIO io;
        io.arm(testfix::FaultyFileIO::Step::ShortWrite, ENOSPC, ".png");
        tapNode(m_scene->getCameraItem());
        mail();
        PictureWriter::finishAll();
        EXPECT_EQ(io.failures(), 2);
    }
    EXPECT_TRUE(platformCalls().empty());
    for (const auto& entry : fs::directory_iterator(writableDir()))
        EXPECT_EQ(entry.path().extension(), ".txt") << "left behind: " << entry.path();
    tapNode(m_scene->getCameraItem());
    mail();
    PictureWriter::finishAll();
    EXPECT_TRUE(fs::exists(file("0.png")));
    EXPECT_TRUE(fs::exists(file("screen.png")));
    EXPECT_EQ(platformCalls(), (std::vector<std::string>{"saveToAlbumWithFile " + file("0.png"),
                                                         "shareByEmailWithFile " + file("screen.png")}));
}

// A node that, when drawn, brings the album's answer to an earlier photo (as the platform's thread
// may at any moment): drawn into a photo, it lands between the photo's file and its album call.
class AlbumAnswerWhileDrawn : public engine::Node {
public:
    void draw(engine::Renderer&, const engine::AffineTransform&) override
    {
        if (armed) PictureSharing::pictureDidSave(1);
        armed = false;
    }
    bool armed = false;
};

TEST_F(ResultSceneTest, AnAlbumAnswerDuringAPhotoStillHandsTheAlbumTheFileJustWritten)
{
    build();
    AlbumAnswerWhileDrawn* trap = engine::make<AlbumAnswerWhileDrawn>();
    m_scene->getPictureLayer()->addChild(trap);
    trap->armed = true;
    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    EXPECT_FALSE(trap->armed) << "the answer did not come while the photo was drawn";
    EXPECT_EQ(counter(), 1);
    ASSERT_TRUE(fs::exists(file("0.png")));
    EXPECT_FALSE(fs::exists(file("1.png")));
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"saveToAlbumWithFile " + file("0.png")});
}

TEST_F(ResultSceneTest, MailsOverwriteOneScreenFileAtTheWindowsPixels)
{
    restartOn(720, 1280);
    setPatient(1, 1);
    // The picture is the point here; the gate has a test of its own below.
    engine::SettingsStore::instance()->setIntegerForKey(ParentalGate::kSettingKey, 0);
    build();
    tapNode(m_scene->getEmailItem());
    PictureWriter::finishAll();
    ASSERT_TRUE(fs::exists(file("screen.png")));
    engine::Image* first = engine::make<engine::Image>(file("screen.png"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getWidth(), 720);
    EXPECT_EQ(first->getHeight(), 1280);
    EXPECT_EQ(pngColourType(file("screen.png")), 2);
    const Vec2 onBody = worldCentre(m_scene->getBody());
    EXPECT_EQ(savedPixel(*first, onBody), pictureColour("character_1_shenti_1.png"));

    m_scene->getBody()->setVisible(false);
    tapNode(m_scene->getEmailItem());
    PictureWriter::finishAll();
    engine::Image* second = engine::make<engine::Image>(file("screen.png"));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(savedPixel(*second, onBody), pictureColour("character_1_shenti_1.png")) << "the second mail kept the old file";
    EXPECT_EQ(platformCalls(), (std::vector<std::string>{"shareByEmailWithFile " + file("screen.png"),
                                                         "shareByEmailWithFile " + file("screen.png")}));
    EXPECT_EQ(counter(), -1);
    for (const auto& entry : fs::directory_iterator(writableDir()))
        EXPECT_TRUE(entry.path().filename() == "screen.png" || entry.path().filename() == "settings.txt")
            << entry.path();
}

// Mail goes through the parental gate: nothing is written or sent until a grown-up passes it; a
// failed stroke sends nothing; the album's photo stays one tap.
TEST_F(ResultSceneTest, MailWaitsForTheParentGateAndThePhotoDoesNot)
{
    setPatient(1, 2);
    build();
    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"saveToAlbumWithFile " + file("0.png")});
    EXPECT_EQ(ParentalGate::shown(), nullptr);

    platformCalls().clear();
    tapNode(m_scene->getEmailItem());
    ParentalGate* gate = ParentalGate::shown();
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(platformCalls().empty());
    EXPECT_FALSE(fs::exists(file("screen.png")));
    // A wrong answer: a new question, nothing sent; the grown-up then answers it.
    const std::string first = gate->getAnswer();
    for (int i = 0; i < ParentalGate::kAnswerLength; ++i) tap(gate->keyCentre((first[0] - '0' + 1) % 10));
    advance(1);
    EXPECT_EQ(ParentalGate::shown(), gate);
    EXPECT_TRUE(platformCalls().empty());
    EXPECT_FALSE(fs::exists(file("screen.png")));
    ASSERT_TRUE(answerParentGate());
    PictureWriter::finishAll();
    EXPECT_EQ(platformCalls(), std::vector<std::string>{"shareByEmailWithFile " + file("screen.png")});
    EXPECT_TRUE(fs::exists(file("screen.png")));
}

TEST_F(ResultSceneTest, HomeClearsTheGameAndFadesToTheTitle)
{
    build();
    tapNode(m_scene->getHomeItem());
    EXPECT_EQ(plays("main_button.wav"), 1);
    EXPECT_EQ(GameState::getGameInstance()->m_character, 0);
    EXPECT_EQ(GameState::getGameInstance()->m_complaint, Complaint::None);
    step();
    EXPECT_NE(dynamic_cast<engine::SceneTransition*>(runner()->getRunningScene()), nullptr);
    waitFade(0.2f);
    EXPECT_NE(runningLayer<TitleScene>(), nullptr);
}

TEST_F(ResultSceneTest, AStudioVisitLendsThePictureAndBringsItBackWithANewDoodle)
{
    setPatient(1, 3);
    build();
    engine::Node* picture = m_scene->getPictureNode();
    engine::Node* firstDoodle = m_scene->getDoodleNode();
    tapNode(m_scene->getDrawItem());
    tapNode(m_scene->getDrawItem()); // before the push happens
    step();
    EXPECT_EQ(runner()->getSceneStackSize(), 2u) << "two studios were pushed";
    clinic::studio::StudioScene* studio = runningLayer<clinic::studio::StudioScene>();
    ASSERT_NE(studio, nullptr);
    EXPECT_EQ(platformCalls(), (std::vector<std::string>{"showLoadingIndicator", "hideLoadingIndicator"}))
        << "the busy indicator is not shown while the studio builds, or left on";
    EXPECT_EQ(picture->getParent(), studio);
    EXPECT_EQ(picture->getPosition(), Vec2(160, 240)) << "the picture moved when the studio opened";
    EXPECT_EQ(m_scene->getBgLayer()->getParent(), picture);
    EXPECT_EQ(m_scene->getBgLayer()->getZOrder(), ResultScene::kBackgroundZ);
    EXPECT_EQ(firstDoodle->getParent(), nullptr) << "the studio did not take the doodle";
    advance(1.0f);

    leaveStudio();
    ASSERT_NE(runningLayer<ResultScene>(), nullptr);
    engine::Scene* scene = runner()->getRunningScene();
    EXPECT_EQ(scene->getChildren().front(), m_scene->getBgLayer()) << "the background is not under the picture";
    EXPECT_EQ(m_scene->getBgLayer()->getZOrder(), ResultScene::kBackgroundZ);
    EXPECT_EQ(picture->getParent(), m_scene->getPictureLayer());
    EXPECT_EQ(picture->getPosition(), Vec2(160, 240));
    auto* doodle = dynamic_cast<engine::RenderTexture*>(m_scene->getDoodleNode());
    ASSERT_NE(doodle, nullptr) << "leaving without drawing brought no new doodle";
    EXPECT_NE(doodle, firstDoodle);
    EXPECT_EQ(doodle->getParent(), m_scene->getPictureLayer());
    EXPECT_EQ(doodle->getZOrder(), 100);
    EXPECT_EQ(doodle->getPosition(), Vec2(160, 240));
    EXPECT_EQ(doodle->getPixelsWide(), 640) << "the doodle is not at the window's pixels";
    EXPECT_EQ(doodle->getPixelsHigh(), 960);
    EXPECT_EQ(m_scene->getPictureLayer()->getChildrenCount(), 2u);

    // The bite's blink went on through the visit.
    engine::Sprite* mark = m_scene->getBlinkMark();
    const int before = mark->getOpacity();
    advance(0.1f);
    EXPECT_NE(mark->getOpacity(), before) << "the blink stopped during the studio visit";

    // A second visit starts from the first visit's doodle and brings another new one.
    openStudio();
    EXPECT_EQ(doodle->getParent(), nullptr);
    leaveStudio();
    EXPECT_NE(m_scene->getDoodleNode(), doodle);
    EXPECT_EQ(m_scene->getPictureLayer()->getChildrenCount(), 2u);
}

TEST_F(ResultSceneTest, EarlierStrokesComeBackCentredOnThePictureAndShowInPhotos)
{
    setPatient(1, 1);
    build();
    openStudio();
    leaveStudio();
    // Stand in for strokes: the doodle painted red all over.
    auto* doodle = dynamic_cast<engine::RenderTexture*>(m_scene->getDoodleNode());
    ASSERT_NE(doodle, nullptr);
    doodle->clear(1, 0, 0, 1);

    openStudio();
    leaveStudio();
    auto* next = dynamic_cast<engine::RenderTexture*>(m_scene->getDoodleNode());
    ASSERT_NE(next, nullptr);
    engine::Image* pixels = next->newImage();
    ASSERT_NE(pixels, nullptr);
    // The doodle is centred on the picture, where the result scene shows it; the studio's canvas
    // is the 383-unit drawing area under its top bar.
    EXPECT_EQ(savedPixel(*pixels, {160, 240}), (engine::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(savedPixel(*pixels, {160, 10}), (engine::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(savedPixel(*pixels, {160, 420}).a, 0) << "strokes under the top bar";
    EXPECT_EQ(savedPixel(*pixels, {160, 470}).a, 0);

    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    engine::Image* photo = engine::make<engine::Image>(file("0.png"));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(savedPixel(*photo, {160, 240}), (engine::Rgba{255, 0, 0, 255})) << "the doodle is not in the photo";
}

TEST_F(ResultSceneTest, AStrokeDrawnInTheStudioIsThereOnTheNextVisitAndInThePhoto)
{
    // The studio's real brushes and atlases, searched after the stand-in pictures.
    engine::FilePaths::instance()->addSearchPath(std::string(POCKET_ASSETS_DIR) + "/");
    setPatient(1, 1);
    build();
    clinic::studio::StudioScene* studio = openStudio();
    ASSERT_NE(studio, nullptr);
    press({60, 200});
    move({160, 200});
    move({260, 200});
    release({260, 200});
    leaveStudio();

    studio = openStudio();
    ASSERT_NE(studio, nullptr);
    clinic::studio::DrawPenCanvas* canvas = studio->getDrawPenCanvas();
    ASSERT_NE(canvas, nullptr);
    engine::Image* pixels = canvas->getRenderTexture()->newImage();
    ASSERT_NE(pixels, nullptr);
    // The stroke at y 200 of the screen lies at y 200 of the canvas, whose corner is the origin.
    EXPECT_EQ(savedPixel(*pixels, {160, 200}), (engine::Rgba{196, 0, 0, 255})) << "the earlier stroke is not in the canvas";
    EXPECT_EQ(savedPixel(*pixels, {160, 240}).a, 0);
    leaveStudio();

    tapNode(m_scene->getCameraItem());
    PictureWriter::finishAll();
    engine::Image* photo = engine::make<engine::Image>(file("0.png"));
    ASSERT_NE(photo, nullptr);
    // The studio showed the picture where the result scene does: the stroke comes back where it
    // was drawn.
    EXPECT_EQ(savedPixel(*photo, {160, 200}), (engine::Rgba{196, 0, 0, 255})) << "the stroke is not in the photo";
    EXPECT_NE(savedPixel(*photo, {160, 248}), (engine::Rgba{196, 0, 0, 255})) << "the stroke moved off its spot";
}

// A photo holds the window's pixels (the game's part of a letter-boxed one), the longer side at
// most 2,048, and shows what was drawn in the studio at that size.
TEST_F(ResultSceneTest, PhotosHoldTheWindowsPixelsUpTo2048AndShowTheDoodle)
{
    const struct {
        float width, height;
        int photoWidth, photoHeight;
    } cases[] = {
        {1080, 1920, 1080, 1920},
        {768, 1024, 768, 1024},
        {1440, 3200, 921, 2048},   // capped: 2.88 pixels a unit
        {1536, 2048, 1536, 2048},  // a tablet: 2,048 itself is not cut
    };
    engine::FilePaths::instance()->addSearchPath(std::string(POCKET_ASSETS_DIR) + "/");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        restartOn(c.width, c.height);
        setPatient(1, 1);
        build();
        ASSERT_NE(openStudio(), nullptr);
        press({60, 200});
        move({260, 200});
        release({260, 200});
        leaveStudio();
        tapNode(m_scene->getCameraItem());
        PictureWriter::finishAll();
        const std::string name = file(std::to_string(counter() < 0 ? 0 : counter()) + ".png");
        engine::RefPtr<engine::Image> photo(engine::make<engine::Image>(name));
        ASSERT_NE(photo, nullptr);
        EXPECT_EQ(photo->getWidth(), c.photoWidth);
        EXPECT_EQ(photo->getHeight(), c.photoHeight);
        EXPECT_EQ(savedPixel(*photo, {160, 200}), (engine::Rgba{196, 0, 0, 255})) << "the stroke is not in the photo";
        EXPECT_NE(savedPixel(*photo, {160, 230}), (engine::Rgba{196, 0, 0, 255}));
    }
}

// On 2:3 and 3:4 screens (where the result scene scales its picture to fit under the strip) a
// point of the patient is at the same window place in the result scene and in the studio, and the
// doodle comes back at the size it was drawn, over the spot it was drawn on.
TEST_F(ResultSceneTest, TheStudioShowsThePictureWhereTheResultSceneDoes)
{
    const struct {
        float width, height;
    } screens[] = {{640, 960}, {768, 1024}, {720, 1280}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(::testing::Message() << screen.width << " x " << screen.height);
        restartOn(screen.width, screen.height);
        setPatient(2, 2);
        build();
        engine::Node* picture = m_scene->getPictureNode();
        const Vec2 knee(120, 90), chin(160, 330); // picture points (its content is 320 × 480)
        const Vec2 kneeShown = picture->convertToWorldSpace(knee), chinShown = picture->convertToWorldSpace(chin);
        const Vec2 bgCorner = m_scene->getBgLayer()->convertToWorldSpace({0, 0});
        ASSERT_NE(openStudio(), nullptr);
        auto near = [](Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
        EXPECT_TRUE(near(picture->convertToWorldSpace(knee), kneeShown)) << "the patient's knee moved";
        EXPECT_TRUE(near(picture->convertToWorldSpace(chin), chinShown)) << "the patient's chin moved";
        EXPECT_TRUE(near(m_scene->getBgLayer()->convertToWorldSpace({0, 0}), bgCorner)) << "the background moved";
        leaveStudio();
        EXPECT_TRUE(near(picture->convertToWorldSpace(knee), kneeShown));
        auto* doodle = dynamic_cast<engine::RenderTexture*>(m_scene->getDoodleNode());
        ASSERT_NE(doodle, nullptr);
        // One doodle pixel is one window unit, and its centre is the picture's.
        const engine::AffineTransform toWorld = doodle->nodeToWorldTransform();
        EXPECT_NEAR(toWorld.a, 1, 1e-4) << "the doodle came back scaled";
        EXPECT_NEAR(toWorld.d, 1, 1e-4);
        EXPECT_TRUE(near(doodle->getParent()->convertToWorldSpace(doodle->getPosition()), picture->convertToWorldSpace({160, 240})));
    }
}

TEST_F(ResultSceneTest, NodesHandedToTheSceneGoIntoThePicture)
{
    engine::RefPtr<engine::Node> holder(engine::make<engine::Node>());
    engine::Node* a = engine::make<engine::Node>();
    engine::Node* b = engine::make<engine::Node>();
    holder->addChild(a);
    holder->addChild(b);
    engine::RenderTexture* t = engine::make<engine::RenderTexture>(32, 32);
    ASSERT_NE(t, nullptr);
    start(ResultScene::scene(a, t, b));
    m_scene = runningLayer<ResultScene>();
    ASSERT_NE(m_scene, nullptr);
    EXPECT_EQ(a->getParent(), m_scene->getPictureNode());
    EXPECT_EQ(a->getZOrder(), 1);
    EXPECT_EQ(b->getParent(), m_scene->getPictureNode());
    EXPECT_EQ(b->getZOrder(), 5);
    EXPECT_EQ(t->getParent(), m_scene->getPictureNode());
    EXPECT_EQ(t->getPosition(), Vec2(160, 240));
    EXPECT_EQ(m_scene->getHandedOverTexture(), t);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(ResultSceneTest, WithoutItsPicturesTheSceneStillBuildsAndSaves)
{
    engine::FilePaths::instance()->setSearchPaths({writableDir() + "nothing/"});
    // Without its pictures the gate keeps the way out closed; off, mail still works.
    engine::SettingsStore::instance()->setIntegerForKey(ParentalGate::kSettingKey, 0);
    build();
    EXPECT_NE(m_scene->getCameraItem(), nullptr) << "a plain drawn button stands in";
    EXPECT_EQ(m_scene->getBgLayer(), nullptr);
    advance(2);
    m_scene->screenshotsClickCallBack(nullptr);
    PictureWriter::finishAll();
    EXPECT_TRUE(fs::exists(file("0.png")));
    m_scene->clickDrawButton(nullptr);
    step();
    leaveStudio();
    EXPECT_NE(runningLayer<ResultScene>(), nullptr);
    m_scene->emailClickCallBack(nullptr);
    PictureWriter::finishAll();
    EXPECT_TRUE(fs::exists(file("screen.png")));
}

} // namespace

TEST_F(ResultSceneTest, HomeAndDrawBeforeTheSameFrameGoHomeAndBackStaysSafe)
{
    // Home's fade is asked for first and wins: no studio opens over it holding a scene on its way
    // out, and Back then reaches the scenes that are really there.
    struct Case {
        const char* name;
        bool inBackground; // false: two fingers lifted together
    };
    for (const Case& c : {Case{"two fingers", false}, Case{"input in the background", true}}) {
        SCOPED_TRACE(c.name);
        restartOn(640, 960);
        build();
        engine::Node* picture = m_scene->getPictureNode();
        const Vec2 home = worldCentre(m_scene->getHomeItem());
        const Vec2 draw = worldCentre(m_scene->getDrawItem());
        if (c.inBackground) {
            runner()->stopAnimation();
            step();
            tap(home);
            tap(draw);
            step();
            runner()->startAnimation();
        } else {
            press(home, 0);
            press(draw, 1);
            release(home, 0);
            release(draw, 1);
        }
        step();
        EXPECT_EQ(runningLayer<clinic::studio::StudioScene>(), nullptr) << "a studio opened over the fade";
        EXPECT_NE(dynamic_cast<engine::SceneTransition*>(runner()->getRunningScene()), nullptr);
        EXPECT_EQ(picture->getParent(), m_scene->getPictureLayer()) << "the picture left the fading scene";
        pressBack();
        waitFade(0.2f);
        EXPECT_NE(runningLayer<TitleScene>(), nullptr);
        platformCalls().clear();
        pressBack();
        EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platformCalls());
    }
}

TEST_F(ResultSceneTest, AFingerOnTheDrawButtonWhenTheParentGateComesUpOpensNoStudioOverIt)
{
    // Two small hands: one on the draw button, the other on mail. Whichever the scene takes first
    // wins, and the other does nothing: no studio over a gate that would wait under it for the
    // child's return (the studio keeps the scene below alive), no gate left under a studio.
    struct Case {
        const char* name;
        bool drawFirst;      // the draw button lifted before the mail button
        bool frameBetween;   // a frame between the two lifts
    };
    for (const Case& c : {Case{"the gate a frame earlier", false, true}, Case{"the gate first in one frame", false, false},
                          Case{"the studio first in one frame", true, false}}) {
        SCOPED_TRACE(c.name);
        restartOn(640, 960);
        build();
        const Vec2 draw = worldCentre(m_scene->getDrawItem()), mail = worldCentre(m_scene->getEmailItem());
        press(draw, 0);
        press(mail, 1);
        release(c.drawFirst ? draw : mail, c.drawFirst ? 0 : 1);
        if (c.frameBetween) step();
        release(c.drawFirst ? mail : draw, c.drawFirst ? 1 : 0);
        step();
        engine::Node* root = m_scene->getParent();
        ASSERT_NE(root, nullptr);
        const auto& children = root->getChildren();
        const bool gateShown = std::any_of(children.begin(), children.end(),
                                           [](engine::Node* n) { return dynamic_cast<ParentalGate*>(n) != nullptr; });
        const bool studioOpen = runningLayer<clinic::studio::StudioScene>() != nullptr;
        EXPECT_EQ(studioOpen, c.drawFirst) << "the studio opened through the gate, or not at all";
        EXPECT_EQ(gateShown, !c.drawFirst) << "a gate under the studio, or none asked";
        EXPECT_EQ(runner()->getSceneStackSize(), c.drawFirst ? 2u : 1u);
        if (studioOpen) {
            pressBack();
            step();
        }
    }
}

TEST_F(ResultSceneTest, StudioVisitsHoldNoMoreThanTheUndoHistoryAndItStopsAtItsCap)
{
    // What a soak checks at every return: the live engine objects, less the picture caches and
    // what the undo history reports it holds, come back to one level; and the history's holding
    // stops growing at its cap however many visits draw.
    if (engine::Ref::liveObjects() < 0) GTEST_SKIP() << "this build does not count live objects";
    engine::FilePaths::instance()->addSearchPath(std::string(POCKET_ASSETS_DIR) + "/");
    setPatient(1, 1);
    build();
    auto level = [] {
        return engine::Ref::liveObjects() - long(engine::TextureCache::instance()->getTextureCount()) -
               long(engine::SpriteFrameCache::instance()->getSpriteFrameCount());
    };
    constexpr int kVisits = 12, kStrokesAVisit = 2;
    std::vector<long> levels, held, ahead;
    for (int visit = 0; visit < kVisits; ++visit) {
        clinic::studio::StudioScene* studio = openStudio();
        ASSERT_NE(studio, nullptr);
        for (int i = 0; i < kStrokesAVisit; ++i) {
            const float y = 100 + 20 * float(visit * kStrokesAVisit + i);
            press({60, y});
            move({160, y});
            release({160, y});
            step(); // the copy for the next stroke is made in the next frame
        }
        clinic::studio::DrawUndoHistory* history = studio->getDrawPenCanvas()->getUndoHistory();
        ASSERT_NE(history, nullptr);
        EXPECT_LE(history->segments().size(), size_t(clinic::studio::DrawUndoHistory::kMaxSegments));
        leaveStudio();
        advance(0.5f);
        ASSERT_NE(runningLayer<ResultScene>(), nullptr);
        levels.push_back(level());
        held.push_back(clinic::studio::DrawUndoHistory::heldObjects());
        // The studio's page made ahead is there or not depending on the time since the return.
        ahead.push_back(clinic::studio::StudioPictures::heldObjects());
    }
    // The first visit makes what the studio keeps for good (its brushes, the first doodle).
    for (int visit = 2; visit < kVisits; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        EXPECT_EQ(levels[size_t(visit)] - held[size_t(visit)], levels[1] - held[1])
            << "objects kept across visits that the undo history does not account for";
    }
    const int full = clinic::studio::DrawUndoHistory::kMaxSegments / kStrokesAVisit + 1;
    for (int visit = full; visit < kVisits; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit + 1));
        EXPECT_EQ(levels[size_t(visit)] - ahead[size_t(visit)], levels[size_t(full - 1)] - ahead[size_t(full - 1)])
            << "the undo history grows past its cap";
    }
}
