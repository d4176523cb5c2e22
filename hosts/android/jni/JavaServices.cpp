// The Java services: method lookup on DDJni and the calls.
#include "hosts/android/jni/JavaServices.h"

#include "engine/base/Log.h"
#include "hosts/android/jni/JniSupport.h"

#include <atomic>
#include <string>

namespace android_host {

namespace {

// Written when the library loads, read by whichever thread makes a call.
std::atomic<JavaVM*> g_javaVM{nullptr};

// An exception the Java side threw out of a bridge method must not stay pending: it would surface
// in whatever Java code called into the native side this frame. The game goes on without it.
void clearThrownException(JNIEnv* env, const char* method)
{
    if (!env->ExceptionCheck()) return;
    env->ExceptionClear();
    engine::log("DDJni.%s threw; ignored", method);
}

void callVoid(const char* method)
{
    JavaBridge::MethodInfo info;
    if (!JavaBridge::getStaticMethodInfo(info, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    clearThrownException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

void callVoidWithString(const char* method, const char* text)
{
    JavaBridge::MethodInfo info;
    if (!JavaBridge::getStaticMethodInfo(info, method, "(Ljava/lang/String;)V")) return;
    // Null only when the VM is out of memory (the exception is cleared): the call is dropped.
    jstring argument = JniSupport::newJString(info.env, text ? text : "");
    if (argument) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
        clearThrownException(info.env, method);
        info.env->DeleteLocalRef(argument);
    }
    info.env->DeleteLocalRef(info.classID);
}

} // namespace

void JavaBridge::setJavaVM(JavaVM* vm)
{
    g_javaVM.store(vm);
}

JavaVM* JavaBridge::getJavaVM()
{
    return g_javaVM.load();
}

bool JavaBridge::getStaticMethodInfo(MethodInfo& info, const char* name, const char* signature)
{
    JavaVM* vm = g_javaVM.load();
    if (!vm) return false;

    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) return false;
    // The thread is attached already (GetEnv succeeded), so this only confirms it.
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) return false;

    jclass bridgeClass = env->FindClass(kBridgeClass);
    if (!bridgeClass) {
        env->ExceptionClear(); // NoClassDefFoundError
        return false;
    }
    jmethodID method = env->GetStaticMethodID(bridgeClass, name, signature);
    if (!method) {
        env->ExceptionClear(); // NoSuchMethodError
        env->DeleteLocalRef(bridgeClass);
        return false;
    }
    info.env = env;
    info.classID = bridgeClass;
    info.methodID = method;
    return true;
}


void JavaServices::showExitConfirmDlg()
{
    callVoid("showExitConfirmDlg");
}

void JavaServices::showMoreApp()
{
    callVoid("showMoreApp");
}

void JavaServices::showLoadingIndicator()
{
    callVoid("showLoadingIndicator");
}

void JavaServices::hideLoadingIndicator()
{
    callVoid("hideLoadingIndicator");
}

void JavaServices::saveToAlbumWithFile(const std::string& path)
{
    callVoidWithString("saveToAlbumWithFile", path.c_str());
}

void JavaServices::shareByEmailWithFile(const std::string& path)
{
    callVoidWithString("shareByEmailWithFile", path.c_str());
}

jint onLibraryLoad(JavaVM* vm)
{
    JniSupport::setJavaVM(vm);
    JavaBridge::setJavaVM(vm);
    // Lives until the process ends: the library is never unloaded.
    static JavaServices services;
    clinic::PlatformServices::install(&services);
    return JNI_VERSION_1_4;
}

} // namespace android_host
