// The JNI helper against a fake VM (a recording function table), and without any VM.
#include "hosts/android/jni/JniSupport.h"

#include "engine/platform/Fixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace {

using android_host::JniSupport;
using android_host::JniMethod;

// A VM that knows a few classes and static methods, tracks which threads are attached,
// pending exceptions and live local class references, and records the calls that matter.
class FakeVm {
public:
    FakeVm()
    {
        // JNI table entries are plain functions without a context argument for the fake, so the
        // static callbacks find it here. Only one FakeVm may be alive at a time.
        s_current = this;
        m_invoke.GetEnv = &getEnv;
        m_invoke.AttachCurrentThread = &attach;
        m_invoke.DetachCurrentThread = &detach;
        m_native.FindClass = &findClass;
        m_native.GetStaticMethodID = &getStaticMethodID;
        m_native.ExceptionCheck = &exceptionCheck;
        m_native.ExceptionClear = &exceptionClear;
        m_native.DeleteLocalRef = &deleteLocalRef;
        m_native.NewString = &newString;
        vm.functions = &m_invoke;
        env.functions = &m_native;
        m_attached.insert(std::this_thread::get_id()); // like a Java thread calling into native code
        // Class names use slashes, and each method is stored as its name directly followed by its
        // signature, the form getStaticMethodID looks up.
        classes["com/pocket/DDJni"] = {"showMoreApp()V", "saveToAlbumWithFile(Ljava/lang/String;)V"};
    }
    ~FakeVm() { s_current = nullptr; }

    JavaVM vm {};
    JNIEnv env {};
    // The addresses of the map's values and of the set's strings are handed out as jclass and
    // jmethodID. Both containers keep elements in place when others are added, so a handle stays
    // good until its own entry is erased.
    std::map<std::string, std::set<std::string>> classes;
    bool failAttach = false;
    bool failNewString = false;

    bool pendingException() const { return m_pending; }
    // Goes up with each successful FindClass and down with each DeleteLocalRef. The latter does
    // not look at its argument, so releasing a string reference would lower the count too.
    int liveClassRefs() const { return m_liveClassRefs; }
    // Returns a copy made under the lock, so the caller can compare it while other threads go on
    // recording.
    std::vector<std::string> calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }
    std::u16string lastString;

private:
    static FakeVm* s_current;
    // Takes m_mutex, which is not recursive: a caller that already holds it would deadlock. That
    // is why attach and detach record first and lock afterwards.
    void record(std::string call)
    {
        std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }

    static jint JNICALL getEnv(JavaVM*, void** penv, jint version)
    {
        FakeVm* self = s_current;
        EXPECT_EQ(version, JNI_VERSION_1_4);
        std::lock_guard lock(self->m_mutex);
        // Attachment is kept per thread id, as in a real VM, so the same call can succeed on one
        // thread and answer JNI_EDETACHED on another.
        bool attached = self->m_attached.count(std::this_thread::get_id()) > 0;
        *penv = attached ? &self->env : nullptr;
        return attached ? JNI_OK : JNI_EDETACHED;
    }
    static jint JNICALL attach(JavaVM*, void** penv, void*)
    {
        FakeVm* self = s_current;
        self->record("AttachCurrentThread");
        // Checked after recording, so a refused attempt still appears in calls(), and the thread
        // is not entered in m_attached.
        if (self->failAttach) return JNI_ERR;
        std::lock_guard lock(self->m_mutex);
        self->m_attached.insert(std::this_thread::get_id());
        *penv = &self->env;
        return JNI_OK;
    }
    static jint JNICALL detach(JavaVM*)
    {
        FakeVm* self = s_current;
        self->record("DetachCurrentThread");
        std::lock_guard lock(self->m_mutex);
        // Removes the calling thread, so the detach has to come from the ending thread itself and
        // not from the one that joins it.
        self->m_attached.erase(std::this_thread::get_id());
        return JNI_OK;
    }
    static jclass JNICALL findClass(JNIEnv*, const char* name)
    {
        FakeVm* self = s_current;
        self->record(std::string("FindClass ") + name);
        // JNI does not allow FindClass while an exception is pending, so an earlier failure that
        // was not cleared shows up here.
        EXPECT_FALSE(self->m_pending) << "called with an exception pending";
        auto found = self->classes.find(name);
        if (found == self->classes.end()) {
            self->m_pending = true; // NoClassDefFoundError
            return nullptr;
        }
        ++self->m_liveClassRefs;
        // The class handle is really the address of its method set; getStaticMethodID casts it
        // back.
        return reinterpret_cast<jclass>(&found->second);
    }
    static jmethodID JNICALL getStaticMethodID(JNIEnv*, jclass cls, const char* name, const char* sig)
    {
        FakeVm* self = s_current;
        auto* methods = reinterpret_cast<std::set<std::string>*>(cls);
        // Name and signature have to match together: "showMoreApp" with "(I)V" gives
        // "showMoreApp(I)V", which is not in the set although the name is.
        auto found = methods->find(std::string(name) + sig);
        if (found == methods->end()) {
            self->m_pending = true; // NoSuchMethodError
            return nullptr;
        }
        // Elements of a set are const. The cast only turns the address into an opaque handle, and
        // nothing is written through it.
        return reinterpret_cast<jmethodID>(const_cast<std::string*>(&*found));
    }
    static jboolean JNICALL exceptionCheck(JNIEnv*) { return s_current->m_pending ? JNI_TRUE : JNI_FALSE; }
    static void JNICALL exceptionClear(JNIEnv*) { s_current->m_pending = false; }
    static void JNICALL deleteLocalRef(JNIEnv*, jobject) { --s_current->m_liveClassRefs; }
    static jstring JNICALL newString(JNIEnv*, const jchar* chars, jsize length)
    {
        FakeVm* self = s_current;
        if (self->failNewString) {
            self->m_pending = true; // OutOfMemoryError
            return nullptr;
        }
        // jchar and char16_t are both 16 bits wide. The text is taken by length and not up to a
        // terminator, so a NUL inside it survives.
        self->lastString.assign(reinterpret_cast<const char16_t*>(chars), size_t(length));
        return reinterpret_cast<jstring>(&self->lastString);
    }

    JNIInvokeInterface_ m_invoke {};
    JNINativeInterface_ m_native {};
    // Guards the attached threads and the recorded calls. It is mutable because calls() is const
    // and still has to lock.
    mutable std::mutex m_mutex;
    std::set<std::thread::id> m_attached;
    std::vector<std::string> m_calls;
    bool m_pending = false;
    int m_liveClassRefs = 0;
};
FakeVm* FakeVm::s_current = nullptr;

