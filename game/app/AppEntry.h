// The entries a host calls into the game: the drawing surface, the app's lifecycle, and the
// platform's answers. Every host reaches them through EngineSession (hosts/common); only the
// album's answer and the ignored money value come straight from Android's JNI exports.
#pragma once

namespace clinic {

class ClinicApp;

class AppEntry {
public:
    // Posted (with no object) after the GL state was restored on a re-created context.
    static constexpr const char* kComeToForegroundNotification = "event_come_to_foreground";

    // The drawing surface exists, `width` × `height` pixels, and its GL context is current on the
    // calling thread (the rendering thread from now on). The first call starts the game; a later
    // call means the context was re-created: the GL state is rebuilt (shaders, textures, render
    // textures, GL defaults), kComeToForegroundNotification is posted, and the running scene goes on.
    static void nativeInit(int width, int height);
    // Whether nativeInit has started the game.
    static bool hasStarted();
    // Times an application delegate was created (1 after any number of nativeInit calls).
    static int delegatesCreated();

    // The app goes to the background, or comes back. Before the game started, the last of them is
    // kept and applied as the game starts: a game paused before its surface starts paused.
    static void enterBackground();
    static void enterForeground();

    // The platform's answers: the album's (any thread), and a value the game ignores.
    static void pictureDidSave(int saved);
    static void changeTotalMoney(int money);

    // Destroys the delegate and forgets that the game started (tests; the scene runner is theirs).
    static void resetForTests();

private:
    static ClinicApp* s_delegate; // owned; lives until the process ends
    static int s_delegatesCreated;
    static bool s_backgroundBeforeStart;
};

} // namespace clinic
