// The installed platform services.
#include "game/app/PlatformServices.h"

namespace clinic {

namespace {
PlatformServices* g_installed = nullptr; // not owned
}

void PlatformServices::install(PlatformServices* services)
{
    g_installed = services;
}

PlatformServices* PlatformServices::installed()
{
    return g_installed;
}

void askExitQuestion()
{
    if (g_installed) g_installed->showExitConfirmDlg();
}

} // namespace clinic