struct JniSupportTest : testing::Test {
    // The FakeVm is a local of the test body and is gone by now, so JniSupport must not keep its
    // address into the next test.
    void TearDown() override { JniSupport::setJavaVM(nullptr); }
};

TEST_F(JniSupportTest, WithoutAVmEveryCallIsANoOp)
{
    JniSupport::setJavaVM(nullptr);
    EXPECT_EQ(JniSupport::getJavaVM(), nullptr);
    EXPECT_EQ(JniSupport::getEnv(), nullptr);

    JniMethod info;
    info.env = reinterpret_cast<JNIEnv*>(&info); // stale values must not survive a failed lookup
    info.methodID = reinterpret_cast<jmethodID>(&info);
    testfix::LogCapture log;
    EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, "com/pocket/DDJni", "showMoreApp", "()V"));
    EXPECT_EQ(info.env, nullptr);
    EXPECT_EQ(info.classID, nullptr);
    EXPECT_EQ(info.methodID, nullptr);
    EXPECT_EQ(JniSupport::newJString(nullptr, "text"), nullptr);
    EXPECT_TRUE(log.lines().empty()) << "no VM is normal on the desktop: " << log.joined();
}

TEST_F(JniSupportTest, FindsAStaticMethod)
{
    FakeVm fake;
    JniSupport::setJavaVM(&fake.vm);
    EXPECT_EQ(JniSupport::getJavaVM(), &fake.vm);
    EXPECT_EQ(JniSupport::getEnv(), &fake.env);

    // Both spellings must work. The recorded calls below show that the dotted name reaches
    // FindClass with slashes.
    for (const char* name : {"com/pocket/DDJni", "com.pocket.DDJni"}) {
        JniMethod info;
        // ASSERT and not EXPECT, because the lines below call through info.env, which is null
        // after a failed lookup.
        ASSERT_TRUE(JniSupport::getStaticMethodInfo(info, name, "saveToAlbumWithFile", "(Ljava/lang/String;)V"))
            << name;
        EXPECT_EQ(info.env, &fake.env);
        EXPECT_NE(info.classID, nullptr);
        EXPECT_NE(info.methodID, nullptr);
        EXPECT_EQ(fake.liveClassRefs(), 1) << "the caller owns the class reference";
        // Released in each pass; otherwise the second pass would count 2 references instead of 1.
        info.env->DeleteLocalRef(info.classID);
    }
    // Two FindClass lines mean the class is looked up again for each request. There is no
    // AttachCurrentThread, since the constructor registered this thread as attached.
    EXPECT_EQ(fake.calls(), (std::vector<std::string> {"FindClass com/pocket/DDJni", "FindClass com/pocket/DDJni"}));
}

