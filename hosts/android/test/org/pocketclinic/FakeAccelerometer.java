// An AccelerometerSource the test drives: it records starts and stops and emits samples on demand.
package org.pocketclinic;

import java.util.ArrayList;
import java.util.List;

final class FakeAccelerometer implements AccelerometerSource {
    /** "start" and "stop", in call order. */
    final List<String> events = new ArrayList<>();
    private volatile Listener listener;

    @Override
    public synchronized void start(Listener newListener) {
        events.add("start");
        listener = newListener;
    }

    @Override
    public synchronized void stop() {
        events.add("stop");
        // Kept: a real sensor may still deliver one sample after it was told to stop.
    }

    synchronized List<String> takeEvents() {
        List<String> taken = new ArrayList<>(events);
        events.clear();
        return taken;
    }

    /** Delivers one sample in g from a thread of its own, as a sensor does, and waits for it. */
    void emit(float x, float y, float z) throws InterruptedException {
        Listener target = listener;
        if (target == null) return;
        Thread sensor = new Thread(() -> target.onAcceleration(x, y, z), "sensor");
        sensor.start();
        sensor.join();
    }
}
