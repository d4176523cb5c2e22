/*
 * Lets native code on any thread reach static Java methods through the one stored VM pointer. A
 * lookup first gets the calling thread's environment, attaching the thread if needed, then
 * resolves the class and the method; failed lookups clear the Java exception and log. Strings go
 * to Java as UTF-16 converted here. The VM has to be stored before anything else can succeed.
 */
#include "hosts/android/jni/JniSupport.h"

#include "engine/base/Log.h"

#include <atomic>

namespace android_host {
namespace {

// Atomic because one thread stores it while others may be reading it.
std::atomic<JavaVM*> g_vm {nullptr};

// Detaches a thread that getEnv attached, when the thread ends, so the VM can shut down.
struct AttachedThread {
    // Stays null on threads the VM already knew, so their end detaches nothing here.
    JavaVM* vm = nullptr;
    ~AttachedThread()
    {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread t_attached;

// Most JNI calls are not allowed while an exception is pending, so failure paths clear it before
// going on.
bool clearPendingException(JNIEnv* env)
{
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

} // namespace

void JniSupport::setJavaVM(JavaVM* vm)
{
    g_vm.store(vm);
}

JavaVM* JniSupport::getJavaVM()
{
    return g_vm.load();
}

JNIEnv* JniSupport::getEnv()
{
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;

    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    // Only a detached thread can be helped by attaching; any other status is final.
    if (status != JNI_EDETACHED) {
        engine::log("JniSupport: GetEnv failed (%d)", int(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK || !env) {
        engine::log("JniSupport: cannot attach the thread to the Java VM");
        return nullptr;
    }
    // Reached only after a fresh attach, which makes this thread's exit responsible for the
    // detach.
    t_attached.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JniSupport::getStaticMethodInfo(JniMethod& info, const char* className, const char* methodName,
                                    const char* signature)
{
    // Emptied first, so every early return leaves the caller with nulls.
    info = {};
    if (!className || !methodName || !signature) return false;
    JNIEnv* env = getEnv();
    if (!env) return false;

    std::string binaryName(className);
    for (char& c : binaryName)
        if (c == '.') c = '/';
    jclass classID = env->FindClass(binaryName.c_str());
    if (!classID) {
        clearPendingException(env);
        engine::log("JniSupport: class %s not found", binaryName.c_str());
        return false;
    }
    jmethodID methodID = env->GetStaticMethodID(classID, methodName, signature);
    if (!methodID) {
        clearPendingException(env);
        // The caller deletes the class reference only after success, so the failure path must
        // release it itself.
        env->DeleteLocalRef(classID);
        engine::log("JniSupport: static method %s.%s%s not found", binaryName.c_str(), methodName, signature);
        return false;
    }
    info.env = env;
    info.classID = classID;
    info.methodID = methodID;
    return true;
}

jstring JniSupport::newJString(JNIEnv* env, const std::string& text)
{
    if (!env) return nullptr;
    std::u16string utf16 = utf8ToUtf16(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring string = env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
    if (!string) {
        clearPendingException(env);
        engine::log("JniSupport: cannot make a Java string of %zu bytes", text.size());
    }
    return string;
}

// Decodes one sequence per pass: E2 82 AC gives 0x2, then 0x82, then 0x20AC, a single unit.
std::u16string JniSupport::utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no sequence yields more units than it has bytes, and a replacement
    // uses up at least one byte.
    out.reserve(text.size());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out += char16_t(lead);
            ++i;
            continue;
        }
        // Well-formed sequences only (no overlong forms, surrogates or values past U+10FFFF);
        // each maximal ill-formed part becomes one U+FFFD.
        size_t length;
        char32_t code;
        // The range allowed for the next byte; some leads narrow it for the second byte only,
        // which is what keeps out overlong forms, surrogates and values that are too large.
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or F5 to FF cannot start a sequence.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        size_t taken = 1;
        for (; taken < length && i + taken < size; ++taken) {
            unsigned char next = static_cast<unsigned char>(text[i + taken]);
            if (next < low || next > high) break;
            code = (code << 6) | (next & 0x3F);
            low = 0x80;
            high = 0xBF;
        }
        // Skips only the accepted bytes, so the one that broke the sequence is read again as a
        // lead: E2 82 41 gives one U+FFFD, then "A".
        i += taken;
        if (taken < length) {
            out += u'\uFFFD';
        } else if (code >= 0x10000) {
            // Splits the remaining 20 bits into a surrogate pair: U+1F600 leaves 0xF600, giving
            // D83D and DE00.
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
    }
    return out;
}

} // namespace android_host
