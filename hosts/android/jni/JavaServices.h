// The Android host's platform services: each of the game's platform calls goes to a static method
// of the Java class DDJni. A missing class or method on the Java side is a silent no-op, and so is
// a call before the library was loaded by a Java VM. Calls are made on the rendering thread.
#pragma once

#include "game/app/PlatformServices.h"

#include <jni.h>

namespace android_host {

class JavaBridge {
public:
    // The bridge class, in JNI's slashed form; the host's native exports use the same package.
    static constexpr const char* kBridgeClass = "org/pocketclinic/DDJni";

    JavaBridge() = delete;
};

// What the game asks of the platform, answered by the Java side (which offers mail and the other
// apps: the defaults). Every method is found through JniSupport::getStaticMethodInfo before each
// call, so a Java side without it (an older one, a test's) costs nothing but the call.
class JavaServices : public clinic::PlatformServices {
public:
    void showExitConfirmDlg() override;
    void showMoreApp() override;
    void showLoadingIndicator() override;
    void hideLoadingIndicator() override;
    // The outcome comes back later, possibly on another thread, through the native
    // "pictureDidSave" (PictureSharing::pictureDidSave).
    void saveToAlbumWithFile(const std::string& path) override;
    void shareByEmailWithFile(const std::string& path) override;
    // DDJni.currentLanguage(): the device's language as a tag ("ja", "en-GB"), in the game's
    // numbering. English (0) when the Java side has no such method, returns null or throws.
    int language() const override;
};

// The process's one instance, installed by onLibraryLoad.
JavaServices& javaServices();

// Library load: the VM goes to the JNI support, and the Java services are installed for the rest
// of the process. Returns the JNI version the library needs (1.4).
jint onLibraryLoad(JavaVM* vm);

} // namespace android_host
