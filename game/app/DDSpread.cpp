// The more-apps wrapper.
#include "game/app/DDSpread.h"

#include "game/app/DDJniBridge.h"

void DDSpread::showMoreApp()
{
    showMoreAppJNI();
}
