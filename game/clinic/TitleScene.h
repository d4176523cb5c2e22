// The title scene: the title drops in, a picture slides in at the bottom, the play button pops up
// once it has arrived, and music and more-apps buttons sit in the top-right corner.
#pragma once

#include "engine/base/Geometry.h"
#include "game/scenekit/GameScene.h"
#include "game/scenekit/SceneRegistry.h"

namespace engine {
class ImageMenuItem;
class Ref;
class Scene;
} // namespace engine

namespace clinic {

class TitleScene : public kit::GameScene {
public:
    TitleScene() = default;

    // Menu item tags.
    static constexpr int kPlayTag = 1001;
    static constexpr int kMoreAppsTag = 1004;

    // A new scene: "pt_bg.png" behind the title layer.
    static engine::Scene* scene();
    // This scene's id ("title") and factory, registered where the scene is defined.
    static const kit::SceneKind kScene;
    // Null when initialisation fails.
    // Starts the music (every time, whatever the music flag says) and the entrance animations.
    bool init() override;

    // Click sound, then by tag: play goes to the patient choice (0.2 s fade), more apps goes
    // through the parental gate (ParentalGate) to showMoreApps; other tags do nothing.
    void menuCallback(engine::Ref* sender);
    // Asks the platform for the maker's other apps.
    void showMoreApps();
    // Music off (icon "sound2.png") when the shared flag says on, else on from the start (icon
    // "sound1.png"); flips the flag, and mutes or unmutes the whole game with it (GameSound,
    // remembered across runs: a muted game comes back with "sound2.png" and the flag off). No
    // click sound.
    void musicCallback(engine::Ref* sender);
    // The sound switch's listener while the title is on the stage (another control, the desktop's
    // M key, may flip the switch): the icon and the flag follow it.
    void onEnter() override;
    void onExit() override;
    // Shows the play item and pops it from 0.6 to 1.1 (0.5 s) and back to 1.0 (0.3 s).
    void startButtonAction();

    // Children of the title layer's content layers; valid while the layer lives (null if the
    // item's picture is missing).
    engine::ImageMenuItem* getSoundItem() const { return m_soundItem; }
    engine::ImageMenuItem* getMoreItem() const { return m_moreItem; }
    engine::ImageMenuItem* getPlayItem() const { return m_playItem; }
    engine::Layer* getTopLayer() const { return m_topLayer; }
    engine::Layer* getBottomLayer() const { return m_bottomLayer; }

private:
    void buildTop();
    void buildBottom();
    void showSoundState(bool muted);
    static void soundSwitched(bool muted);

    engine::Size m_designSize;
    // Children of this layer (z-order 1 each), pinned to the top-left and bottom-left corners.
    engine::Layer* m_topLayer = nullptr; // owned by the tree: child of this layer
    engine::Layer* m_bottomLayer = nullptr; // owned by the tree: child of this layer
    engine::ImageMenuItem* m_soundItem = nullptr; // owned by the tree: in a menu of the top or bottom layer
    engine::ImageMenuItem* m_moreItem = nullptr; // owned by the tree: in a menu of the top or bottom layer
    engine::ImageMenuItem* m_playItem = nullptr; // owned by the tree: in a menu of the top or bottom layer
};

} // namespace clinic
