// Test-only natives of the test build of the library: look inside the game, call its wrappers.
package org.pocketclinic;

final class NativeProbe {
    private NativeProbe() {}

    /** Integer in the game's settings store; {@code missing} when absent. */
    static native int getIntegerForKey(String key, int missing);

    /** Calls the native bridge wrapper {@code name} (the DDJni method name), with {@code path} for the file ones. */
    static native void callWrapper(String name, String path);

    /** The scene runner's window size in design units, {width, height}. */
    static native float[] winSize();

    /** Identity of the scene runner's running scene (0 when none). */
    static native long runningScene();

    /** Times the application delegate was created in this process. */
    static native int delegatesCreated();

    /** Times "event_come_to_foreground" was posted since the probe started listening. */
    static native int comeToForegroundCount();

    static native boolean isAnimating();

    /** The surface size the scene runner draws for, {width, height} in pixels. */
    static native float[] frameSize();

    /** The last accelerometer sample the engine received, {x, y, z} in g. */
    static native float[] lastAcceleration();

    /**
     * Replaces the running scene (next frame) with one holding the game's shake sprite, armed; the
     * count of shakes it reported starts at 0 and it disarms on the first, as the game's scenes do.
     */
    static native void showShakeScene();

    /** Shakes the shake scene's sprite reported. */
    static native int shakesSeen();

    /** The language the game's platform services answer with, in the game's numbering. */
    static native int language();

    /** The game's text for {@code key}, from the table loaded on first use (the key when none). */
    static native String text(String key);

    /** Destroys the library's own GL context as a lost context would (render textures kept first). */
    static native void loseGLContext();
}
