// The Android host's JNI support: keeps the Java VM the library was loaded into, gives each thread its
// JNIEnv, and finds static Java methods for the native side to call. Without a VM (desktop,
// headless, tests) every call is a safe no-op that returns false or null.
#pragma once

#include <jni.h>

#include <string>
#include <string_view>

namespace android_host {

// What getStaticMethodInfo finds. `classID` is a local reference the caller deletes
// (env->DeleteLocalRef) once the call has been made; all three are null after a failed lookup.
struct JniMethod {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniSupport {
public:
    // Set from JNI_OnLoad; the VM is not owned and lives for the whole process. Any thread.
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's environment (JNI 1.4), attaching the thread to the VM when it is not
    // attached yet; a thread attached here is detached when it ends. Null without a VM or when
    // attaching fails.
    static JNIEnv* getEnv();

    // Finds `className` ("com/example/Foo"; dots are accepted for slashes) and its static method
    // `methodName` with the JNI `signature`. On failure returns false, fills nothing, and leaves
    // no pending Java exception behind.
    static bool getStaticMethodInfo(JniMethod& info, const char* className, const char* methodName,
                                    const char* signature);

    // A new local Java string holding UTF-8 `text` (invalid sequences become U+FFFD; real UTF-8,
    // not JNI's modified form, so text outside the basic plane and NUL survive). The caller
    // deletes the reference. Null without an environment or when the VM is out of memory
    // (the exception is cleared).
    static jstring newJString(JNIEnv* env, const std::string& text);

    // The UTF-16 that newJString hands to Java.
    static std::u16string utf8ToUtf16(std::string_view text);
};

} // namespace android_host
