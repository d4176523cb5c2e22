// The busy-indicator wrappers.
#include "game/app/DDLoadingIndicator.h"

#include "game/app/DDJniBridge.h"

// No count is kept here, so each call goes straight to the bridge.
void DDLoadingIndicator::showLoadingIndicator()
{
    showLoadingIndicatorJNI();
}

void DDLoadingIndicator::hideLoadingIndicator()
{
    hideLoadingIndicatorJNI();
}
