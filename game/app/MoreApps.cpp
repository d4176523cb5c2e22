// The more-apps wrapper.
#include "game/app/MoreApps.h"

#include "game/app/PlatformServices.h"

namespace clinic {

void MoreApps::showMoreApp()
{
    if (PlatformServices* services = PlatformServices::installed()) services->showMoreApp();
}

} // namespace clinic
