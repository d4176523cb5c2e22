// Who keeps the studio's host alive: a host that is a counted object (a layer of the scene under
// the studio) lives as long as the studio does, so leaving reaches it whatever became of its scene.
#include "tests/game/draw/StudioSceneFixture.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace {

// A host layer that says when it dies; it lends no picture.
class CountedHost : public engine::Layer, public RecordingHost {
public:
    explicit CountedHost(bool* gone) : m_gone(gone) {}

    ~CountedHost() override { *m_gone = true; }

private:
    bool* m_gone;
};

class StudioSceneHostTest : public StudioSceneFixture {};

TEST_F(StudioSceneHostTest, ACountedHostLivesUntilTheStudioIsGone)
{
    stage();
    bool hostGone = false;
    // Nothing but the studio holds the host: its own scene went away while the studio was open.
    CountedHost* host = engine::make<CountedHost>(&hostGone);
    runner()->pushScene(clinic::studio::StudioScene::scene(host));
    step(3);
    ASSERT_NE(studio(), nullptr);
    EXPECT_FALSE(hostGone) << "the studio holds its host as a raw pointer";

    pressBack();
    EXPECT_FALSE(hostGone);
    EXPECT_EQ(host->finishes, 1);
    EXPECT_NE(host->doodle, nullptr);
    step(2);
    EXPECT_EQ(studio(), nullptr);
    EXPECT_TRUE(hostGone) << "the studio kept its host after it closed";
}

} // namespace
