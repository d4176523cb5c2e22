// Placement: anchor, clockwise rotation, scale, nested parents, nodes that ignore their anchor,
// and the conversions between world and node space.
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include "support/SceneRunnerFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// The rows of kCases fill these members by position, so reordering them would silently change what
// the numbers mean. The defaults stand for no scaling and no turning, so a row can stop after its
// last unusual value.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool ignoreAnchor = false;
};

struct TransformCase {
    const char* name;
    Placement node;
    bool hasParent;
    Placement parent;
    // A point in the node's own space, measured from the lower-left corner of its content; world
    // is where it must land once the parent, if there is one, is applied.
    Vec2 local;
    Vec2 world;
};

// GoogleTest prints a parameter through this operator; without it a failure would show raw bytes
// instead of the row's name.
std::ostream& operator<<(std::ostream& os, const TransformCase& c) { return os << c.name; }

void place(Node* n, const Placement& p)
{
    n->setPosition(p.position);
    n->setAnchorPoint(p.anchor);
    n->setContentSize(p.size);
    n->setScaleX(p.scaleX);
    n->setScaleY(p.scaleY);
    n->setRotation(p.rotation);
    n->setIgnoreAnchorPointForPosition(p.ignoreAnchor);
}

::testing::AssertionResult near(Vec2 actual, Vec2 expected)
{
    // Rotation leaves small rounding errors, so exact equality would fail. A NaN compares false
    // here and ends in the failure branch.
    if (std::abs(actual.x - expected.x) < 1e-3f && std::abs(actual.y - expected.y) < 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y << "), got ("
                                         << actual.x << ", " << actual.y << ")";
}

// A point maps as position + rotate(scale(local − anchor in points)). In "scale then rotate", (1,
// 0) scales to (2, 0) and turns to (0, −2); the other order would give (0, −1). In "nested: parent
// scale, child rotation", (1, 0) turns to (0, −1), moves to (10, −1), doubles to (20, −2) and
// lands at (120, 98). Ignoring the anchor adds its offset back: the pivot is (10 + 160, 20 + 240)
// = (170, 260), so at scale 2 the corner lands at (−150, −220).
const TransformCase kCases[] = {
    {"lower-left anchor", {{10, 20}, {0, 0}, {100, 50}}, false, {}, {0, 0}, {10, 20}},
    {"centre anchor sits at the position", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, false, {}, {50, 25}, {10, 20}},
    {"centre anchor, corner", {{10, 20}, {0.5f, 0.5f}, {100, 50}}, false, {}, {0, 0}, {-40, -5}},
    {"rotation is clockwise", {{0, 0}, {0.5f, 0.5f}, {100, 50}, 1, 1, 90}, false, {}, {100, 25}, {0, -50}},
    {"rotation about the anchor", {{30, 40}, {0, 0}, {10, 10}, 1, 1, 180}, false, {}, {10, 0}, {20, 40}},
    {"uniform scale", {{5, 5}, {0, 0}, {10, 10}, 2, 2}, false, {}, {10, 10}, {25, 25}},
    {"axis scales about the anchor", {{0, 0}, {0.5f, 0.5f}, {10, 10}, 2, 3}, false, {}, {10, 10}, {10, 15}},
    {"scale then rotate", {{0, 0}, {0, 0}, {0, 0}, 2, 1, 90}, false, {}, {1, 0}, {0, -2}},
    {"nested: parent scale, child rotation",
     {{10, 0}, {0, 0}, {0, 0}, 1, 1, 90}, true, {{100, 100}, {0, 0}, {0, 0}, 2, 2}, {1, 0}, {120, 98}},
    {"nested: rotated parent",
     {{10, 0}, {0, 0}, {0, 0}}, true, {{50, 50}, {0, 0}, {0, 0}, 1, 1, -90}, {0, 0}, {50, 60}},
    {"ignoring the anchor: lower-left at the position",
     {{10, 20}, {0.5f, 0.5f}, {320, 480}, 1, 1, 0, true}, false, {}, {0, 0}, {10, 20}},
    {"ignoring the anchor: still the scale pivot",
     {{10, 20}, {0.5f, 0.5f}, {320, 480}, 2, 2, 0, true}, false, {}, {0, 0}, {-150, -220}},
    {"ignoring the anchor inside a scaled layer",
     {{10, 10}, {0.5f, 0.5f}, {20, 20}}, true, {{40, 0}, {0, 0}, {320, 480}, 0.5f, 0.5f, 0, true}, {10, 10}, {45, 5}},
};

class NodeTransform : public SceneRunnerFixture, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(NodeTransform, MapsLocalToWorldAndBack)
{
    const TransformCase& c = GetParam();
    RefPtr<Node> parent(engine::make<Node>());
    RefPtr<Node> node(engine::make<Node>());
    place(node.get(), c.node);
    if (c.hasParent) {
        place(parent.get(), c.parent);
        parent->addChild(node.get());
    }
    EXPECT_TRUE(near(node->convertToWorldSpace(c.local), c.world));
    EXPECT_TRUE(near(node->convertToNodeSpace(c.world), c.local));
    // The AR conversions measure from the anchor instead of the lower-left corner. With a centre
    // anchor on 100 × 50 the offset is (50, 25), so local (0, 0) becomes (−50, −25) for the same
    // world point.
    const Vec2 anchor = node->getAnchorPointInPoints();
    EXPECT_TRUE(near(node->convertToNodeSpaceAR(c.world), c.local - anchor));
    EXPECT_TRUE(near(node->convertToWorldSpaceAR(c.local - anchor), c.world));
}

// Subclasses may write the placement members without the setters; the cached transform must follow.
class DirectlyPlaced : public Node {
public:
    // Must cover the same values as place(), or the direct runs would leave some at their
    // defaults.
    void write(const Placement& p)
    {
        m_position = p.position;
        m_anchorPoint = p.anchor;
        m_contentSize = p.size;
        m_scaleX = p.scaleX;
        m_scaleY = p.scaleY;
        m_rotation = p.rotation;
        m_ignoreAnchorPointForPosition = p.ignoreAnchor;
    }
};

// One placement value off, the transform used, then the value put right: by setter and directly.
TEST_P(NodeTransform, FollowsEachPlacementValueChangedAfterUse)
{
    const TransformCase& c = GetParam();
    using Change = void (*)(Placement&);
    // Each entry disturbs one value only, so a failure names the value whose change went
    // unnoticed. Some pairs cannot show a stale cache: a new content size moves nothing while the
    // anchor is (0, 0).
    const std::pair<const char*, Change> kChanges[] = {
        {"position", [](Placement& p) { p.position += Vec2(7, -3); }},
        {"anchor", [](Placement& p) { p.anchor += Vec2(0.25f, 0.5f); }},
        {"content size", [](Placement& p) { p.size = Size(p.size.width + 40, p.size.height + 30); }},
        {"x scale", [](Placement& p) { p.scaleX += 1.5f; }},
        {"y scale", [](Placement& p) { p.scaleY += 1.5f; }},
        {"rotation", [](Placement& p) { p.rotation += 45; }},
        {"ignore anchor", [](Placement& p) { p.ignoreAnchor = !p.ignoreAnchor; }},
    };
    for (bool direct : {false, true})
        for (bool onParent : {false, true}) {
            if (onParent && !c.hasParent) continue;
            for (const auto& [what, change] : kChanges) {
                SCOPED_TRACE(std::string(what) + (onParent ? " of the parent" : " of the node") +
                             (direct ? ", written directly" : ", by setter"));
                RefPtr<DirectlyPlaced> parent(new DirectlyPlaced), node(new DirectlyPlaced);
                // The RefPtr holds its own reference, so giving up the one from new leaves it the
                // sole owner.
                parent->release();
                node->release();
                if (c.hasParent) parent->addChild(node.get());
                auto placeBy = [direct](DirectlyPlaced* n, const Placement& p) {
                    if (direct) n->write(p);
                    else place(n, p);
                };
                DirectlyPlaced* changed = onParent ? parent.get() : node.get();
                const Placement right = onParent ? c.parent : c.node;
                Placement off = right;
                change(off);
                placeBy(node.get(), c.node);
                placeBy(parent.get(), c.parent);
                // Only this value differs from the row now. The conversion that follows must run
                // while it is wrong, since otherwise no cache would hold the wrong transform.
                placeBy(changed, off);
                (void)node->convertToWorldSpace(c.local); // builds the caches with the value off
                // A cache that missed this write keeps the old result: for "lower-left anchor"
                // with the position off by (7, −3), it would give (17, 17) instead of (10, 20).
                placeBy(changed, right);
                EXPECT_TRUE(near(node->convertToWorldSpace(c.local), c.world));
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeTransform, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores in test
                             // names, and they must be unique, so two rows must not differ in
                             // punctuation alone. The cast matters because isalnum is undefined
                             // for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

using NodeBoundingBox = SceneRunnerFixture;

TEST_F(NodeBoundingBox, IsTheContentRectInTheParentSpace)
{
    RefPtr<Node> node(engine::make<Node>());
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    EXPECT_EQ(node->boundingBox(), engine::Rect(150, 75, 100, 50));
    node->setRotation(90);
    const engine::Rect box = node->boundingBox();
    // A quarter turn about (200, 100) swaps the sides to 50 × 100, so the box starts at (200 − 25,
    // 100 − 50).
    EXPECT_TRUE(near(box.origin, {175, 50}));
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

using NodeVisibility = SceneRunnerFixture;

TEST_F(NodeVisibility, HiddenAncestorHidesTheNodeInTheTree)
{
    RefPtr<Node> root(engine::make<Node>());
    Node* middle = engine::make<Node>();
    Node* leaf = engine::make<Node>();
    root->addChild(middle);
    middle->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    middle->setVisible(false);
    // Hiding an ancestor leaves the leaf's own flag alone; only the tree query takes the ancestors
    // into account.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

} // namespace
