/*
 * Keeps a global pointer to the application constructed last; destroying an older one leaves it
 * alone, so the newer stays reachable.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {
Application* g_shared = nullptr;
}

Application::Application() { g_shared = this; }

Application::~Application()
{
    if (g_shared == this) g_shared = nullptr;
}

Application* Application::instance() { return g_shared; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

} // namespace engine
