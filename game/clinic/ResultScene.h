// The result scene that ends every treatment: the healed patient, happy, over a background, with
// stars twinkling; home starts a new game, camera saves the picture to the album, e-mail sends it,
// draw opens the drawing studio over the picture, whose doodle then shows on the picture and in
// later photos and mails.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "game/clinic/PatientFaceRig.h"
#include "game/draw/StudioPictures.h"
#include "game/draw/StudioSceneDelegate.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneRegistry.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Layer;
class ImageMenuItem;
class Node;
class Ref;
class RenderTexture;
class Scene;
class Sprite;
} // namespace engine

namespace clinic::kit { class BackgroundLayer; }

namespace clinic {

class ResultScene : public kit::GameScene, public clinic::studio::StudioSceneDelegate {
public:
    ResultScene() = default;

    // Where the background lies while it is lent to the studio inside the picture node, and in the
    // scene after it came back: under everything else.
    static constexpr int kBackgroundZ = -500;
    static constexpr int kDoodleZ = 100;
    static constexpr int kStarCount = 5;
    // Seconds after arriving that the studio's pictures start loading ahead.
    static constexpr float kStudioPrepareDelay = 1.0f;
    // While a photo is still being written then, asked again this much later.
    static constexpr float kStudioPrepareRetry = 0.25f;

    // A new scene. `a` and `b` are moved into the picture node (z 1 and 5) and `t` is added to it at
    // (160, 240), z 5; each may be null (every treatment scene passes three nulls).
    static engine::Scene* scene(engine::Node* a = nullptr, engine::RenderTexture* t = nullptr,
                                engine::Node* b = nullptr);
    // This scene's id ("result") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when the scene base cannot be initialised.
    bool init() override;
    virtual bool init(engine::Node* a, engine::RenderTexture* t, engine::Node* b);
    void onEnter() override;

    // --- buttons (each plays "main_button.wav" first) ---
    // Patient and complaint back to 0, then the title (0.2 s fade).
    void replayClickCallBack(engine::Ref* sender);
    // Background and picture into getPicturePath() in the writable directory, then to the album.
    void screenshotsClickCallBack(engine::Ref* sender);
    // Through the parental gate (ParentalGate) to sendMail.
    void emailClickCallBack(engine::Ref* sender);
    // Background and picture into "screen.png", then to the mail composer.
    void sendMail();
    // Pushes the drawing studio over this scene, with this layer as its delegate.
    void clickDrawButton(engine::Ref* sender);

    // --- drawing studio ---
    // Lends the picture node, with the background inside it at z −500.
    engine::Node* backgroundNode(engine::Layer* drawLayer) override;
    // The current doodle (an empty node before the first visit).
    bool pictureShownAt(engine::Vec2* centre, float* scale) const override;
    engine::Node* coverDoodleNode(engine::Layer* drawLayer) override;
    // Takes the picture back (background to the scene, picture node to (160, 240) in the picture
    // layer) and the new doodle over it. A null picture changes nothing.
    void didDoodleFinish(engine::Node* picture, engine::Node* doodle) override;

    // --- own operations ---
    // The face on the body and the complaint's overlay.
    void initCharacterExpression();
    void showStarAnimation();
    // Removes the finished star and starts a new one.
    void removeStar(engine::Node* star);
    // Restarts the blink of the dog-bite overlay's mark.
    void tipActionCallBack(engine::Node* mark);
    // Decimal value of "CAKE_PICTURE" (0 when absent) followed by ".png".
    std::string getPicturePath() const;

