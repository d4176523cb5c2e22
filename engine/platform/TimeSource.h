// The engine's one wall clock. Nothing else in the engine reads the time of day; hosts and tests
// pin it so that a seeded run repeats exactly.
#pragma once

#include <functional>

namespace engine {

// Seconds since the Unix epoch, from the installed source (the system clock by default).
// Safe to call from any thread.
double currentTimeSeconds();

// Installs where currentTimeSeconds() gets its value; an empty function restores the system
// clock. The source is called without any engine lock held and may be called from any thread.
void setTimeSource(std::function<double()> source);

// Pins the clock: currentTimeSeconds() returns `seconds` until the source is changed again.
void setFixedTime(double seconds);

} // namespace engine
