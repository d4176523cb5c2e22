/*
 * Formats a line and passes it to the sink, or to stderr when none is set, under the lock that
 * setLogSink() also takes.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex g_mutex;
std::function<void(const std::string&)> g_sink;
} // namespace

void log(const char* format, ...)
{
    // vsnprintf cuts longer messages to 2047 characters and the terminator.
    char buffer[2048];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);

    std::lock_guard lock(g_mutex);
    // The sink runs with the lock held, so it must not call log() or setLogSink().
    if (g_sink) g_sink(buffer);
    else fprintf(stderr, "%s\n", buffer);
}

void setLogSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

} // namespace engine