TEST_F(JniSupportTest, FailedLookupsLeaveNoExceptionAndNoReference)
{
    FakeVm fake;
    JniSupport::setJavaVM(&fake.vm);
    // An unknown class, an unknown method, a known method with the wrong signature, and then a
    // null for each argument in turn.
    struct Case {
        const char *className, *method, *signature;
    } cases[] = {
        {"com/pocket/Missing", "showMoreApp", "()V"},
        {"com/pocket/DDJni", "showExitConfirmDlg", "()V"},
        {"com/pocket/DDJni", "showMoreApp", "(I)V"},
        {nullptr, "showMoreApp", "()V"},
        {"com/pocket/DDJni", nullptr, "()V"},
        {"com/pocket/DDJni", "showMoreApp", nullptr},
    };
    testfix::LogCapture log;
    for (const Case& c : cases) {
        // Nulls are replaced by a text first, because building a std::string from a null pointer
        // is undefined.
        std::string name = std::string(c.className ? c.className : "(null)") + "." + (c.method ? c.method : "(null)")
            + (c.signature ? c.signature : "(null)");
        JniMethod info;
        EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, c.className, c.method, c.signature)) << name;
        EXPECT_FALSE(fake.pendingException()) << name;
        // In the second and third cases the class is found before the method lookup fails, so the
        // count rises to 1 and has to be brought back to 0.
        EXPECT_EQ(fake.liveClassRefs(), 0) << name;
        EXPECT_EQ(info.classID, nullptr) << name;
        EXPECT_EQ(info.methodID, nullptr) << name;
    }
    // Six failed lookups, but exactly three log lines in total.
    EXPECT_EQ(log.lines().size(), 3u) << log.joined();
}

TEST_F(JniSupportTest, AttachesANewThreadOnceAndDetachesItWhenItEnds)
{
    FakeVm fake;
    JniSupport::setJavaVM(&fake.vm);
    // The second getEnv must find the thread attached by the first, which is why a single attach
    // is expected below.
    std::thread worker([&] {
        EXPECT_EQ(JniSupport::getEnv(), &fake.env);
        EXPECT_EQ(JniSupport::getEnv(), &fake.env);
    });
    // The detach happens as the thread ends, so the list of calls is complete only after the join.
    worker.join();
    EXPECT_EQ(fake.calls(), (std::vector<std::string> {"AttachCurrentThread", "DetachCurrentThread"}));

    // A thread that was attached already (the caller's) is neither attached nor detached by us.
    EXPECT_EQ(JniSupport::getEnv(), &fake.env);
    EXPECT_EQ(fake.calls().size(), 2u);

    // Set while no worker is running; the new thread is started afterwards and therefore sees it.
    fake.failAttach = true;
    testfix::LogCapture log;
    std::thread refused([&] {
        EXPECT_EQ(JniSupport::getEnv(), nullptr);
        JniMethod info;
        EXPECT_FALSE(JniSupport::getStaticMethodInfo(info, "com/pocket/DDJni", "showMoreApp", "()V"));
    });
    refused.join();
    EXPECT_EQ(fake.calls().back(), "AttachCurrentThread") << "nothing to detach after a refused attach";
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(JniSupportTest, JavaStringsAreMadeFromRealUtf8)
{
    // U+1F600 needs two UTF-16 units, D83D DE00. Broken input gives one U+FFFD for each part that
    // cannot belong to a character: E2 82 is a valid start cut short and gives one, while in ED A0
    // 80 the second byte may not follow ED, so each of the three bytes gives its own. The ASCII
    // letter after a cut sequence is kept.
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"ascii", "/data/0.png", u"/data/0.png"},
        {"empty", "", u""},
        {"two bytes", "\xC3\xBC", u"\u00FC"},
        {"three bytes", "\xE2\x82\xAC", u"\u20AC"},
        {"outside the basic plane", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "ok\xE2\x82", u"ok\uFFFD"},
        {"cut short before ascii", "\xE2\x82x", u"\uFFFDx"},
        {"stray continuation", "\x80z", u"\uFFFDz"},
    };
    // The env is passed to newJString directly, so no VM has to be set for this test.
    FakeVm fake;
    for (const Case& c : cases) {
        EXPECT_EQ(JniSupport::utf8ToUtf16(c.utf8), c.utf16) << c.name;
        // Overwritten before each call, so the empty case proves that NewString really was called
        // with no characters and did not just find an empty string.
        fake.lastString = u"untouched";
        EXPECT_NE(JniSupport::newJString(&fake.env, c.utf8), nullptr) << c.name;
        EXPECT_EQ(fake.lastString, c.utf16) << c.name;
    }

    // Set after the loop, since from here on each NewString returns null and leaves an exception
    // pending.
    fake.failNewString = true;
    testfix::LogCapture log;
    EXPECT_EQ(JniSupport::newJString(&fake.env, "x"), nullptr);
    EXPECT_FALSE(fake.pendingException()) << "the out-of-memory error is cleared";
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
