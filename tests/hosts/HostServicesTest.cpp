// The hosts' platform side: calls are recorded in order, album answers reach the game's entry
// only at the next pump (never inside the game's own call), and --album decides the answer.
#include "hosts/headless/HeadlessServices.h"

#include <gtest/gtest.h>

#include <thread>

using namespace clinic;

using namespace pocketclinic::host;

namespace {

// The services take a plain function pointer, which can carry no state, so the answers land in a
// global. A test that reads it must clear it first, or it sees the answers of the test before.
std::vector<int> g_answers;
void recordAnswer(int saved)
{
    g_answers.push_back(saved);
}

// One string per call in the order recorded, with the argument after a space only if there is one,
// so a call without an argument compares as its bare name.
std::vector<std::string> methods(const HostServices& services)
{
    std::vector<std::string> out;
    for (const auto& call : services.calls()) out.push_back(call.method + (call.argument.empty() ? "" : " " + call.argument));
    return out;
}

TEST(HostServices, RecordsCallsAndInstallsItselfWhileAlive)
{
    // Holds only if no earlier test in this process left its services installed.
    ASSERT_EQ(PlatformServices::installed(), nullptr);
    {
        HeadlessServices services(&recordAnswer, AlbumAnswer::Silent);
        EXPECT_EQ(PlatformServices::installed(), &services);
        PlatformServices* p = PlatformServices::installed();
        p->showExitConfirmDlg();
        p->showMoreApp();
        p->showLoadingIndicator();
        p->hideLoadingIndicator();
        p->saveToAlbumWithFile("/data/0.png");
        p->shareByEmailWithFile("/data/screen.png");
        EXPECT_EQ(methods(services),
                  (std::vector<std::string>{"showExitConfirmDlg", "showMoreApp", "showLoadingIndicator",
                                            "hideLoadingIndicator", "saveToAlbumWithFile /data/0.png",
                                            "shareByEmailWithFile /data/screen.png"}));
    }
    EXPECT_EQ(PlatformServices::installed(), nullptr);
}

TEST(HostServices, AlbumAnswersComeAtTheNextPumpAsTheOptionSays)
{
    // Each row saves two pictures, so an answer appears twice in the expected list, and Silent
    // expects an empty one.
    const struct {
        AlbumAnswer answer;
        std::vector<int> expected;
    } cases[] = {
        {AlbumAnswer::Confirm, {1, 1}},
        {AlbumAnswer::Fail, {0, 0}},
        {AlbumAnswer::Silent, {}},
    };
    for (const auto& c : cases) {
        g_answers.clear();
        HeadlessServices services(&recordAnswer, c.answer);
        services.saveToAlbumWithFile("/data/0.png");
        services.saveToAlbumWithFile("/data/1.png");
        EXPECT_TRUE(g_answers.empty()) << "answered inside the game's call";
        services.pump();
        EXPECT_EQ(g_answers, c.expected) << int(c.answer);
        // The second pump has nothing new to deliver: the list must stay as it was after the
        // first.
        services.pump();
        EXPECT_EQ(g_answers, c.expected) << "an answer was delivered twice";
    }
}

// An answer queued from another thread (as a platform's album may give it) arrives at the next pump.
class ThreadedAlbum : public HostServices {
public:
    ThreadedAlbum() : HostServices(&recordAnswer) {}
    // Destroying a std::thread that is still joinable ends the process, and the worker uses this
    // object, so it is joined here unless join() has already done so.
    ~ThreadedAlbum() override
    {
        if (m_worker.joinable()) m_worker.join();
    }
    void join() { m_worker.join(); }

protected:
    void onSaveToAlbum(const std::string&) override
    {
        // Assigning over a joinable thread also ends the process, so a test must call join()
        // before it saves a second time.
        m_worker = std::thread([this] { answerAlbum(true); });
    }

private:
    std::thread m_worker;
};

TEST(HostServices, AnswersFromAnotherThreadArriveOnThePumpingThread)
{
    g_answers.clear();
    ThreadedAlbum services;
    services.saveToAlbumWithFile("/data/0.png");
    // After the join the answer has certainly been queued, so the empty list below shows that it
    // waits for pump() and not that the worker was slow. It also means no other thread touches
    // g_answers.
    services.join();
    EXPECT_TRUE(g_answers.empty());
    services.pump();
    EXPECT_EQ(g_answers, std::vector<int>{1});
}

} // namespace
