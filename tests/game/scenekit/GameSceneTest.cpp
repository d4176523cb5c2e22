// The scene base: the construction convention (background, layer, content layers as siblings with
// their z-orders, references handed over), the texture clean-up, and the Back and Menu keys.
#include "game/fixtures/SceneFixture.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/GameScene.h"

using namespace clinic::kit;

namespace {

// A scene layer with three content layers bound for z-orders 3, 1 and 2.
class ProbeSceneLayer : public GameScene {
public:
    bool init() override
    {
        if (!GameScene::init()) return false;
        for (int z : {3, 1, 2}) made.push_back(createContentLayer(z));
        return !failInit;
    }
    std::vector<engine::Layer*> made;
    static inline bool failInit = false;
};

} // namespace

class GameSceneTest : public SceneFixture {};

TEST_F(GameSceneTest, SceneHoldsBackgroundLayerAndContentLayersAsSiblings)
{
    engine::Scene* scene = GameScene::buildScene<ProbeSceneLayer>("xuan_bg.png");
    ASSERT_NE(nullptr, scene);
    const auto& children = scene->getChildren();
    ASSERT_EQ(5u, children.size());
    EXPECT_NE(nullptr, dynamic_cast<BackgroundLayer*>(children[0]));
    auto* layer = dynamic_cast<ProbeSceneLayer*>(children[1]);
    ASSERT_NE(nullptr, layer);
    // Content layers in z-order, each a child of the scene, not of the layer.
    EXPECT_EQ(layer->made[1], children[2]);
    EXPECT_EQ(layer->made[2], children[3]);
    EXPECT_EQ(layer->made[0], children[4]);
    EXPECT_EQ(0, children[0]->getZOrder());
    EXPECT_EQ(0, children[1]->getZOrder());
    EXPECT_EQ(1, children[2]->getZOrder());
    EXPECT_EQ(3, children[4]->getZOrder());
    EXPECT_EQ(0u, layer->getChildrenCount());

    // Once the frame pool is drained, the scene's child list is the only owner.
    scene->retain();
    engine::FramePool::current().drain();
    for (engine::Layer* content : layer->made) EXPECT_EQ(1u, content->getReferenceCount());
    // A second hand-over adds nothing.
    layer->addContentLayersToScene(scene);
    EXPECT_EQ(5u, scene->getChildrenCount());
    scene->release();
}

TEST_F(GameSceneTest, MissingBackgroundOrFailedLayerStillGivesAScene)
{
    hidePictures({"xuan_bg.png"});
    engine::Scene* scene = GameScene::buildScene<ProbeSceneLayer>("xuan_bg.png");
    ASSERT_NE(nullptr, scene);
    EXPECT_NE(nullptr, dynamic_cast<ProbeSceneLayer*>(scene->getChildren().front()));

    ProbeSceneLayer::failInit = true;
    engine::Scene* empty = GameScene::buildScene<ProbeSceneLayer>(nullptr);
    ProbeSceneLayer::failInit = false;
    ASSERT_NE(nullptr, empty);
    EXPECT_EQ(0u, empty->getChildrenCount());
}

TEST_F(GameSceneTest, PicturesNothingUsesAreFreedWhenTheNextSceneIsBuilt)
{
    engine::TextureCache* cache = engine::TextureCache::instance();
    ASSERT_NE(nullptr, cache->addImage("title.png"));
    engine::Sprite* kept = engine::make<engine::Sprite>("home1.png");
    kept->retain();
    engine::FramePool::current().drain(); // as at the end of the frame that loaded them
    GameScene::buildScene<ProbeSceneLayer>(nullptr);
    EXPECT_EQ(nullptr, cache->getTextureForKey("title.png"));
    EXPECT_NE(nullptr, cache->getTextureForKey("home1.png"));
    kept->release();
}

TEST_F(GameSceneTest, BackShowsTheExitDialogAndMenuDoesNothing)
{
    start(GameScene::buildScene<ProbeSceneLayer>(nullptr));
    pressMenu();
    EXPECT_TRUE(platformCalls().empty());
    pressBack();
    EXPECT_EQ(std::vector<std::string>{"showExitConfirmDlg"}, platformCalls());
}
