// What the player finds for a place: nodes in the order a player sees them, hidden subtrees left
// out, pictures matched by file, cache key and frame name, name and tag places, node points in
// world space, scene ids and class names as scripts write them.
#include "hosts/headless/NodeQuery.h"

#include "support/GLFixture.h"

#include "engine/core/SceneTransition.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace pocketclinic::host;

namespace ns {
class Inner : public engine::Node {};
// The name of Holder<ns::Inner> has a "::" inside the angle brackets too. Cutting at the last "::"
// would leave "Inner>", which is what the class name test guards against.
template <class T>
class Holder : public engine::Node {};
} // namespace ns

namespace {

class NodeQuery : public GLFixture {
protected:
    // A run-time picture of w × h pixels cached under `key`.
    engine::Texture* picture(const std::string& key, int w = 8, int h = 8)
    {
        engine::Image* image = engine::make<engine::Image>(w, h);
        // The key takes the place of a file name, so a script place such as "@p.png" can find the
        // picture without a file on disk.
        return engine::TextureCache::instance()->addImage(image, key);
    }
    engine::Sprite* sprite(const std::string& key, const char* name, int z, engine::Node* parent)
    {
        engine::Sprite* s = engine::make<engine::Sprite>(picture(key));
        // The test's own name for the node goes into the user data, which leaves setName() free
        // for the tests of "@name" places. Only the pointer is stored, so the text must outlive
        // the node; the callers pass string literals.
        s->setUserData(const_cast<char*>(name));
        parent->addChild(s, z);
        return s;
    }
    // Gives back the pointer stored by sprite(). For a node made in another way it is null, so
    // callers check the user data first.
    static const char* nameOf(engine::Node* node) { return static_cast<const char*>(node->getUserData()); }

    // Goes through the real script parser, so the tests use places as a script writes them:
    // "@p.png:2" is parsed as "tap @p.png:2". Text that does not parse gives a default Place, not
    // a failure of its own.
    static Place placeOf(const std::string& text)
    {
        std::optional<Script> script = parseScript("tap " + text, "q", nullptr);
        return script ? script->commands[0].place : Place{};
    }

    // The named node whose point of `place` is where findPlace says; test nodes sit apart.
    static engine::Node* nodeFound(engine::Node* root, const Place& place)
    {
        // findPlace gives a position and not a node, so the node is worked out backwards from the
        // point. Two named nodes with the same point could not be told apart, which is why the
        // tests move their sprites away from each other.
        std::optional<NodeLocation> at = findPlace(root, place);
        if (!at) return nullptr;
        for (engine::Node* n : nodesTopmostFirst(root)) {
            const engine::Size& size = n->getContentSize();
            // The same point of the node that the place asks for, taken as fractions of its
            // content size and turned into world space, to be compared with the answer.
            engine::Vec2 p = n->convertToWorldSpace(engine::Vec2(size.width * place.fx, size.height * place.fy));
            // Nodes without a name, such as the scene, are passed over even if their point
            // matches. The small tolerance absorbs float rounding.
            if (n->getUserData() && std::abs(p.x - at->x) < 1e-3f && std::abs(p.y - at->y) < 1e-3f) return n;
        }
        return nullptr;
    }

    // The name of what a place finds, or "none".
    static std::string found(engine::Node* root, const std::string& place)
    {
        // "none" covers both a place that finds nothing and one whose point belongs to no named
        // node.
        engine::Node* n = nodeFound(root, placeOf(place));
        return n ? nameOf(n) : "none";
    }
};

TEST_F(NodeQuery, TopmostFirstFollowsTheDrawingOrder)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    engine::Sprite* a = sprite("p.png", "a", 0, scene);
    engine::Sprite* b = sprite("q.png", "b", 1, scene);
    sprite("p.png", "c", -1, b)->setPosition(0, 30); // drawn before b, after a
    sprite("p.png", "d", 1, b)->setPosition(30, 30); // drawn after b
    sprite("p.png", "e", 0, a)->setPosition(30, 0);  // drawn after a, before c
    a->setPosition(10, 10);
    b->setPosition(100, 10);

