// The sharing wrappers and the picture counter.
#include "game/app/PictureSharing.h"

#include "engine/platform/SettingsStore.h"
#include "game/app/PlatformServices.h"

#include <algorithm>
#include <climits>
#include <mutex>

namespace clinic {

void PictureSharing::saveToAlbumWithFile(const std::string& path)
{
    if (PlatformServices* services = PlatformServices::installed()) services->saveToAlbumWithFile(path);
}

void PictureSharing::shareByEmailWithFile(const std::string& path)
{
    if (PlatformServices* services = PlatformServices::installed()) services->shareByEmailWithFile(path);
}

void PictureSharing::pictureDidSave(int saved)
{
    if (saved == 0) return;
    // The store makes each call safe, but two answers arriving together on two threads must not
    // both read the same old value: the read and the write are one step here.
    static std::mutex counterMutex;
    std::lock_guard<std::mutex> lock(counterMutex);
    engine::SettingsStore* store = engine::SettingsStore::instance();
    const int counter = pictureCounter();
    store->setIntegerForKey(kPictureCounterKey, counter < INT_MAX ? counter + 1 : counter);
    store->flush();
}

int PictureSharing::pictureCounter()
{
    return std::max(0, engine::SettingsStore::instance()->getIntegerForKey(kPictureCounterKey, 0));
}

} // namespace clinic
