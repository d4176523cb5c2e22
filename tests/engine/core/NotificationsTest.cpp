// Notifications: names, object filters, and observers that change the list while being notified.
#include "engine/core/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Notifications;
using engine::Ref;
using Log = std::vector<std::string>;

// Exercises the notification centre by registering observers that write to a shared log, posting,
// and comparing the whole log. Each entry holds the observer's name and whether an object came
// with the post, so one comparison proves who was called, how often and in what order. The centre
// is a single instance, so the fixture resets it around every test.
struct Thing : Ref {};

class Observer : public Ref {
public:
    Observer(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    void notified(Ref* object)
    {
        m_log->push_back(m_name + (object ? ":object" : ":null"));
        // Runs after the log entry is made, so an observer that removes itself here still shows up
        // for this post.
        if (onNotified) onNotified();
    }
    std::function<void()> onNotified;

private:
    std::string m_name;
    Log* m_log;
};

class NotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { Notifications::resetForTests(); }
    void TearDown() override { Notifications::resetForTests(); }
    Notifications* center() { return Notifications::instance(); }
    void observe(Observer& o, const char* name, Ref* filter = nullptr)
    {
        // The callback refers to the observer without owning it, so nothing may be posted once a
        // test's local observers are gone.
        center()->addObserver(&o, name, [&o](Ref* object) { o.notified(object); }, filter);
    }
    Log log;
};

TEST_F(NotificationsTest, DeliversByNameAndObjectFilter)
{
    Thing mine, other;
    Observer any("any", &log), filtered("filtered", &log), elsewhere("elsewhere", &log);
    observe(any, "event_come_to_foreground");
    observe(any, "event_come_to_foreground"); // twice: still once
    observe(filtered, "event_come_to_foreground", &mine);
    observe(elsewhere, "something_else");

    center()->postNotification("event_come_to_foreground");
    center()->postNotification("event_come_to_foreground", &other);
    center()->postNotification("event_come_to_foreground", &mine);
    // A filter matches only its own object: the null post and the one with other both pass
    // "filtered" by.
    EXPECT_EQ(log, (Log{"any:null", "any:object", "any:object", "filtered:object"}));
}

TEST_F(NotificationsTest, ObserversMayRemoveThemselvesAndOthersWhileNotified)
{
    Observer a("a", &log), b("b", &log), c("c", &log);
    observe(a, "n");
    observe(b, "n");
    observe(c, "n");
    a.onNotified = [&] { center()->removeObserver(&a, "n"); };
    b.onNotified = [&] { EXPECT_EQ(center()->removeAllObservers(&c), 1); };
    center()->postNotification("n");
    b.onNotified = nullptr;
    center()->postNotification("n");
    // In the first post b removes c before its turn, so c never logs; a removed itself, leaving b
    // alone for the second.
    EXPECT_EQ(log, (Log{"a:null", "b:null", "b:null"}));
}

TEST_F(NotificationsTest, RemoveAllObserversForgetsEveryNameOfTheTarget)
{
    Observer a("a", &log);
    observe(a, "one");
    observe(a, "two");
    EXPECT_EQ(center()->removeAllObservers(&a), 2);
    center()->postNotification("one");
    center()->postNotification("two");
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(center()->isObserving(&a, "one"));
}

} // namespace
