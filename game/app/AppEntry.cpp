// Start-up and the host-facing entries.
#include "game/app/AppEntry.h"

#include "engine/base/Geometry.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Notifications.h"
#include "engine/render/GLRecovery.h"
#include "game/app/ClinicApp.h"
#include "game/app/PictureSharing.h"

namespace clinic {

ClinicApp* AppEntry::s_delegate = nullptr;
int AppEntry::s_delegatesCreated = 0;
bool AppEntry::s_backgroundBeforeStart = false;

void AppEntry::nativeInit(int width, int height)
{
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    if (s_delegate) {
        // The Java side re-created the GL context (after the background, say): only GL state is
        // rebuilt. No second delegate, no new title scene.
        engine::recoverGLContext();
        // A new surface may come with a new size (turned, or another display).
        const engine::Size size(static_cast<float>(width), static_cast<float>(height));
        if (width > 0 && height > 0 && !(runner->getFrameSize() == size)) runner->setFrameSize(size);
        engine::Notifications::instance()->postNotification(kComeToForegroundNotification, nullptr);
        // Observers may have touched GL state; the scene runner's defaults are what frames expect.
        runner->setGLDefaultValues();
        return;
    }
    runner->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    s_delegate = new ClinicApp();
    ++s_delegatesCreated;
    s_delegate->run();
    // Sent to the background before there was a game: the game starts there.
    if (s_backgroundBeforeStart) s_delegate->applicationDidEnterBackground();
    s_backgroundBeforeStart = false;
}

bool AppEntry::hasStarted()
{
    return s_delegate != nullptr;
}

int AppEntry::delegatesCreated()
{
    return s_delegatesCreated;
}

void AppEntry::enterBackground()
{
    if (s_delegate) s_delegate->applicationDidEnterBackground();
    else s_backgroundBeforeStart = true;
}

void AppEntry::enterForeground()
{
    if (s_delegate) s_delegate->applicationWillEnterForeground();
    else s_backgroundBeforeStart = false;
}

void AppEntry::pictureDidSave(int saved)
{
    PictureSharing::pictureDidSave(saved);
}

void AppEntry::changeTotalMoney(int)
{
}

void AppEntry::resetForTests()
{
    delete s_delegate;
    s_delegate = nullptr;
    s_delegatesCreated = 0;
    s_backgroundBeforeStart = false;
}

} // namespace clinic
