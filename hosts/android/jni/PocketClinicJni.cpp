// The library's JNI exports: library load, the natives of org.pocketclinic.PocketClinicRenderer
// (the rendering thread drives the game through them: surface, frames, touches, keys, accelerometer
// samples, pause and resume) and of org.pocketclinic.PubShareService.
#include "engine/base/Geometry.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/TextureCache.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/FilePaths.h"
#include "engine/render/GLRecovery.h"
#include "game/app/AppEntry.h"
#include "hosts/android/jni/JavaServices.h"
#include "hosts/android/jni/Surface.h"

#include <jni.h>

#include <string>

using namespace clinic;

namespace {

// The platform's key codes for Back and Menu.
constexpr jint kKeycodeBack = 4;
constexpr jint kKeycodeMenu = 82;

// JNI hands out modified UTF-8: the same bytes as UTF-8 for every path without NUL or characters
// outside the basic plane.
std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!text) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        env->ExceptionClear();
        return {};
    }
    std::string result(chars);
    env->ReleaseStringUTFChars(text, chars);
    return result;
}

void touch(void (engine::TouchDispatcher::*phase)(const std::vector<std::pair<int, engine::Vec2>>&), jint id,
           jfloat x, jfloat y)
{
    (engine::SceneRunner::instance()->getTouchDispatcher()->*phase)({{static_cast<int>(id), engine::Vec2(x, y)}});
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    return android_host::onLibraryLoad(vm);
}

// --- PocketClinicRenderer (rendering thread) ---

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeSetPaths(JNIEnv* env, jclass,
                                                                                  jstring resourcePath,
                                                                                  jstring writablePath)
{
    engine::FilePaths* files = engine::FilePaths::instance();
    const std::string resources = toUtf8(env, resourcePath);
    if (!resources.empty()) files->setSearchPaths({resources});
    files->setWritablePath(toUtf8(env, writablePath));
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                            jint height)
{
    android_host::prepareSurface(width, height);
    AppEntry::nativeInit(width, height);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeResize(JNIEnv*, jclass, jint width,
                                                                              jint height)
{
    android_host::resizeSurface(width, height);
    AppEntry::resize(width, height);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeRender(JNIEnv*, jclass)
{
    engine::TextureCache::instance()->uploadDecoded();
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->mainLoop(static_cast<float>(runner->getAnimationInterval()));
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y)
{
    touch(&engine::TouchDispatcher::touchesBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                   jfloat x, jfloat y)
{
    touch(&engine::TouchDispatcher::touchesMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y)
{
    touch(&engine::TouchDispatcher::touchesEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                     jfloat x, jfloat y)
{
    touch(&engine::TouchDispatcher::touchesCancelled, id, x, y);
}

JNIEXPORT jboolean JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode)
{
    engine::KeyDispatcher* keypad = engine::SceneRunner::instance()->getKeyDispatcher();
    switch (keyCode) {
    case kKeycodeBack: return keypad->dispatchKeypad(engine::KeypadKey::Back) ? JNI_TRUE : JNI_FALSE;
    case kKeycodeMenu: return keypad->dispatchKeypad(engine::KeypadKey::Menu) ? JNI_TRUE : JNI_FALSE;
    default: return JNI_FALSE;
    }
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeAccelerometer(JNIEnv*, jclass, jfloat x,
                                                                                     jfloat y, jfloat z)
{
    // In g, face up (0, 0, -1); stamped with the game's one clock, as every host does.
    engine::SceneRunner::instance()->getAccelerometer()->setAcceleration(x, y, z);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeOnPause(JNIEnv*, jclass)
{
    // The GL context may be destroyed while the app is away: keep what cannot be made again.
    if (AppEntry::hasStarted()) engine::preserveGLContents();
    AppEntry::enterBackground();
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeOnResume(JNIEnv*, jclass)
{
    AppEntry::enterForeground();
}

// --- PubShareService (any thread) ---

JNIEXPORT void JNICALL Java_org_pocketclinic_PubShareService_pictureDidSave(JNIEnv*, jclass, jint saved)
{
    AppEntry::pictureDidSave(saved);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PubShareService_changeTotalMoney(JNIEnv*, jclass, jint money)
{
    AppEntry::changeTotalMoney(money);
}

} // extern "C"
