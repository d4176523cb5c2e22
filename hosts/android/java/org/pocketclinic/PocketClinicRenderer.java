// Drives the native game from the app's GL thread: surface, frames, touches, keys, the
// accelerometer, lifecycle.
package org.pocketclinic;

import java.util.ArrayDeque;

/**
 * The Java half of the game's renderer. Every method must be called on the one thread that owns the
 * GL context (the rendering thread); the game runs all its code there. The activity loads the
 * library ({@code System.loadLibrary("pocketclinic")}) before making one of these.
 */
public final class PocketClinicRenderer {
    /** Key codes of the platform's Back and Menu keys. */
    public static final int KEYCODE_BACK = 4;
    public static final int KEYCODE_MENU = 82;

    /** Samples kept for the next frame at most; older ones go first (frames stalled). */
    static final int MAX_PENDING_SAMPLES = 64;

    private final String resourcePath;
    private final String writablePath;
    private final AccelerometerSource accelerometer; // null: none
    private final AccelerometerSource.Listener listener = this::queueSample;
    // Samples from the source's thread, handed to the game at the next frame; guarded by itself.
    private final ArrayDeque<float[]> pendingSamples = new ArrayDeque<>();
    private boolean listening; // guarded by pendingSamples
    private boolean paused;    // rendering thread only

    /**
     * @param resourcePath the folder the game's assets are read from (ends with a slash)
     * @param writablePath the app's private folder for settings and pictures (ends with a slash)
     */
    public PocketClinicRenderer(String resourcePath, String writablePath) {
        this(resourcePath, writablePath, null);
    }

    /**
     * @param accelerometer the device's accelerometer, run while the game is in the foreground, or
     *     null for none
     */
    public PocketClinicRenderer(String resourcePath, String writablePath, AccelerometerSource accelerometer) {
        this.resourcePath = resourcePath;
        this.writablePath = writablePath;
        this.accelerometer = accelerometer;
    }

    /**
     * The drawing surface exists (again), {@code width} × {@code height} pixels. The first call starts
     * the game; a later one (a re-created GL context) restores the GL state and the game goes on.
     */
    public void onSurfaceCreated(int width, int height) {
        nativeSetPaths(resourcePath, writablePath);
        nativeInit(width, height);
        if (!paused) startAccelerometer();
    }

    /**
     * The drawing surface is now {@code width} × {@code height} pixels (turned, or resized): the scene
     * on screen is shown whole and the next is laid out for the new shape. Called after every
     * {@link #onSurfaceCreated} and whenever the size changes.
     */
    public void onSurfaceChanged(int width, int height) {
        nativeResize(width, height);
    }

    /**
     * Hands the game the accelerometer samples that arrived since the last frame, in order, then
     * steps it by one frame of 1/60 s and draws it.
     */
    public void onDrawFrame() {
        for (float[] sample = takeSample(); sample != null; sample = takeSample()) {
            nativeAccelerometer(sample[0], sample[1], sample[2]);
        }
        nativeRender();
    }

    /** One accelerometer sample in g (face up and still: 0, 0, -1), straight to the game. */
    public void handleAcceleration(float x, float y, float z) {
        nativeAccelerometer(x, y, z);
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

    /** The activity goes to the background (the accelerometer stops), or comes back. */
    public void handleOnPause() {
        paused = true;
        stopAccelerometer();
        nativeOnPause();
    }

    public void handleOnResume() {
        paused = false;
        nativeOnResume();
        startAccelerometer();
    }

    private void startAccelerometer() {
        if (accelerometer == null) return;
        synchronized (pendingSamples) {
            if (listening) return;
            listening = true;
        }
        accelerometer.start(listener);
    }

    private void stopAccelerometer() {
        if (accelerometer == null) return;
        synchronized (pendingSamples) {
            if (!listening) return;
            listening = false;
            pendingSamples.clear();
        }
        accelerometer.stop();
    }

    // Any thread. A sample that comes after the stop (a sensor thread racing it) is dropped.
    private void queueSample(float x, float y, float z) {
        synchronized (pendingSamples) {
            if (!listening) return;
            if (pendingSamples.size() >= MAX_PENDING_SAMPLES) pendingSamples.removeFirst();
            pendingSamples.addLast(new float[] {x, y, z});
        }
    }

    private float[] takeSample() {
        synchronized (pendingSamples) {
            return pendingSamples.pollFirst();
        }
    }

    private static native void nativeSetPaths(String resourcePath, String writablePath);
    private static native void nativeInit(int width, int height);
    private static native void nativeResize(int width, int height);
    private static native void nativeRender();
    private static native void nativeTouchesBegin(int id, float x, float y);
    private static native void nativeTouchesMove(int id, float x, float y);
    private static native void nativeTouchesEnd(int id, float x, float y);
    private static native void nativeTouchesCancel(int id, float x, float y);
    private static native boolean nativeKeyDown(int keyCode);
    private static native void nativeAccelerometer(float x, float y, float z);
    private static native void nativeOnPause();
    private static native void nativeOnResume();
}
