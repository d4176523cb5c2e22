// The native bridge: the DDJni lookup against a scripted JNI, the platform-services fallback, the
// silent no-op with neither, and the album's answer counted in the settings store.
#include "engine/platform/FilePaths.h"
#include "engine/platform/JniSupport.h"
#include "engine/platform/SettingsStore.h"
#include "game/app/AppEntry.h"
#include "game/app/JavaBridge.h"
#include "game/app/LoadingIndicator.h"
#include "game/app/PictureSharing.h"
#include "game/app/MoreApps.h"
#include "support/RecordingPlatformServices.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace clinic;

namespace {

// A JavaVM and JNIEnv whose few functions the bridge uses log what they were asked and answer as
// the scenario says. Everything else in the tables stays null: a call to it would crash the test.
struct ScriptedJava {
    // The switches describe the Java side and are set before the bridge is called. By default
    // everything succeeds, so a scenario changes only the step that should fail.
    bool getEnvFails = false;
    bool attachFails = false;
    bool hasClass = true;
    bool hasMethod = true;
    bool methodThrows = false;

    std::vector<std::string> log;
    // Follows JNI's rule that an exception stays pending until it is cleared: failing steps set
    // it, and only ExceptionClear resets it.
    bool exceptionPending = false;

    // Value-initialised, so each entry the constructor does not fill is null.
    JNIInvokeInterface_ vmTable{};
    JNINativeInterface_ envTable{};
    // The constructor points both of these at the tables in this same object, so the object must
    // stay where it is: a copy would still use the original's tables.
    JavaVM vm{};
    JNIEnv env{};
    // Stand-ins for the references the bridge gets back.
    int classObject = 0, stringObject = 0, methodObject = 0;
    std::string stringValue;

    // JNI entries are plain function pointers, so the lambdas cannot capture anything and find
    // their scenario here. It follows that only one object may exist at a time.
    static ScriptedJava* current;

    ScriptedJava()
    {
        current = this;
        vmTable.GetEnv = [](JavaVM*, void** penv, jint version) -> jint {
            // Logged before the answer is chosen, so a refused call shows in the log as well.
            current->log.push_back("GetEnv " + std::to_string(version));
            if (current->getEnvFails) return JNI_EDETACHED;
            *penv = &current->env;
            return JNI_OK;
        };
        vmTable.AttachCurrentThread = [](JavaVM*, void** penv, void*) -> jint {
            current->log.push_back("AttachCurrentThread");
            if (current->attachFails) return JNI_ERR;
            *penv = &current->env;
            return JNI_OK;
        };
        envTable.FindClass = [](JNIEnv*, const char* name) -> jclass {
            current->log.push_back(std::string("FindClass ") + name);
            // The address of a member serves as the reference. It is never followed, only compared
            // later to tell which reference is being freed.
            if (current->hasClass) return reinterpret_cast<jclass>(&current->classObject);
            // As in a real VM, a failed lookup returns null and also leaves an exception pending,
            // which the bridge has to clear.
            current->exceptionPending = true;
            return nullptr;
        };
        envTable.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
            current->log.push_back(std::string("GetStaticMethodID ") + name + " " + sig);
            if (current->hasMethod) return reinterpret_cast<jmethodID>(&current->methodObject);
            current->exceptionPending = true;
            return nullptr;
        };
        // The variadic CallStaticVoidMethod of the C++ JNIEnv forwards to this va_list form, which
        // is why this is the entry to fill.
        envTable.CallStaticVoidMethodV = [](JNIEnv*, jclass, jmethodID, va_list args) {
            std::string line = "CallStaticVoidMethod";
            // Nothing here tells whether an argument was passed, and reading one that was not is
            // undefined. The previous log line decides: after "NewString" there is a string to
            // read, while after a lookup with signature ()V there is none. So nothing may be
            // logged between creating the string and the call.
            if (current->log.back().find("String") != std::string::npos) {
                jstring argument = va_arg(args, jstring);
                // Only the reference that NewString handed out prints its text; another pointer
                // shows up as <unknown> and fails the comparison.
                line += argument == reinterpret_cast<jstring>(&current->stringObject) ? " " + current->stringValue
                                                                                      : " <unknown>";
            }
            current->log.push_back(line);
            if (current->methodThrows) current->exceptionPending = true;
        };
        envTable.NewString = [](JNIEnv*, const jchar* chars, jsize length) -> jstring {
            current->log.push_back("NewString");
            current->stringValue.clear();
            // Narrows each UTF-16 unit to a char, which is enough for the ASCII paths used here.
            for (jsize i = 0; i < length; ++i) current->stringValue += static_cast<char>(chars[i]);
            return reinterpret_cast<jstring>(&current->stringObject);
        };
        // Each release is logged by name, so a leaked, doubled or foreign reference changes the
        // log and fails the test.
        envTable.DeleteLocalRef = [](JNIEnv*, jobject object) {
            const char* what = object == reinterpret_cast<jobject>(&current->classObject)    ? "class"
                               : object == reinterpret_cast<jobject>(&current->stringObject) ? "string"
                                                                                              : "unknown";
            current->log.push_back(std::string("DeleteLocalRef ") + what);
        };
        // Neither of the two exception queries is logged, so the bridge may use either one without
        // changing the expected lists.
        envTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return current->exceptionPending ? JNI_TRUE : JNI_FALSE; };
        envTable.ExceptionOccurred = [](JNIEnv*) -> jthrowable {
            // The class object's address is used here only as something that is not null.
            return current->exceptionPending ? reinterpret_cast<jthrowable>(&current->classObject) : nullptr;
        };
        envTable.ExceptionClear = [](JNIEnv*) {
            current->log.push_back("ExceptionClear");
            current->exceptionPending = false;
        };
        vm.functions = &vmTable;
        env.functions = &envTable;
    }
    // Keeps the static from pointing at a dead object once a scenario ends.
    ~ScriptedJava() { current = nullptr; }
};

