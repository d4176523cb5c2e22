// The application delegate base: the game derives from it and the host calls it at three moments.
#pragma once

namespace engine {

class Application {
public:
    // Becomes the shared application (the last one constructed wins).
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The shared application, or null once it is destroyed.
    static Application* instance();

    // Once, when the host has a GL view and the scene runner is ready: set up and run the first scene.
    // Returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background: stop the frame loop, pause audio.
    virtual void applicationDidEnterBackground() = 0;
    // The app is about to come back: restart the frame loop, resume audio.
    virtual void applicationWillEnterForeground() = 0;

    // Calls applicationDidFinishLaunching(); 0 when it succeeded, 1 when not.
    int run();
};

} // namespace engine
