// The more-apps wrapper.
#include "game/app/MoreApps.h"

#include "game/app/JavaBridge.h"

namespace clinic {

void MoreApps::showMoreApp()
{
    showMoreAppJNI();
}

} // namespace clinic