ScriptedJava* ScriptedJava::current = nullptr;

// Every test leaves the bridge as a process without Java and without platform services.
class BridgeTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The VM in these tests is a local that is gone by now. The bridge and the engine each
        // keep their own pointer to it, so both are cleared.
        JavaBridge::setJavaVM(nullptr);
        engine::JniSupport::setJavaVM(nullptr);
        PlatformServices::install(nullptr);
    }
};

std::string versionLine()
{
    return "GetEnv " + std::to_string(JNI_VERSION_1_4);
}

} // namespace

TEST_F(BridgeTest, LookupFollowsTheJavaSideAndLeavesNoExceptionPending)
{
    const std::string lookedUp = "GetStaticMethodID showExitConfirmDlg ()V";
    const std::string findClass = std::string("FindClass ") + JavaBridge::kBridgeClass;
    struct Case {
        const char* name;
        std::function<void(ScriptedJava&)> script;
        std::vector<std::string> expected;
    };
    // The rows walk down one sequence and stop it at a different step each time. Attaching follows
    // GetEnv even when that succeeds, while a failing GetEnv ends the lookup at once. From the
    // point where the class was found, each way out must free it, including the one where the
    // method is missing and the one where it throws.
    const Case cases[] = {
        {"thread without JNI environment", [](ScriptedJava& j) { j.getEnvFails = true; }, {versionLine()}},
        {"attach fails", [](ScriptedJava& j) { j.attachFails = true; }, {versionLine(), "AttachCurrentThread"}},
        {"class missing", [](ScriptedJava& j) { j.hasClass = false; },
         {versionLine(), "AttachCurrentThread", findClass, "ExceptionClear"}},
        {"method missing", [](ScriptedJava& j) { j.hasMethod = false; },
         {versionLine(), "AttachCurrentThread", findClass, lookedUp, "ExceptionClear", "DeleteLocalRef class"}},
        {"method found", [](ScriptedJava&) {},
         {versionLine(), "AttachCurrentThread", findClass, lookedUp, "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"method throws", [](ScriptedJava& j) { j.methodThrows = true; },
         {versionLine(), "AttachCurrentThread", findClass, lookedUp, "CallStaticVoidMethod", "ExceptionClear",
          "DeleteLocalRef class"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedJava java;
        c.script(java);
        // Replaces the pointer left by the previous row, whose VM no longer exists.
        JavaBridge::setJavaVM(&java.vm);
        // With a VM the Java side answers even when it lacks the method: platform services stay out.
        ScopedRecordingPlatform platform;
        showExitConfirmDlgJNI();
        // The whole log is compared, so a missing, extra or misplaced call fails the row.
        EXPECT_EQ(c.expected, java.log);
        EXPECT_FALSE(java.exceptionPending);
        EXPECT_TRUE(platform.services.calls.empty());
    }
}

TEST_F(BridgeTest, EachWrapperCallsItsJavaMethodWithItsArgument)
{
    struct Case {
        const char* method;
        std::function<void()> call;
        // The rows differ only from the method lookup on. Calls with a path create the Java string
        // after the lookup and free it before the class, and the text in the call line proves that
        // the path arrived unchanged.
        std::vector<std::string> expectedTail; // after GetEnv, AttachCurrentThread, FindClass
    };
    const Case cases[] = {
        {"showExitConfirmDlg", [] { showExitConfirmDlgJNI(); },
         {"GetStaticMethodID showExitConfirmDlg ()V", "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"showMoreApp", [] { MoreApps::showMoreApp(); },
         {"GetStaticMethodID showMoreApp ()V", "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"showLoadingIndicator", [] { LoadingIndicator::showLoadingIndicator(); },
         {"GetStaticMethodID showLoadingIndicator ()V", "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"hideLoadingIndicator", [] { LoadingIndicator::hideLoadingIndicator(); },
         {"GetStaticMethodID hideLoadingIndicator ()V", "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"saveToAlbumWithFile", [] { PictureSharing::saveToAlbumWithFile("/data/pictures/0.png"); },
         {"GetStaticMethodID saveToAlbumWithFile (Ljava/lang/String;)V", "NewString",
          "CallStaticVoidMethod /data/pictures/0.png", "DeleteLocalRef string", "DeleteLocalRef class"}},
        {"shareByEmailWithFile", [] { PictureSharing::shareByEmailWithFile("/data/pictures/screen.png"); },
         {"GetStaticMethodID shareByEmailWithFile (Ljava/lang/String;)V", "NewString",
          "CallStaticVoidMethod /data/pictures/screen.png", "DeleteLocalRef string", "DeleteLocalRef class"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        ScriptedJava java;
        JavaBridge::setJavaVM(&java.vm);
        c.call();
        std::vector<std::string> expected = {versionLine(), "AttachCurrentThread",
                                             std::string("FindClass ") + JavaBridge::kBridgeClass};
        expected.insert(expected.end(), c.expectedTail.begin(), c.expectedTail.end());
        // The steps common to all wrappers were put in front of the row's own, so this too
        // compares the complete log from the first call to the last release.
        EXPECT_EQ(expected, java.log);
        EXPECT_FALSE(java.exceptionPending);
    }
}

TEST_F(BridgeTest, WithoutJavaTheInstalledPlatformServicesAnswer)
{
    // Neither a VM nor platform services: every wrapper returns quietly.
    ASSERT_EQ(nullptr, JavaBridge::getJavaVM());
    // Relies on TearDown having cleared the services after each earlier test; if not, the calls
    // below would prove nothing.
    ASSERT_EQ(nullptr, PlatformServices::installed());
    // There is nothing to compare in this part: it passes if each call returns without a crash.
    showExitConfirmDlgJNI();
    MoreApps::showMoreApp();
    LoadingIndicator::showLoadingIndicator();
    LoadingIndicator::hideLoadingIndicator();
    PictureSharing::saveToAlbumWithFile("/tmp/0.png");
    PictureSharing::shareByEmailWithFile("/tmp/screen.png");

    {
        // Installed for this block only. Its end takes the recorder out again, which the checks
        // after the block depend on.
        ScopedRecordingPlatform platform;
        showExitConfirmDlgJNI();
        MoreApps::showMoreApp();
        LoadingIndicator::showLoadingIndicator();
        LoadingIndicator::hideLoadingIndicator();
        PictureSharing::saveToAlbumWithFile("/tmp/0.png");
        PictureSharing::shareByEmailWithFile("/tmp/screen.png");
        // One entry for each call, in order, with the path after the method name where there is
        // one.
        EXPECT_EQ((std::vector<std::string>{"showExitConfirmDlg", "showMoreApp", "showLoadingIndicator",
                                            "hideLoadingIndicator", "saveToAlbumWithFile /tmp/0.png",
                                            "shareByEmailWithFile /tmp/screen.png"}),
                  platform.services.calls);
    }
    // Uninstalled again: back to doing nothing.
    EXPECT_EQ(nullptr, PlatformServices::installed());
    MoreApps::showMoreApp();
}

TEST_F(BridgeTest, LibraryLoadHandsTheVmToEngineAndBridge)
{
    ScriptedJava java;
    // The return value tells the VM which JNI version the library needs, and it is the same
    // version the bridge later passes to GetEnv.
    EXPECT_EQ(JNI_VERSION_1_4, AppEntry::onLoad(&java.vm));
    EXPECT_EQ(&java.vm, engine::JniSupport::getJavaVM());
    EXPECT_EQ(&java.vm, JavaBridge::getJavaVM());
    EXPECT_TRUE(java.log.empty()); // nothing is called at load time
}

namespace {

// A fresh writable directory and an empty settings store for each test.
class PictureCounterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* base = std::getenv("POCKET_TEST_TMP");
        m_dir = std::filesystem::path(base ? base : "/tmp") /
                ("picture-counter-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a crashed run with the same process id may have left behind.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // The path is set before the store is reset, so that the store's next load looks in the
        // new, empty directory and not in the one before it.
        engine::FilePaths::getInstance()->setWritablePath(m_dir.string());
        engine::SettingsStore::getInstance()->reset();
    }
    void TearDown() override
    {
        // The store is emptied first, so that it does not carry this test's values over to the
        // next one.
        engine::SettingsStore::getInstance()->reset();
        engine::FilePaths::getInstance()->setWritablePath("");
        std::filesystem::remove_all(m_dir);
    }

    // The default of -1 tells a key that was never written from a stored 0.
    static int counter() { return engine::SettingsStore::getInstance()->getIntegerForKey(PictureSharing::kPictureCounterKey, -1); }

    // What a new process would read from disk.
    static int flushedCounter()
    {
        // Dropping the values held in memory forces the read to come from the file, so a count
        // that was never written out would be missed here.
        engine::SettingsStore::getInstance()->reset();
        return counter();
    }

    std::filesystem::path m_dir;
};

} // namespace

TEST_F(PictureCounterTest, FailedSaveLeavesTheCounterAndConfirmedOneCountsFromAnotherThread)
{
    AppEntry::pictureDidSave(0);
    EXPECT_EQ(-1, counter()) << "a failed save must not even create the key";

    // Java's answer may come on a thread of its own, so the count is made from one here. Joining
    // it before the read makes sure the count is finished.
    std::thread java([] { AppEntry::pictureDidSave(1); });
    java.join();
    EXPECT_EQ(1, flushedCounter());

    // Any non-zero answer is a confirmation.
    std::thread again([] { AppEntry::pictureDidSave(7); });
    again.join();
    // The answer 7 adds one and not seven: it only says that the picture was saved.
    EXPECT_EQ(2, flushedCounter());

    AppEntry::pictureDidSave(0);
    // A change of money goes through the same entry class and must leave the picture counter
    // alone.
    AppEntry::changeTotalMoney(3);
    EXPECT_EQ(2, flushedCounter());
}

// Whatever the store holds, the counter stays a picture number: below zero reads as 0, and at
// INT_MAX it stays there (it used to overflow to INT_MIN, naming a picture -2147483648.png).
TEST_F(PictureCounterTest, OutOfRangeCounterReadsIntoRangeAndSaturates)
{
    struct Case {
        int stored, read, afterSave;
    };
    // With -5 stored, the counter reads as 0 and the next save gives 1, not -4. INT_MAX - 1 can
    // still go up by one; INT_MAX stays where it is.
    const Case cases[] = {{-5, 0, 1}, {INT_MIN, 0, 1}, {INT_MAX - 1, INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored);
        engine::SettingsStore::getInstance()->setIntegerForKey(PictureSharing::kPictureCounterKey, c.stored);
        // Read before the save, because the save writes a corrected value over the one put in
        // above.
        EXPECT_EQ(c.read, PictureSharing::pictureCounter());
        PictureSharing::pictureDidSave(1);
        EXPECT_EQ(c.afterSave, flushedCounter());
    }
}

TEST_F(PictureCounterTest, AnswersRacingOnSeveralThreadsAreEachCounted)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 50; ++i) PictureSharing::pictureDidSave(1);
        });
    // All threads must have finished before the count is read.
    for (std::thread& thread : threads) thread.join();
    // Four threads with 50 saves each make 200. If two of them read the same old value before
    // writing, a count would be lost and the total would come out lower.
    EXPECT_EQ(200, flushedCounter());
}
