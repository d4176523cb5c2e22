// Natives of org.pocketclinic.NativeProbe, built only into the test library: they let the JVM test
// look inside the game and call its bridge wrappers.
#include "engine/base/Ref.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Notifications.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/GLRecovery.h"
#include "engine/scene/Scene.h"
#include "game/app/AppEntry.h"
#include "game/app/Languages.h"
#include "game/app/PlatformServices.h"
#include "game/app/LoadingIndicator.h"
#include "game/app/PictureSharing.h"
#include "game/app/MoreApps.h"
#include "game/scenekit/ShakeSprite.h"
#include "hosts/android/jni/Surface.h"

#include <jni.h>

#include <cstdint>
#include <string>

using namespace clinic;
using namespace clinic::kit;

namespace {

// Copies the characters into a std::string so the JNI buffer is released before returning. A null
// jstring gives an empty string, so the natives below pass their arguments on without checking
// them.
std::string toUtf8(JNIEnv* env, jstring text)
{
    if (!text) return {};
    // The JVM returns null here when it cannot allocate the buffer. The result is then empty and
    // there is nothing to release, hence the two checks on chars.
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result(chars ? chars : "");
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return result;
}

// Counts "event_come_to_foreground" from the first probe call on. Lives for the process.
class ForegroundCounter : public engine::Ref {
public:
    void onPost(engine::Ref*) { ++posts; }
    int posts = 0;
};

// Counting starts with the first call, and a notification posted before it is not seen. That is
// why winSize, runningScene and delegatesCreated call this and ignore the result: whichever probe
// comes first registers the observer.
ForegroundCounter& counter()
{
    // The initialiser of a function static runs once, so the observer is added once however many
    // probes call in. The object is never deleted, which keeps the pointer captured by the lambda
    // valid for later posts.
    static ForegroundCounter* c = [] {
        auto* made = new ForegroundCounter();
        engine::Notifications::instance()->addObserver(made, AppEntry::kComeToForegroundNotification,
                                                          [made](engine::Ref* object) { made->onPost(object); });
        return made;
    }();
    return *c;
}

// Counts the shakes the probe's shake sprite reports, disarming it on each as the game does.
// Lives for the process; the sprite's scene holds the sprite.
class ShakeCounter : public ShakeSpriteDelegate {
public:
    void startOrResumeShakeOutFlour(ShakeSprite* sprite) override
    {
        ++shakes;
        sprite->setAccelerometerEnabled(false);
    }
    int shakes = 0;
};

// Handed to the sprite as a raw delegate pointer, so it is never deleted and outlives whichever
// scene holds the sprite.
ShakeCounter& shakeCounter()
{
    static ShakeCounter* c = new ShakeCounter();
    return *c;
}

} // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_org_pocketclinic_NativeProbe_getIntegerForKey(JNIEnv* env, jclass, jstring key,
                                                                         jint missing)
{
    return engine::SettingsStore::instance()->getIntegerForKey(toUtf8(env, key), missing);
}

// Picks the wrapper by its name; an unknown name does nothing and reports nothing to Java. Only
// the two wrappers ending in WithFile use the path, so null will do for the others.
JNIEXPORT void JNICALL Java_org_pocketclinic_NativeProbe_callWrapper(JNIEnv* env, jclass, jstring name,
                                                                   jstring path)
{
    const std::string wrapper = toUtf8(env, name);
    const std::string file = toUtf8(env, path);
    if (wrapper == "showExitConfirmDlg") askExitQuestion();
    else if (wrapper == "showMoreApp") MoreApps::showMoreApp();
    else if (wrapper == "showLoadingIndicator") LoadingIndicator::showLoadingIndicator();
    else if (wrapper == "hideLoadingIndicator") LoadingIndicator::hideLoadingIndicator();
    else if (wrapper == "saveToAlbumWithFile") PictureSharing::saveToAlbumWithFile(file);
    else if (wrapper == "shareByEmailWithFile") PictureSharing::shareByEmailWithFile(file);
}