    // The drawing order here is scene, a, e, c, b, d: a's subtree comes before b's because of the
    // lower z, and c at z -1 is drawn before its own parent. Read backwards that gives "dbcea",
    // and then "-" for the scene, which has no user data.
    std::string order;
    for (engine::Node* n : nodesTopmostFirst(scene)) order += n->getUserData() ? nameOf(n) : "-";
    EXPECT_EQ(order, "dbcea-");

    // The index counts matching nodes only and starts at 1, which is also what a place without an
    // index means. Node b shows q.png and is skipped, so "@p.png:2" is c, and with four matches
    // ":5" finds nothing.
    const struct {
        const char* place;
        const char* expected;
    } cases[] = {
        {"@p.png", "d"}, {"@p.png:1", "d"}, {"@p.png:2", "c"}, {"@p.png:3", "e"},
        {"@p.png:4", "a"}, {"@p.png:5", "none"}, {"@q.png", "b"}, {"@r.png", "none"},
    };
    for (const auto& c : cases) EXPECT_EQ(found(scene, c.place), c.expected) << c.place;

    // A hidden node hides its subtree, whatever the children say; opacity 0 is still visible.
    b->setVisible(false);
    // Hiding b takes c and d with it although their own flags are untouched, so e moves up to
    // first. Node a has opacity 0 and must still be found as the second.
    a->setOpacity(0);
    EXPECT_EQ(found(scene, "@p.png"), "e");
    EXPECT_EQ(found(scene, "@p.png:2"), "a");
    EXPECT_EQ(found(scene, "@q.png"), "none");
}

TEST_F(NodeQuery, TagsPreferAVisibleNodeAndReportHiddenOnes)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    engine::Sprite* low = sprite("a.png", "low", 0, scene);
    engine::Sprite* high = sprite("a.png", "high", 1, scene);
    low->setPosition(50, 50);
    high->setPosition(150, 50);
    low->setTag(7);
    high->setTag(7);

    // Filled in by hand instead of being parsed from a script line.
    Place tag;
    tag.kind = Place::Kind::Tag;
    tag.tag = 7;
    EXPECT_EQ(nodeFound(scene, tag), high);
    high->setVisible(false);
    EXPECT_EQ(nodeFound(scene, tag), low) << "a hidden node shadowed a visible one";
    low->setVisible(false);
    // With both nodes hidden the place still gives a location, marked as not visible. The x of 150
    // shows that the topmost of the hidden nodes is chosen.
    std::optional<NodeLocation> hidden = findPlace(scene, tag);
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->visible);
    EXPECT_FLOAT_EQ(hidden->x, 150);
    tag.tag = 8;
    // A tag that no node has gives no location at all, which keeps "not there" apart from "there
    // but hidden".
    EXPECT_FALSE(findPlace(scene, tag));
}

// `@name` places: the topmost visible node of that name, counted down by index; a hidden one only
// when none is visible; never the scene, whose name is its id.
TEST_F(NodeQuery, NamesFindVisibleNodesFirstAndNeverTheScene)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    // The scene has the same name as the two sprites on purpose. If it were counted, "@next:3"
    // would find a location.
    scene->setName("next");
    engine::Sprite* low = sprite("a.png", "low", 0, scene);
    engine::Sprite* high = sprite("b.png", "high", 1, scene);
    low->setPosition(50, 50);
    high->setPosition(150, 50);
    low->setName("next");
    high->setName("next");

    // "@nex" finds nothing because a name must match as a whole, and "@a.png" shows that a picture
    // is still found on a node that also has a name.
    const struct {
        const char* place;
        const char* expected;
    } cases[] = {{"@next", "high"}, {"@next:2", "low"}, {"@next:3", "none"}, {"@nex", "none"}, {"@a.png", "low"}};
    for (const auto& c : cases) EXPECT_EQ(found(scene, c.place), c.expected) << c.place;

    high->setVisible(false);
    EXPECT_EQ(found(scene, "@next"), "low") << "a hidden node shadowed a visible one";
    EXPECT_EQ(found(scene, "@next:2"), "none");
    low->setVisible(false);
    std::optional<NodeLocation> hidden = findPlace(scene, placeOf("@next"));
    ASSERT_TRUE(hidden) << "expect hidden needs the hidden node";
    EXPECT_FALSE(hidden->visible);
    EXPECT_FLOAT_EQ(hidden->x, 150);
    // The hidden node is a fallback for the plain place only: the second of two hidden nodes is
    // not offered.
    EXPECT_FALSE(findPlace(scene, placeOf("@next:2")));
    // With the sprites' names gone, the scene is the only node left that is called "next".
    low->setName("");
    high->setName("");
    EXPECT_FALSE(findPlace(scene, placeOf("@next"))) << "the scene itself was found";
}

