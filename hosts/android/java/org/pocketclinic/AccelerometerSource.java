// Where the renderer's accelerometer samples come from: the device's sensor, or a test's fake.
package org.pocketclinic;

/**
 * A source of accelerometer samples that {@link PocketClinicRenderer} runs while the game is in the
 * foreground: started when the game starts or comes back, stopped when it goes to the background.
 * The activity implements it with the platform's sensor manager (the accelerometer at game rate),
 * passing each event's values through {@link #fromSensorValues}; samples may arrive on any thread.
 */
public interface AccelerometerSource {
    /** Standard gravity in m/s². */
    float STANDARD_GRAVITY = 9.80665f;

    /** Receives samples, on any thread. */
    interface Listener {
        /**
         * One sample in g along the device's axes, as the game takes them: a device lying face up
         * and still reads (0, 0, -1).
         */
        void onAcceleration(float x, float y, float z);
    }

    /** Starts delivering samples to {@code listener}; only called while stopped. */
    void start(Listener listener);

    /** Stops delivering samples; only called while started. */
    void stop();

    /**
     * A platform sensor reading (m/s²; the push against gravity, so face up reads about +9.81 on z)
     * in the game's units: {x, y, z} in g, face up (0, 0, -1).
     */
    static float[] fromSensorValues(float[] values) {
        return new float[] {
            -values[0] / STANDARD_GRAVITY, -values[1] / STANDARD_GRAVITY, -values[2] / STANDARD_GRAVITY
        };
    }
}
