// The Android host's services against a scripted JNI: the DDJni lookup (through the JNI support's
// one lookup path), each game call reaching its Java method, the language asked of the Java side,
// and the library load installing the services.
#include "game/app/LoadingIndicator.h"
#include "game/app/MoreApps.h"
#include "game/app/PictureSharing.h"
#include "game/app/PlatformServices.h"
#include "hosts/android/jni/JavaServices.h"
#include "hosts/android/jni/JniSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

using namespace android_host;
using clinic::LoadingIndicator;
using clinic::MoreApps;
using clinic::PictureSharing;
using clinic::PlatformServices;
using clinic::askExitQuestion;

namespace {

// A JavaVM and JNIEnv whose few functions the bridge uses log what they were asked and answer as
// the scenario says. Everything else in the tables stays null: a call to it would crash the test.
struct ScriptedJava {
    // Anything but JNI_OK is returned as it stands, and the fake then leaves the caller's env
    // pointer unwritten.
    jint getEnvAnswer = JNI_OK; // JNI_EDETACHED: the thread is not attached
    bool attachFails = false;
    bool hasClass = true;
    bool hasMethod = true;
    // Applies to the void and the object call alike: the call is logged first, then an exception
    // is left pending.
    bool methodThrows = false;
    const char* returnedText = nullptr; // what a String method returns (null: a null reference)

    // Calls in the order they arrive. ExceptionCheck and ExceptionOccurred add no line, so the
    // bridge may poll for exceptions without changing an expected list.
    std::vector<std::string> log;
    // Raised by a failed class or method lookup or by a throwing method, and lowered only through
    // ExceptionClear, so a true value at the end of a test means the bridge left an exception
    // behind.
    bool exceptionPending = false;

    // The constructor stores the addresses of these tables in vm and env, so a copied or moved
    // object would still point at the tables of the first one.
    JNIInvokeInterface_ vmTable{};
    JNINativeInterface_ envTable{};
    JavaVM vm{};
    JNIEnv env{};
    // Stand-ins for the references the bridge gets back.
    int classObject = 0, stringObject = 0, methodObject = 0;
    // Text of the last NewString. The jstring handle is just the address of stringObject and
    // carries no text, so the fake looks the text up here.
    std::string stringValue;

    // The table entries are plain function pointers, so their lambdas cannot capture anything and
    // reach the scenario through this pointer. That allows one live instance at a time.
    static ScriptedJava* current;