JNIEXPORT jfloatArray JNICALL Java_org_pocketclinic_NativeProbe_winSize(JNIEnv* env, jclass)
{
    counter();
    const engine::Size win = engine::SceneRunner::instance()->getWinSize();
    // The order, width then height, is what the Java side indexes by. If NewFloatArray fails it
    // returns null with an OutOfMemoryError pending, so nothing is copied and the error surfaces
    // in Java.
    const jfloat values[2] = {win.width, win.height};
    jfloatArray result = env->NewFloatArray(2);
    if (result) env->SetFloatArrayRegion(result, 0, 2, values);
    return result;
}

JNIEXPORT jfloatArray JNICALL Java_org_pocketclinic_NativeProbe_frameSize(JNIEnv* env, jclass)
{
    const engine::Size frame = engine::SceneRunner::instance()->getFrameSize();
    const jfloat values[2] = {frame.width, frame.height};
    jfloatArray result = env->NewFloatArray(2);
    if (result) env->SetFloatArrayRegion(result, 0, 2, values);
    return result;
}

JNIEXPORT jlong JNICALL Java_org_pocketclinic_NativeProbe_runningScene(JNIEnv*, jclass)
{
    counter();
    // The address serves as an identity for comparing two readings, and 0 means no running scene.
    // Going through intptr_t converts the pointer at its own width before it is widened to the
    // 64-bit jlong.
    return static_cast<jlong>(reinterpret_cast<intptr_t>(engine::SceneRunner::instance()->getRunningScene()));
}

JNIEXPORT jint JNICALL Java_org_pocketclinic_NativeProbe_delegatesCreated(JNIEnv*, jclass)
{
    counter();
    return AppEntry::delegatesCreated();
}

JNIEXPORT jint JNICALL Java_org_pocketclinic_NativeProbe_comeToForegroundCount(JNIEnv*, jclass)
{
    // A running total that is never reset, so a test compares it with an earlier reading. It is 0
    // when this very call is the one that registers the observer.
    return counter().posts;
}

JNIEXPORT jboolean JNICALL Java_org_pocketclinic_NativeProbe_isAnimating(JNIEnv*, jclass)
{
    return engine::SceneRunner::instance()->isAnimating() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jfloatArray JNICALL Java_org_pocketclinic_NativeProbe_lastAcceleration(JNIEnv* env, jclass)
{
    const engine::Acceleration& last = engine::SceneRunner::instance()->getAccelerometer()->getLastAcceleration();
    const jfloat values[3] = {static_cast<jfloat>(last.x), static_cast<jfloat>(last.y), static_cast<jfloat>(last.z)};
    jfloatArray result = env->NewFloatArray(3);
    if (result) env->SetFloatArrayRegion(result, 0, 3, values);
    return result;
}

JNIEXPORT void JNICALL Java_org_pocketclinic_NativeProbe_showShakeScene(JNIEnv*, jclass)
{
    // Reset before the new sprite exists, so shakesSeen counts from this scene on and not from an
    // earlier one.
    shakeCounter().shakes = 0;
    engine::Scene* scene = engine::make<engine::Scene>();
    // Without the sprite the scene is still shown, only empty, and nothing raises the shake count.
    if (ShakeSprite* sprite = engine::make<clinic::kit::ShakeSprite>("tool_desk.png")) {
        sprite->setDelegate(&shakeCounter());
        scene->addChild(sprite);
    }
    engine::SceneRunner::instance()->replaceScene(scene);
}

JNIEXPORT jint JNICALL Java_org_pocketclinic_NativeProbe_shakesSeen(JNIEnv*, jclass)
{
    return shakeCounter().shakes;
}

JNIEXPORT jint JNICALL Java_org_pocketclinic_NativeProbe_language(JNIEnv*, jclass)
{
    return PlatformServices::currentLanguage();
}

JNIEXPORT jstring JNICALL Java_org_pocketclinic_NativeProbe_text(JNIEnv* env, jclass, jstring key)
{
    const std::string wanted = toUtf8(env, key);
    return env->NewStringUTF(Languages::curLanguages()->valueForString(wanted.c_str()));
}

// The order matters: dropSurface clears the engine's current context and destroys a headless one,
// so GL contents have to be preserved while the context still exists. With a context made by the
// Java renderer, only the engine's reference to it is dropped. The engine then has no current
// context until prepareSurface runs again.
JNIEXPORT void JNICALL Java_org_pocketclinic_NativeProbe_loseGLContext(JNIEnv*, jclass)
{
    engine::preserveGLContents();
    android_host::dropSurface();
}

} // extern "C"
