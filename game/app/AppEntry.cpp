// Start-up and the host-facing entries.
#include "game/app/AppEntry.h"

#include "engine/base/Geometry.h"
#include "engine/core/Director.h"
#include "engine/core/Notifications.h"
#include "engine/platform/JniSupport.h"
#include "engine/render/GLRecovery.h"
#include "game/app/ClinicApp.h"
#include "game/app/JavaBridge.h"
#include "game/app/PictureSharing.h"

namespace clinic {

ClinicApp* AppEntry::s_delegate = nullptr;
int AppEntry::s_delegatesCreated = 0;

jint AppEntry::onLoad(JavaVM* vm)
{
    engine::JniSupport::setJavaVM(vm);
    JavaBridge::setJavaVM(vm);
    return JNI_VERSION_1_4;
}

void AppEntry::nativeInit(int width, int height)
{
    engine::Director* director = engine::Director::getInstance();
    if (s_delegate) {
        // The Java side re-created the GL context (after the background, say): only GL state is
        // rebuilt. No second delegate, no new title scene.
        engine::recoverGLContext();
        engine::Notifications::getInstance()->postNotification(kComeToForegroundNotification, nullptr);
        // Observers may have touched GL state; the director's defaults are what frames expect.
        director->setGLDefaultValues();
        return;
    }
    director->setFrameSize(engine::Size(static_cast<float>(width), static_cast<float>(height)));
    s_delegate = new ClinicApp();
    ++s_delegatesCreated;
    s_delegate->run();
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
}

void AppEntry::enterForeground()
{
    if (s_delegate) s_delegate->applicationWillEnterForeground();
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
}

} // namespace clinic
