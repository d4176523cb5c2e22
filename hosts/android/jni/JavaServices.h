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

    // Set once when the library is loaded (null again only in tests). Not owned.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // A looked-up static method of the bridge class. `classID` is a local reference the caller
    // deletes after the call.
    struct MethodInfo {
        JNIEnv* env = nullptr;
        jclass classID = nullptr;
        jmethodID methodID = nullptr;
    };

    // Finds the static method `name` with the JNI `signature` on the bridge class, for a call from
    // the current thread. False when there is no VM, the thread has no JNI environment, the thread
    // cannot be attached, or the class or method is missing; a failed lookup leaves no Java
    // exception pending.
    static bool getStaticMethodInfo(MethodInfo& info, const char* name, const char* signature);

    JavaBridge() = delete;
};

// What the game asks of the platform, answered by the Java side (which offers mail and the other
// apps: the defaults).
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
};

// Library load: the VM goes to the JNI support and the bridge, and the Java services are installed
// for the rest of the process. Returns the JNI version the library needs (1.4).
jint onLibraryLoad(JavaVM* vm);

} // namespace android_host
