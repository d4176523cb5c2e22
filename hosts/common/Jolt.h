// A jolt of the device, as the hosts feed it to the accelerometer: what `shake` in a play script
// and the desktop's shake key or mouse shake deliver, one sample a frame.
#pragma once

namespace pocketclinic::host {

struct AccelSample {
    float x, y, z; // g
};

// A device lying face up and still.
inline constexpr AccelSample kRestSample{0.0f, 0.0f, -1.0f};
// Sideways, past 1.5 g one way and then the other; the rest sample follows.
inline constexpr AccelSample kJoltSamples[] = {{2.0f, 0.0f, -1.0f}, {-2.0f, 0.0f, -1.0f}};

} // namespace pocketclinic::host