    // --- what the scene shows (valid while the scene lives; null where a picture is missing) ---
    kit::BackgroundLayer* getBgLayer() const { return m_bgLayer.get(); }
    engine::Layer* getPictureLayer() const { return m_pictureLayer; }
    engine::Layer* getButtonsLayer() const { return m_buttonsLayer; }
    engine::Layer* getStripLayer() const { return m_stripLayer; }
    engine::Layer* getStarsLayer() const { return m_starsLayer; }
    engine::Layer* getDrawButtonLayer() const { return m_drawButtonLayer; }
    engine::Node* getPictureNode() const { return m_pictureNode.get(); }
    engine::Node* getDoodleNode() const { return m_doodleNode.get(); }
    engine::Sprite* getBody() const { return m_body; }
    PatientFaceRig* getFaceRig() const { return m_faceRig.get(); }
    engine::Sprite* getComplaintOverlay() const { return m_complaintOverlay; }
    engine::Sprite* getBlinkMark() const { return m_blinkMark; }
    engine::ImageMenuItem* getHomeItem() const { return m_homeItem; }
    engine::ImageMenuItem* getCameraItem() const { return m_cameraItem; }
    engine::ImageMenuItem* getEmailItem() const { return m_emailItem; }
    engine::ImageMenuItem* getDrawItem() const { return m_drawItem; }
    engine::Sprite* getDrawHalo() const { return m_drawHalo; }
    engine::RenderTexture* getHandedOverTexture() const { return m_renderTexture; }

private:
    void buildButtons();
    void buildDrawButton();
    void buildBody();
    void addStar();
    void startBlink(engine::Node* mark);
    // Starts loading the studio's pictures ahead, once no photo is being written.
    void prepareStudio();
    // Renders background and picture into `name` in the writable directory, written off the
    // frame; `done(saved)` runs once the file is complete (SceneLayout::saveScreenToFile).
    bool savePicture(const std::string& name, std::function<void(bool saved)> done);

    engine::Size m_designSize;
    int32_t m_character = 0;
    Complaint m_complaint = Complaint::None;

    engine::RefPtr<kit::BackgroundLayer> m_bgLayer;
    // Content layers (GameScene::createContentLayer), owned by the scene once added to it.
    engine::Layer* m_pictureLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_buttonsLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_stripLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_starsLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)
    engine::Layer* m_drawButtonLayer = nullptr; // owned by the tree: the scene's content layer (alive while the scene is)

    // The picture that is saved, mailed and lent to the studio; retained, as it spends a visit to
    // the studio outside this scene's tree.
    engine::RefPtr<engine::Node> m_pictureNode;
    // Retained for the same reason: the studio takes it out of the picture layer.
    engine::RefPtr<engine::Node> m_doodleNode;
    // Where the picture is shown in the window while the studio borrows it (design units).
    engine::Vec2 m_pictureCentreShown;
    float m_pictureScaleShown = 1;
    // Owned through the node tree.
    engine::RenderTexture* m_renderTexture = nullptr; // owned by the tree: in the picture or draw-button layer
    engine::Sprite* m_body = nullptr; // owned by the tree: in the picture or draw-button layer
    engine::Size m_bodySize;
    // The still, happy face on the body.
    engine::RefPtr<PatientFaceRig> m_faceRig;
    engine::Sprite* m_complaintOverlay = nullptr; // owned by the tree: in the picture or draw-button layer
    engine::Sprite* m_blinkMark = nullptr; // owned by the tree: in the picture or draw-button layer
    engine::ImageMenuItem* m_homeItem = nullptr; // owned by the tree: in the buttons layer's menu
    engine::ImageMenuItem* m_cameraItem = nullptr; // owned by the tree: in the buttons layer's menu
    engine::ImageMenuItem* m_emailItem = nullptr; // owned by the tree: in the buttons layer's menu
    engine::ImageMenuItem* m_drawItem = nullptr; // owned by the tree: in the buttons layer's menu
    engine::Sprite* m_drawHalo = nullptr; // owned by the tree: in the picture or draw-button layer
    // The studio has been pushed and not yet left: a second tap must not push another.
    bool m_studioOpen = false;
    // The studio's pictures and page, made ahead a moment after the scene arrives (see onEnter).
    engine::RefPtr<clinic::studio::StudioPictures> m_studioPictures;
};

} // namespace clinic
