// The busy-indicator wrappers.
#include "game/app/LoadingIndicator.h"

#include "game/app/JavaBridge.h"

namespace clinic {

void LoadingIndicator::showLoadingIndicator()
{
    showLoadingIndicatorJNI();
}

void LoadingIndicator::hideLoadingIndicator()
{
    hideLoadingIndicatorJNI();
}

} // namespace clinic
