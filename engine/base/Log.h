// Plain-line diagnostics: one line per call, no levels.
#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style; the line goes to stderr (or the installed sink) with a newline added.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where lines go (tests capture them); an empty function restores stderr.
void setLogSink(std::function<void(const std::string&)> sink);

} // namespace engine
