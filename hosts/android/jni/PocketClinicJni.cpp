// The library's JNI exports: library load, the natives of org.pocketclinic.PocketClinicRenderer
// (the rendering thread drives the game through them: surface, frames, touches, keys, accelerometer
// samples, pause and resume) and of org.pocketclinic.PubShareService. The renderer's natives are
// thin calls of the host's EngineSession, as every host's input and loop are.
#include "engine/core/SceneRunner.h"
#include "game/app/AppEntry.h"
#include "game/app/PlatformServices.h"
#include "hosts/android/jni/AndroidSession.h"
#include "hosts/android/jni/JavaServices.h"

#include <jni.h>

#include <string>

using namespace clinic;
using pocketclinic::host::EngineSession;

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

void touch(EngineSession::TouchPhase phase, jint id, jfloat x, jfloat y)
{
    // Touches before the game started have nothing to reach.
    if (EngineSession* session = android_host::session()) session->touch(phase, int(id), engine::Vec2(x, y));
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
    android_host::setPaths(toUtf8(env, resourcePath), toUtf8(env, writablePath));
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                            jint height)
{
    android_host::surfaceCreated(width, height);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeResize(JNIEnv*, jclass, jint width,
                                                                              jint height)
{
    android_host::surfaceChanged(width, height);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeRender(JNIEnv*, jclass)
{
    if (EngineSession* session = android_host::session())
        session->runFrame(static_cast<float>(engine::SceneRunner::instance()->getAnimationInterval()));
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id,
                                                                                    jfloat x, jfloat y)
{
    touch(EngineSession::TouchPhase::Began, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id,
                                                                                   jfloat x, jfloat y)
{
    touch(EngineSession::TouchPhase::Moved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y)
{
    touch(EngineSession::TouchPhase::Ended, id, x, y);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                                     jfloat x, jfloat y)
{
    touch(EngineSession::TouchPhase::Cancelled, id, x, y);
}

JNIEXPORT jboolean JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode)
{
    EngineSession* session = android_host::session();
    if (!session) return JNI_FALSE;
    switch (keyCode) {
    case kKeycodeBack: return session->key(engine::KeypadKey::Back) ? JNI_TRUE : JNI_FALSE;
    case kKeycodeMenu: return session->key(engine::KeypadKey::Menu) ? JNI_TRUE : JNI_FALSE;
    default: return JNI_FALSE;
    }
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeAccelerometer(JNIEnv*, jclass, jfloat x,
                                                                                     jfloat y, jfloat z)
{
    // In g, face up (0, 0, -1).
    if (EngineSession* session = android_host::session()) session->accelerate(x, y, z);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeOnPause(JNIEnv*, jclass)
{
    android_host::enterBackground();
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PocketClinicRenderer_nativeOnResume(JNIEnv*, jclass)
{
    android_host::enterForeground();
}

// --- PubShareService (any thread) ---

JNIEXPORT void JNICALL Java_org_pocketclinic_PubShareService_pictureDidSave(JNIEnv*, jclass, jint saved)
{
    // Straight to the settings store, which is safe from any thread: the answer counts even while
    // the rendering thread is away (the app in the background).
    AppEntry::pictureDidSave(saved);
}

JNIEXPORT void JNICALL Java_org_pocketclinic_PubShareService_changeTotalMoney(JNIEnv*, jclass, jint money)
{
    AppEntry::changeTotalMoney(money);
}

} // extern "C"