    ScriptedJava()
    {
        current = this;
        // The requested version goes into the log, so a bridge asking for another JNI version
        // fails the comparison.
        vmTable.GetEnv = [](JavaVM*, void** penv, jint version) -> jint {
            current->log.push_back("GetEnv " + std::to_string(version));
            if (current->getEnvAnswer != JNI_OK) return current->getEnvAnswer;
            *penv = &current->env;
            return JNI_OK;
        };
        vmTable.AttachCurrentThread = [](JavaVM*, void** penv, void*) -> jint {
            current->log.push_back("AttachCurrentThread");
            if (current->attachFails) return JNI_ERR;
            *penv = &current->env;
            return JNI_OK;
        };
        // Like a real VM, a failed lookup returns null and also leaves an exception pending, which
        // the bridge has to clear.
        envTable.FindClass = [](JNIEnv*, const char* name) -> jclass {
            current->log.push_back(std::string("FindClass ") + name);
            if (current->hasClass) return reinterpret_cast<jclass>(&current->classObject);
            current->exceptionPending = true;
            return nullptr;
        };
        // The signature is logged with the name, because JNI picks an overload by both; a wrong
        // signature shows up in the log.
        envTable.GetStaticMethodID = [](JNIEnv*, jclass, const char* name, const char* sig) -> jmethodID {
            current->log.push_back(std::string("GetStaticMethodID ") + name + " " + sig);
            if (current->hasMethod) return reinterpret_cast<jmethodID>(&current->methodObject);
            current->exceptionPending = true;
            return nullptr;
        };
        // The C++ wrapper CallStaticVoidMethod in jni.h packs its variable arguments and forwards
        // them to this V entry, so this is the one to fill in.
        envTable.CallStaticVoidMethodV = [](JNIEnv*, jclass, jmethodID, va_list args) {
            std::string line = "CallStaticVoidMethod";
            // The fake cannot see the method's signature here, so it judges by the last log line.
            // After "NewString" it reads one jstring; after "GetStaticMethodID showMoreApp ()V" it
            // must read nothing, since va_arg on an argument that was not passed is undefined.
            if (current->log.back().find("String") != std::string::npos) {
                jstring argument = va_arg(args, jstring);
                // Matching the handle proves that the bridge passed on the string it had just made
                // and not some other reference.
                line += argument == reinterpret_cast<jstring>(&current->stringObject) ? " " + current->stringValue
                                                                                      : " <unknown>";
            }
            current->log.push_back(line);
            if (current->methodThrows) current->exceptionPending = true;
        };
        envTable.CallStaticObjectMethodV = [](JNIEnv*, jclass, jmethodID, va_list) -> jobject {
            current->log.push_back("CallStaticObjectMethod");
            // JNI gives no usable result when the method throws, so null is returned even if
            // returnedText is set.
            if (current->methodThrows) {
                current->exceptionPending = true;
                return nullptr;
            }
            return current->returnedText ? reinterpret_cast<jobject>(&current->stringObject) : nullptr;
        };
        // Hands out the scenario's own text without a copy, so the matching release has nothing to
        // free and is merely logged.
        envTable.GetStringUTFChars = [](JNIEnv*, jstring, jboolean*) -> const char* {
            current->log.push_back("GetStringUTFChars");
            return current->returnedText;
        };
        envTable.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {
            current->log.push_back("ReleaseStringUTFChars");
        };
        envTable.NewString = [](JNIEnv*, const jchar* chars, jsize length) -> jstring {
            current->log.push_back("NewString");
            current->stringValue.clear();
            // Keeps the low byte of each UTF-16 unit, which is enough for the ASCII paths these
            // tests send.
            for (jsize i = 0; i < length; ++i) current->stringValue += static_cast<char>(chars[i]);
            return reinterpret_cast<jstring>(&current->stringObject);
        };
        envTable.DeleteLocalRef = [](JNIEnv*, jobject object) {
            // References are told apart by address, so the log shows which one was released and in
            // what order.
            const char* what = object == reinterpret_cast<jobject>(&current->classObject)    ? "class"
                               : object == reinterpret_cast<jobject>(&current->stringObject) ? "string"
                                                                                              : "unknown";
            current->log.push_back(std::string("DeleteLocalRef ") + what);
        };
        envTable.ExceptionCheck = [](JNIEnv*) -> jboolean { return current->exceptionPending ? JNI_TRUE : JNI_FALSE; };
        envTable.ExceptionOccurred = [](JNIEnv*) -> jthrowable {
            // The class handle doubles as the throwable, so a bridge that released the throwable
            // would log "DeleteLocalRef class" once more and fail the exact comparisons.
            return current->exceptionPending ? reinterpret_cast<jthrowable>(&current->classObject) : nullptr;
        };
        envTable.ExceptionClear = [](JNIEnv*) {
            current->log.push_back("ExceptionClear");
            current->exceptionPending = false;
        };
        vm.functions = &vmTable;
        env.functions = &envTable;
    }
    // In the looped tests this runs at the end of each pass, before the next scenario is built and
    // takes the pointer over.
    ~ScriptedJava() { current = nullptr; }
};

ScriptedJava* ScriptedJava::current = nullptr;

// Every test leaves a process without Java and without platform services.
class JavaServicesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The VM and the services are process-wide pointers to locals of the test body. Those
        // locals are already destroyed when this runs, so the pointers are dropped here before the
        // next test can follow them.
        JniSupport::setJavaVM(nullptr);
        PlatformServices::install(nullptr);
    }
};

