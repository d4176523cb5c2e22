// Drives the native game from the app's GL thread: surface, frames, touches, keys, lifecycle.
package org.pocketclinic;

/**
 * The Java half of the game's renderer. Every method must be called on the one thread that owns the
 * GL context (the rendering thread); the game runs all its code there. The activity loads the
 * library ({@code System.loadLibrary("pocketclinic")}) before making one of these.
 */
public final class PocketClinicRenderer {
    /** Key codes of the platform's Back and Menu keys. */
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    private final String resourcePath;
    private final String writablePath;

    /**
     * @param resourcePath the folder the game's assets are read from (ends with a slash)
     * @param writablePath the app's private folder for settings and pictures (ends with a slash)
     */
    public PocketClinicRenderer(String resourcePath, String writablePath) {
        this.resourcePath = resourcePath;
        this.writablePath = writablePath;
    }

    /**
     * The drawing surface exists (again), {@code width} × {@code height} pixels. The first call starts
     * the game; a later one (a re-created GL context) restores the GL state and the game goes on.
     */
    public void onSurfaceCreated(int width, int height) {
        nativeSetPaths(resourcePath, writablePath);
        nativeInit(width, height);
    }

    /** Steps the game by one frame of 1/60 s and draws it. */
    public void onDrawFrame() {
        nativeRender();
    }

    /** Touches in view pixels (origin top-left), each finger with its pointer id. */
    public void handleActionDown(int id, float x, float y) {
        nativeTouchesBegin(id, x, y);
    }

    public void handleActionMove(int id, float x, float y) {
        nativeTouchesMove(id, x, y);
    }

    public void handleActionUp(int id, float x, float y) {
        nativeTouchesEnd(id, x, y);
    }

    public void handleActionCancel(int id, float x, float y) {
        nativeTouchesCancel(id, x, y);
    }

    /** Back or Menu; returns whether the game took the key. */
    public boolean handleKeyDown(int keyCode) {
        return nativeKeyDown(keyCode);
    }

    /** The activity goes to the background, or comes back. */
    public void handleOnPause() {
        nativeOnPause();
    }

    public void handleOnResume() {
        nativeOnResume();
    }

    private static native void nativeSetPaths(String resourcePath, String writablePath);
    private static native void nativeInit(int width, int height);
    private static native void nativeRender();
    private static native void nativeTouchesBegin(int id, float x, float y);
    private static native void nativeTouchesMove(int id, float x, float y);
    private static native void nativeTouchesEnd(int id, float x, float y);
    private static native void nativeTouchesCancel(int id, float x, float y);
    private static native boolean nativeKeyDown(int keyCode);
    private static native void nativeOnPause();
    private static native void nativeOnResume();
}
