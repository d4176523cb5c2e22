// The Java services: the calls on DDJni, each looked up through the JNI support.
#include "hosts/android/jni/JavaServices.h"

#include "engine/base/Log.h"
#include "engine/platform/Language.h"
#include "hosts/android/jni/JniSupport.h"

#include <string>

namespace android_host {

namespace {

// An exception the Java side threw out of a bridge method must not stay pending: it would surface
// in whatever Java code called into the native side this frame. The game goes on without it.
bool clearThrownException(JNIEnv* env, const char* method)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::log("DDJni.%s threw; ignored", method);
    return true;
}

void callVoid(const char* method)
{
    JniMethod info;
    if (!JniSupport::getStaticMethodInfo(info, JavaBridge::kBridgeClass, method, "()V")) return;
    info.env->CallStaticVoidMethod(info.classID, info.methodID);
    clearThrownException(info.env, method);
    info.env->DeleteLocalRef(info.classID);
}

void callVoidWithString(const char* method, const char* text)
{
    JniMethod info;
    if (!JniSupport::getStaticMethodInfo(info, JavaBridge::kBridgeClass, method, "(Ljava/lang/String;)V")) return;
    // Null only when the VM is out of memory (the exception is cleared): the call is dropped.
    jstring argument = JniSupport::newJString(info.env, text ? text : "");
    if (argument) {
        info.env->CallStaticVoidMethod(info.classID, info.methodID, argument);
        clearThrownException(info.env, method);
        info.env->DeleteLocalRef(argument);
    }
    info.env->DeleteLocalRef(info.classID);
}

// The text a static String method returns; "" when it is missing, throws or returns null.
std::string callString(const char* method)
{
    JniMethod info;
    if (!JniSupport::getStaticMethodInfo(info, JavaBridge::kBridgeClass, method, "()Ljava/lang/String;")) return {};
    jobject result = info.env->CallStaticObjectMethod(info.classID, info.methodID);
    std::string text;
    if (!clearThrownException(info.env, method) && result) {
        if (const char* chars = info.env->GetStringUTFChars(static_cast<jstring>(result), nullptr)) {
            text = chars;
            info.env->ReleaseStringUTFChars(static_cast<jstring>(result), chars);
        } else {
            info.env->ExceptionClear(); // out of memory: no text
        }
    }
    if (result) info.env->DeleteLocalRef(result);
    info.env->DeleteLocalRef(info.classID);
    return text;
}

} // namespace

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

int JavaServices::language() const
{
    // The platform's language numbers here know no Japanese: a Japanese device reads as English,
    // so the game on Android shows the English texts, as it always has.
    const int language = engine::languageOfLocale(callString("currentLanguage"));
    return language == engine::kJapanese ? engine::kEnglish : language;
}

JavaServices& javaServices()
{
    // Lives until the process ends: the library is never unloaded.
    static JavaServices services;
    return services;
}

jint onLibraryLoad(JavaVM* vm)
{
    JniSupport::setJavaVM(vm);
    clinic::PlatformServices::install(&javaServices());
    return JNI_VERSION_1_4;
}

} // namespace android_host
