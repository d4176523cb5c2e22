#include "engine/platform/TimeSource.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace engine {
namespace {

std::mutex g_mutex;
// Shared so a caller keeps the source alive while a second thread replaces it.
std::shared_ptr<const std::function<double()>> g_source;

} // namespace

double currentTimeSeconds()
{
    std::shared_ptr<const std::function<double()>> source;
    {
        std::lock_guard lock(g_mutex);
        source = g_source;
    }
    if (source) return (*source)();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void setTimeSource(std::function<double()> source)
{
    auto shared = source ? std::make_shared<const std::function<double()>>(std::move(source)) : nullptr;
    std::lock_guard lock(g_mutex);
    g_source = std::move(shared);
}

void setFixedTime(double seconds)
{
    setTimeSource([seconds] { return seconds; });
}

} // namespace engine