// Reports and scripts call a scene by its id; older scripts may still name a layer's class.
TEST_F(NodeQuery, ScenesGoByTheirIdsAndOlderScriptsByALayersClass)
{
    // No scene at all is a valid input: it has a label of its own, "-", and matches no name. A
    // scene without a name is labelled differently, as "(unnamed)".
    EXPECT_EQ(sceneLabel(nullptr), "-");
    EXPECT_FALSE(sceneIs(nullptr, "splinter"));
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->addChild(engine::make<engine::Layer>());
    scene->addChild(engine::make<ns::Inner>());
    EXPECT_EQ(sceneLabel(scene), "(unnamed)");
    scene->setName("splinter");
    EXPECT_EQ(sceneLabel(scene), "splinter");

    // The id matches, and so do the unqualified class names of the scene's children. The class of
    // the scene itself does not, nor does an empty name.
    const struct {
        const char* name;
        bool expected;
    } cases[] = {{"splinter", true}, {"Inner", true}, {"Layer", true}, {"Scene", false}, {"result", false}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(sceneIs(scene, c.name), c.expected) << c.name;

    engine::Scene* fade = engine::make<engine::SceneTransition>(1.0f, scene);
    // The transition gets the very id that is asked for, so the refusal below must come from its
    // being a transition and not from a name that differs.
    fade->setName("splinter");
    EXPECT_EQ(sceneLabel(fade), "(transition)");
    EXPECT_FALSE(sceneIs(fade, "splinter")) << "a transition is not yet the scene it brings";
}

TEST_F(NodeQuery, PointsAndAnchorsAreInWorldSpace)
{
    engine::Scene* scene = engine::make<engine::Scene>();
    engine::Layer* layer = engine::make<engine::Layer>();
    // The layer is moved so that a point given in the layer's own space would come out wrong by
    // (10, 20).
    layer->setPosition(10, 20);
    scene->addChild(layer);
    engine::Sprite* s = engine::make<engine::Sprite>(picture("w.png", 80, 40)); // 40 × 20 units
    s->setPosition(100, 100);
    s->setScale(2);
    s->setTag(1);
    layer->addChild(s);

    Place place;
    place.kind = Place::Kind::Tag;
    place.tag = 1;
    // Zero of the width and the whole height: the top-left corner of the picture.
    place.fx = 0;
    place.fy = 1;
    std::optional<NodeLocation> at = findPlace(scene, place);
    ASSERT_TRUE(at);
    // At scale 2 the 40 × 20 picture is 80 × 40, so the corner is 40 left of and 20 above the
    // sprite's position: (70, 140) in world space.
    EXPECT_FLOAT_EQ(at->x, 10 + 100 - 40);
    EXPECT_FLOAT_EQ(at->y, 20 + 100 + 20);
    // The anchor is the sprite's position in world space, (10 + 100, 20 + 100), and does not
    // follow the corner that the place asks for.
    EXPECT_FLOAT_EQ(at->anchorX, 110);
    EXPECT_FLOAT_EQ(at->anchorY, 120);

    s->setRotation(90); // clockwise: the top-left corner goes to the top-right
    at = findPlace(scene, place);
    ASSERT_TRUE(at);
    // A quarter turn clockwise takes the offset (-40, 20) to (20, 40), so the corner is now at
    // (130, 160). The turn brings in rounding, hence the looser comparison.
    EXPECT_NEAR(at->x, 110 + 20, 1e-3);
    EXPECT_NEAR(at->y, 120 + 40, 1e-3);
}

// The content box as the window shows it, and whether the 320 × 480 window holds all of it and
// the place's point (the centre).
TEST_F(NodeQuery, BoxesSayWhetherTheWindowHoldsTheWholeNode)
{
    struct Case {
        const char* name;
        float x, y, scale, rotation;
        float left, bottom, right, top;
        bool onScreen, centreOnScreen;
    };
    // A 40 × 20 unit picture, centred on (x, y).
    const Case cases[] = {
        {"inside", 100, 100, 1, 0, 80, 90, 120, 110, true, true},
        {"flush with the lower-left corner", 20, 10, 1, 0, 0, 0, 40, 20, true, true},
        {"flush with the upper-right corner", 300, 470, 1, 0, 280, 460, 320, 480, true, true},
        {"a hair over the right edge", 300.3f, 100, 1, 0, 280.3f, 90, 320.3f, 110, true, true},
        {"cut by the left edge", 10, 100, 1, 0, -10, 90, 30, 110, false, true},
        {"cut by the top edge", 100, 475, 1, 0, 80, 465, 120, 485, false, true},
        {"scaled past the right edge", 290, 100, 2, 0, 250, 80, 330, 120, false, true},
        {"turned upright inside", 310, 100, 1, 90, 300, 80, 320, 120, true, true},
        {"centre beyond the left edge", -5, 100, 1, 0, -25, 90, 15, 110, false, false},
    };
    engine::Scene* scene = engine::make<engine::Scene>();
    engine::Sprite* s = engine::make<engine::Sprite>(picture("box.png", 80, 40));
    s->setTag(1);
    scene->addChild(s);
    Place place;
    place.kind = Place::Kind::Tag;
    place.tag = 1;
    for (const Case& c : cases) {
        // One sprite serves all the rows, so position, scale and rotation are set each time and
        // nothing is carried over from the row before.
        s->setPosition(c.x, c.y);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        std::optional<NodeLocation> at = findPlace(scene, place);
        ASSERT_TRUE(at) << c.name;
        // The box is upright in the window even when the node is turned: at 90 degrees the 40 × 20
        // picture centred on (310, 100) spans 300 to 320 across and 80 to 120 up.
        EXPECT_NEAR(at->left, c.left, 1e-3) << c.name;
        EXPECT_NEAR(at->bottom, c.bottom, 1e-3) << c.name;
        EXPECT_NEAR(at->right, c.right, 1e-3) << c.name;
        EXPECT_NEAR(at->top, c.top, 1e-3) << c.name;
        // A small overhang is forgiven: a right edge at 320.3 still counts as on screen, while a
        // top edge at 485, 5 units over, does not.
        EXPECT_EQ(at->onScreen, c.onScreen) << c.name;
        // Separate from the box: a node cut by an edge can still have its centre in the window,
        // and only the row with its centre at x = -5 loses both.
        EXPECT_EQ(at->pointOnScreen, c.centreOnScreen) << c.name;
    }
}

TEST_F(NodeQuery, PicturesMatchByFileCacheKeyAndFrameName)
{
    std::string dir = tempDir() + "pics/";
    std::filesystem::create_directories(dir);
    engine::Image* image = engine::make<engine::Image>(16, 16);
    // This picture has to be a real file, since the sprite below is loaded by its path and not
    // from a key in the cache.
    ASSERT_TRUE(image->saveToFile(dir + "bed.png", true));
    engine::Sprite* fromFile = engine::make<engine::Sprite>(dir + "bed.png");
    ASSERT_TRUE(fromFile);

    engine::Texture* atlas = picture("atlas.png", 32, 16);
    // Both frames are cut from one texture, so the texture alone cannot tell tool_a.png from
    // tool_b.png; they differ in their rectangles and in the names given to the frame cache.
    engine::SpriteFrame* frameA = engine::make<engine::SpriteFrame>(atlas, engine::Rect(0, 0, 8, 8));
    engine::SpriteFrame* frameB = engine::make<engine::SpriteFrame>(atlas, engine::Rect(8, 0, 8, 8));
    engine::SpriteFrameCache::instance()->addSpriteFrame(frameA, "tool_a.png");
    engine::SpriteFrameCache::instance()->addSpriteFrame(frameB, "tool_b.png");
    engine::Sprite* showsA = engine::make<engine::Sprite>(frameA);
    engine::NinePatchSprite* patchB = engine::make<engine::NinePatchSprite>(frameB);
    ASSERT_TRUE(showsA && patchB);

    // A file matches by its full path or by the end of it, but only from the start of a path part:
    // "pics/bed.png" fits, "ed.png" does not. The extension is needed too, so "bed" fails.
    const struct {
        engine::Node* node;
        std::string picture;
        bool expected;
    } cases[] = {
        {fromFile, "bed.png", true},
        {fromFile, "pics/bed.png", true},
        {fromFile, dir + "bed.png", true},
        {fromFile, "ed.png", false},
        {fromFile, "bed", false},
        {showsA, "tool_a.png", true},
        {showsA, "tool_b.png", false},
        {showsA, "atlas.png", true}, // drawn from the atlas picture too
        {patchB, "tool_b.png", true},
        {patchB, "tool_a.png", false},
        {patchB, "atlas.png", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isDrawnFromPicture(*c.node, c.picture), c.expected) << c.picture;
    // A plain node draws no picture, and asking about one is answered with false.
    EXPECT_FALSE(isDrawnFromPicture(*engine::make<engine::Node>(), "bed.png"));

    // Asking never counts a picture as a missing file.
    EXPECT_TRUE(engine::FilePaths::instance()->getMissingFiles().empty());
}

TEST_F(NodeQuery, TransitionsShowBothScenesAndTheirChildren)
{
    engine::Scene* out = engine::make<engine::Scene>();
    engine::Scene* in = engine::make<engine::Scene>();
    sprite("x.png", "old", 0, out)->setPosition(10, 10);
    sprite("x.png", "new", 0, in)->setPosition(50, 10);
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->runWithScene(out);
    runner->replaceScene(engine::make<engine::SceneTransition>(1.0f, in));
    // The replacement is given a frame to take effect; the check below makes sure that the running
    // scene is then not yet the incoming one.
    frame();
    engine::Scene* running = runner->getRunningScene();
    ASSERT_NE(running, in);
    // The incoming scene's sprite counts as the topmost, and the outgoing one is still found
    // behind it under the next index.
    EXPECT_EQ(found(running, "@x.png"), "new");
    EXPECT_EQ(found(running, "@x.png:2"), "old");
}

// This suite has a name of its own because googletest does not allow TEST and TEST_F to share one,
// and these checks need no graphics fixture.
TEST(NodeQueryNames, ClassNamesAreUnqualified)
{
    EXPECT_EQ(unqualifiedClassName(*engine::make<ns::Inner>()), "Inner");
    EXPECT_EQ(unqualifiedClassName(*engine::make<engine::Node>()), "Node");
    EXPECT_EQ(unqualifiedClassName(*engine::make<ns::Holder<ns::Inner>>()), "Holder<ns::Inner>");
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->addChild(engine::make<engine::Layer>());
    scene->addChild(engine::make<ns::Inner>());
    // Only the scene's children are listed, in the order they were added, without the scene's own
    // class. A null scene gives an empty list.
    EXPECT_EQ(childClassNames(scene), (std::vector<std::string>{"Layer", "Inner"}));
    EXPECT_TRUE(childClassNames(nullptr).empty());
    // There is no fixture here, so the test empties the frame pool itself, after the last use of
    // the nodes made above.
    engine::FramePool::current().drain();
}

} // namespace
