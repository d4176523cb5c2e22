// The game's entries, as the game's AppEntry exposes them.
#include "hosts/common/AppEntryPoints.h"

#include "game/app/AppEntry.h"

using namespace clinic;

namespace pocketclinic::host {

AppEntryPoints gameEntryPoints()
{
    return {&AppEntry::nativeInit, &AppEntry::enterBackground, &AppEntry::enterForeground, &AppEntry::pictureDidSave};
}

} // namespace pocketclinic::host
