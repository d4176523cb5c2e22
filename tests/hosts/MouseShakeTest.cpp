// Mouse shakes: deliberate quick zigzags with the right button held are jolts; sweeps, jitter,
// slow waving and shakes without the button are not.
#include "hosts/desktop/MouseShake.h"

#include <gtest/gtest.h>

using pocketclinic::host::MouseShake;

namespace {

struct Pointer {
    double t = 10.0;
    float x = 400;
};

// Feeds a zigzag of `swings` swings of `amplitude` points (the first to the right), each taking
// `swingSeconds`, sampled at 120 Hz, from where the pointer is; returns how many shakes were reported.
int zigzag(MouseShake& shake, Pointer& p, float amplitude, double swingSeconds, int swings, bool button)
{
    int reported = 0;
    const double step = 1.0 / 120.0;
    double& t = p.t;
    float& x = p.x;
    for (int s = 0; s < swings; ++s) {
        float dir = s % 2 == 0 ? 1.0f : -1.0f;
        int samples = std::max(1, static_cast<int>(swingSeconds / step));
        for (int i = 0; i < samples; ++i) {
            x += dir * amplitude / static_cast<float>(samples);
            t += step;
            if (shake.feed(t, x, button)) ++reported;
        }
    }
    return reported;
}

TEST(MouseShake, ReportsQuickZigzagsWithTheRightButtonOnly)
{
    struct Case {
        const char* name;
        float amplitude;
        double swingSeconds;
        int swings;
        bool button;
        int shakes;
    } cases[] = {
        {"four quick swings", 80, 0.08, 4, true, 1},
        {"three swings make only two turns", 80, 0.08, 3, true, 0},
        {"button up", 80, 0.08, 8, false, 0},
        {"jitter below a swing", 12, 0.03, 20, true, 0},
        {"slow waving", 80, 0.5, 8, true, 0},
        {"one long sweep", 600, 1.0, 1, true, 0},
        {"a long shake reports again after the pause", 80, 0.08, 16, true, 3},
    };
    for (const auto& c : cases) {
        MouseShake shake;
        Pointer p;
        EXPECT_EQ(zigzag(shake, p, c.amplitude, c.swingSeconds, c.swings, c.button), c.shakes) << c.name;
    }
}

TEST(MouseShake, ReleasingTheButtonForgetsTheTurnsSoFar)
{
    // Two turns, the button let go, two more turns: no shake.
    // (Three swings end to the right; the next three start to the right again.)
    MouseShake released;
    Pointer p;
    EXPECT_EQ(zigzag(released, p, 80, 0.08, 3, true), 0);
    released.feed(p.t, p.x, false);
    EXPECT_EQ(zigzag(released, p, 80, 0.08, 3, true), 0) << "turns from before the release counted";

    // The same movement with the button held throughout is a shake.
    MouseShake held;
    Pointer q;
    int first = zigzag(held, q, 80, 0.08, 3, true);
    EXPECT_EQ(first + zigzag(held, q, 80, 0.08, 3, true), 1);
}

} // namespace
