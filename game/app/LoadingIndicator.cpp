// The busy-indicator wrappers.
#include "game/app/LoadingIndicator.h"

#include "game/app/PlatformServices.h"

namespace clinic {

void LoadingIndicator::showLoadingIndicator()
{
    // The services are looked up anew on each call and nothing is kept here, so shows are not
    // counted against hides.
    if (PlatformServices* services = PlatformServices::installed()) services->showLoadingIndicator();
}

void LoadingIndicator::hideLoadingIndicator()
{
    if (PlatformServices* services = PlatformServices::installed()) services->hideLoadingIndicator();
}

} // namespace clinic