std::string versionLine()
{
    // JNI_VERSION_1_4 is 0x00010004, so the line reads "GetEnv 65540".
    return "GetEnv " + std::to_string(JNI_VERSION_1_4);
}

} // namespace

TEST_F(JavaServicesTest, LookupFollowsTheJavaSideAndLeavesNoExceptionPending)
{
    const std::string lookedUp = "GetStaticMethodID showExitConfirmDlg ()V";
    const std::string findClass = std::string("FindClass ") + JavaBridge::kBridgeClass;
    struct Case {
        const char* name;
        std::function<void(ScriptedJava&)> script;
        std::vector<std::string> expected;
    };
    // Each expected list ends where the lookup has to stop. A missing class gives no reference, so
    // there is no DeleteLocalRef; a missing method comes after the class was found, so the class
    // reference still has to be released.
    const Case cases[] = {
        {"thread without a JNI environment of this version", [](ScriptedJava& j) { j.getEnvAnswer = JNI_EVERSION; },
         {versionLine()}},
        {"detached thread that cannot be attached",
         [](ScriptedJava& j) {
             // Only JNI_EDETACHED leads to an attach attempt. With JNI_EVERSION, in the case
             // above, the bridge gives up right after GetEnv.
             j.getEnvAnswer = JNI_EDETACHED;
             j.attachFails = true;
         },
         {versionLine(), "AttachCurrentThread"}},
        {"class missing", [](ScriptedJava& j) { j.hasClass = false; }, {versionLine(), findClass, "ExceptionClear"}},
        {"method missing", [](ScriptedJava& j) { j.hasMethod = false; },
         {versionLine(), findClass, lookedUp, "ExceptionClear", "DeleteLocalRef class"}},
        {"method found", [](ScriptedJava&) {},
         {versionLine(), findClass, lookedUp, "CallStaticVoidMethod", "DeleteLocalRef class"}},
        {"method throws", [](ScriptedJava& j) { j.methodThrows = true; },
         {versionLine(), findClass, lookedUp, "CallStaticVoidMethod", "ExceptionClear", "DeleteLocalRef class"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scenario for each case gives an empty log and no exception left over from the case
        // before.
        ScriptedJava java;
        c.script(java);
        JniSupport::setJavaVM(&java.vm);
        // Called directly on a temporary, without installing it, so this test covers the bridge
        // alone and not the route through PlatformServices.
        JavaServices().showExitConfirmDlg();
        // The whole log is compared, so an extra, missing or reordered JNI call fails as well.
        EXPECT_EQ(c.expected, java.log);
        EXPECT_FALSE(java.exceptionPending);
    }
}

TEST_F(JavaServicesTest, EachWrapperCallsItsJavaMethodWithItsArgument)
{
    struct Case {
        const char* method;
        std::function<void()> call;
        std::vector<std::string> expectedTail; // after GetEnv and FindClass
    };
    // The calls go in through the game's own functions, which reach Java through the installed
    // services. For the two file calls the string reference has to be released before the class
    // reference.
    const Case cases[] = {
        {"showExitConfirmDlg", [] { askExitQuestion(); },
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
        JniSupport::setJavaVM(&java.vm);
        JavaServices services;
        // The services object lives for one pass only, so each pass installs its own before it
        // makes a game call.
        PlatformServices::install(&services);
        c.call();
        // The two lines common to these cases come first: showMoreApp then expects 2 + 3 = 5
        // lines, saveToAlbumWithFile 2 + 5 = 7.
        std::vector<std::string> expected = {versionLine(), std::string("FindClass ") + JavaBridge::kBridgeClass};
        expected.insert(expected.end(), c.expectedTail.begin(), c.expectedTail.end());
        EXPECT_EQ(expected, java.log);
        EXPECT_FALSE(java.exceptionPending);
    }
}

TEST_F(JavaServicesTest, LibraryLoadHandsOverTheVmAndInstallsTheJavaServices)
{
    ScriptedJava java;
    // The VM takes the returned number as the JNI version the library needs, and it is the same
    // version the bridge later passes to GetEnv.
    EXPECT_EQ(JNI_VERSION_1_4, onLibraryLoad(&java.vm));
    EXPECT_EQ(&java.vm, JniSupport::getJavaVM());
    EXPECT_TRUE(java.log.empty()); // nothing is called at load time
    // From now on the game's calls go to the Java side.
    MoreApps::showMoreApp();
    // One matching line is enough to prove the route; the exact sequence is checked by the wrapper
    // test above.
    EXPECT_NE(std::find(java.log.begin(), java.log.end(), "GetStaticMethodID showMoreApp ()V"), java.log.end());
}


TEST_F(JavaServicesTest, TheLanguageIsTheJavaSidesAnswerAndEnglishWithoutOne)
{
    const std::string lookedUp = "GetStaticMethodID currentLanguage ()Ljava/lang/String;";
    const std::string findClass = std::string("FindClass ") + JavaBridge::kBridgeClass;
    struct Case {
        const char* name;
        std::function<void(ScriptedJava&)> script;
        int expected;
        std::vector<std::string> expectedLog;
    };
    // The integers are the game's language numbers: 0 for English, 5 for German. The characters
    // must be released before the string reference they came from, and a null answer must skip
    // both steps because there is no string to read.
    const Case cases[] = {
        {"a Japanese device reads as English", [](ScriptedJava& j) { j.returnedText = "ja-JP"; }, 0,
         {versionLine(), findClass, lookedUp, "CallStaticObjectMethod", "GetStringUTFChars", "ReleaseStringUTFChars",
          "DeleteLocalRef string", "DeleteLocalRef class"}},
        {"a German device", [](ScriptedJava& j) { j.returnedText = "de"; }, 5,
         {versionLine(), findClass, lookedUp, "CallStaticObjectMethod", "GetStringUTFChars", "ReleaseStringUTFChars",
          "DeleteLocalRef string", "DeleteLocalRef class"}},
        {"a null answer", [](ScriptedJava& j) { j.returnedText = nullptr; }, 0,
         {versionLine(), findClass, lookedUp, "CallStaticObjectMethod", "DeleteLocalRef class"}},
        {"the method throws",
         [](ScriptedJava& j) {
             // The text is set although the fake never gets to return it: a throwing method yields
             // null, and the log must show no attempt to read characters.
             j.returnedText = "ja";
             j.methodThrows = true;
         },
         0, {versionLine(), findClass, lookedUp, "CallStaticObjectMethod", "ExceptionClear", "DeleteLocalRef class"}},
        {"an older Java side without the method",
         [](ScriptedJava& j) {
             j.returnedText = "ja";
             j.hasMethod = false;
         },
         0, {versionLine(), findClass, lookedUp, "ExceptionClear", "DeleteLocalRef class"}},
        {"no DDJni at all", [](ScriptedJava& j) { j.hasClass = false; }, 0, {versionLine(), findClass, "ExceptionClear"}},
    };
    // One services object serves all the cases while the VM changes under it. Each log still
    // starts with GetEnv and FindClass, so nothing may be cached from an earlier call.
    JavaServices services;
    PlatformServices::install(&services);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedJava java;
        c.script(java);
        JniSupport::setJavaVM(&java.vm);
        EXPECT_EQ(PlatformServices::currentLanguage(), c.expected);
        EXPECT_EQ(c.expectedLog, java.log);
        EXPECT_FALSE(java.exceptionPending);
    }
    // The last scenario has been destroyed, yet JniSupport still holds the address of its vm. It
    // must be cleared before the next call, which also sets up the case without a VM.
    JniSupport::setJavaVM(nullptr);
    EXPECT_EQ(PlatformServices::currentLanguage(), 0) << "without a Java VM";
}
