// The game's application delegate: sets up the design space and sound, runs the title, and
// follows the app into the background and back.
#pragma once

#include "engine/core/Application.h"

namespace clinic {

class ClinicApp : public engine::Application {
public:
    // The design space is this wide on every screen; its height follows the screen's shape.
    static constexpr float kDesignWidth = 320;
    // The frame every scene lays out in (320 × 480).
    static constexpr float kNominalHeight = 480;
    // The range of window shapes (height ÷ width) laid out edge to edge: 3:4 to 21:9.
    static constexpr float kWidestShape = 4.0f / 3, kTallestShape = 21.0f / 9;
    static constexpr double kFrameInterval = 1.0 / 60;

    // Called once the scene runner knows the frame size (pixels). Always true.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses the music (whatever the title's sound switch says).
    void applicationDidEnterBackground() override;
    // Restarts the frame loop, then resumes the music.
    void applicationWillEnterForeground() override;

    // The design height for a W × H pixel screen: 320·H ÷ W, so that the no-border fit neither
    // crops nor letterboxes. A frame without area gives the nominal height.
    static float designHeightFor(float frameWidth, float frameHeight);
};

} // namespace clinic
