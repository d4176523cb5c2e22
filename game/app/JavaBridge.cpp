// The Java bridge: method lookup on DDJni and the calls, with the platform-services fallback.
#include "game/app/JavaBridge.h"

#include "engine/base/Log.h"
#include "engine/platform/JniSupport.h"
#include "game/app/PlatformServices.h"

#include <atomic>
#include <string>

namespace clinic {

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
    jstring argument = engine::JniSupport::newJString(info.env, text ? text : "");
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


// With a VM the Java side decides, even when its class or method is missing (then nothing
// happens): the platform services stand in only for hosts that have no Java side at all.
namespace {

bool hasJava()
{
    return JavaBridge::getJavaVM() != nullptr;
}

} // namespace

void showExitConfirmDlgJNI()
{
    if (hasJava()) callVoid("showExitConfirmDlg");
    else if (PlatformServices* services = PlatformServices::installed()) services->showExitConfirmDlg();
}

void showMoreAppJNI()
{
    if (hasJava()) callVoid("showMoreApp");
    else if (PlatformServices* services = PlatformServices::installed()) services->showMoreApp();
}

void showLoadingIndicatorJNI()
{
    if (hasJava()) callVoid("showLoadingIndicator");
    else if (PlatformServices* services = PlatformServices::installed()) services->showLoadingIndicator();
}

void hideLoadingIndicatorJNI()
{
    if (hasJava()) callVoid("hideLoadingIndicator");
    else if (PlatformServices* services = PlatformServices::installed()) services->hideLoadingIndicator();
}

void saveToAlbumWithFileJNI(const char* path)
{
    if (hasJava()) callVoidWithString("saveToAlbumWithFile", path);
    else if (PlatformServices* services = PlatformServices::installed()) services->saveToAlbumWithFile(path ? path : "");
}

void shareByEmailWithFileJNI(const char* path)
{
    if (hasJava()) callVoidWithString("shareByEmailWithFile", path);
    else if (PlatformServices* services = PlatformServices::installed()) services->shareByEmailWithFile(path ? path : "");
}

} // namespace clinic
