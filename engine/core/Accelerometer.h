// The device's accelerometer: one listener at a time, samples in units of g.
#pragma once

namespace engine {

// One sample: acceleration along the device's axes in g (1 g ≈ 9.81 m/s²; a phone lying still
// on its back reads about (0, 0, -1)), and the time of the sample in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0;
    double timestamp = 0;
};

class AccelerationHandler {
public:
    virtual ~AccelerationHandler() = default;
    virtual void didAccelerate(const Acceleration& acceleration) = 0;
};

class Accelerometer {
public:
    // Replaces the listener (null: none). Not owned; a listener clears itself before it dies.
    void setDelegate(AccelerationHandler* delegate) { m_delegate = delegate; }
    AccelerationHandler* getDelegate() const { return m_delegate; }

    // Entry point for hosts: hands the sample to the listener, if any.
    void setAcceleration(const Acceleration& acceleration);
    // A host's sample taken now (in g, the device's axes): stamped with the engine's clock, which
    // seeded runs pin.
    void setAcceleration(double x, double y, double z);
    // The last sample received, listened to or not.
    const Acceleration& getLastAcceleration() const { return m_last; }

private:
    AccelerationHandler* m_delegate = nullptr; // borrowed: cleared by its owner when it leaves the stage; retained while called
    Acceleration m_last;
};

} // namespace engine
