// The native half of the Java bridge: the Java VM handle, the lookup of the bridge class's static
// methods, and the six calls the game makes on the Java side.
//
// Each call goes to the Java class DDJni when the library was loaded by a Java VM; without a VM it
// goes to the PlatformServices the host installed; with neither it does nothing. A missing class
// or method on the Java side is a silent no-op too. Calls are made on the rendering thread.
#pragma once

#include <jni.h>

namespace clinic {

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

// The Java side asks the player whether to quit, and quits if confirmed.
void showExitConfirmDlgJNI();
// The Java side shows the maker's other apps.
void showMoreAppJNI();
// A platform busy indicator is shown or hidden.
void showLoadingIndicatorJNI();
void hideLoadingIndicatorJNI();
// The PNG at the absolute `path` goes to the photo album; the outcome comes back later, possibly on
// another thread, through the native "pictureDidSave" (PictureSharing::pictureDidSave).
void saveToAlbumWithFileJNI(const char* path);
// A mail composer opens with the file at the absolute `path` attached.
void shareByEmailWithFileJNI(const char* path);

} // namespace clinic
