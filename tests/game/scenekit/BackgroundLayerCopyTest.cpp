// The background's window copy on a real GL window: the window shows the same pixels with the
// copy as with the pictures drawn every frame, after every change that must make the copy again;
// a still background is copied once, and one that changes every frame is not copied at all.
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/BackgroundLayer.h"

#include "../../engine/render/RenderHelpers.h"
#include "support/GLFixture.h"

#include <cstring>
#include <functional>

namespace {

using clinic::kit::BackgroundLayer;

class BackgroundLayerCopy : public GLFixture {
protected:
    void SetUp() override
    {
        GLFixture::SetUp();
        if (IsSkipped()) return;
        renderer().setDamageTracking(true);
        renderer().setWindowBufferAge(1);
        // A picture of the design frame at 2 pixels a unit, drawn scaled (a 640 × 960 window of
        // 320 × 400 units fills at 1.2): every window pixel is a blend of four texels, and
        // a sharp pattern makes any shift of the filtering show.
        const auto pattern = [](int x, int y) {
            return engine::Rgba{uint8_t(x * 7 + y * 3), uint8_t((x ^ y) * 5), uint8_t(((x / 3) % 2) * 200 + y % 50), 255};
        };
        engine::Texture* picture = rendertest::makeTexture(640, 960, pattern, 2.0f);
        // As a picture from a file does, it comes back in a new context.
        picture->setReloader([image = engine::RefPtr<engine::Image>(rendertest::makeImage(640, 960, pattern))](
                                 engine::Texture& t) { return t.updateWithImage(*image); });
        engine::SceneRunner::instance()->setDesignResolutionSize(320, 400, engine::ResolutionPolicy::NoBorder);
        m_scene = engine::make<engine::Scene>();
        m_layer = engine::make<BackgroundLayer>(picture, false);
        ASSERT_TRUE(m_layer);
        m_scene->addChild(m_layer);
        engine::SceneRunner::instance()->runWithScene(m_scene);
    }
    void TearDown() override
    {
        BackgroundLayer::setWindowCopies(true);
        GLFixture::TearDown();
    }

    // Window-sized textures but the picture's own (which is window-sized too): the copy.
    void forEachCopy(const std::function<void(engine::Texture&)>& fn)
    {
        const engine::Texture* picture = m_layer->getBackgroundSprite()->getTexture();
        engine::Texture::forEachLiveTexture([&](engine::Texture& t) {
            if (&t != picture && t.getPixelsWide() == kWindowWidth && t.getPixelsHigh() == kWindowHeight) fn(t);
        });
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::RefPtr<engine::Image> shown(frame());
    }

    // The window as it is now, and as the pictures drawn whole make it.
    void expectSameAsPictures(const char* after)
    {
        SCOPED_TRACE(after);
        // The pictures until the copy is made, the copy from then on.
        frames(BackgroundLayer::kStillFramesBeforeCopy + 1);
        engine::RefPtr<engine::Image> copied(frame());
        BackgroundLayer::setWindowCopies(false);
        renderer().invalidateWindow();
        engine::RefPtr<engine::Image> drawn(frame());
        BackgroundLayer::setWindowCopies(true);
        renderer().invalidateWindow();
        ASSERT_EQ(copied->getDataSize(), drawn->getDataSize());
        const uint8_t* a = copied->getData();
        const uint8_t* b = drawn->getData();
        for (size_t i = 0; i < copied->getDataSize(); i += 4)
            if (std::memcmp(a + i, b + i, 4) != 0) {
                const int pixel = int(i / 4);
                ADD_FAILURE() << "pixel (" << pixel % copied->getWidth() << ", " << pixel / copied->getWidth()
                              << ") differs from the pictures drawn: " << int(a[i]) << "," << int(a[i + 1]) << ","
                              << int(a[i + 2]) << "," << int(a[i + 3]) << " against " << int(b[i]) << "," << int(b[i + 1])
                              << "," << int(b[i + 2]) << "," << int(b[i + 3]);
                return;
            }
    }

    engine::RefPtr<engine::Scene> m_scene;
    engine::RefPtr<BackgroundLayer> m_layer;
};

TEST_F(BackgroundLayerCopy, ShowsThePicturesPixelsAfterEveryChange)
{
    expectSameAsPictures("the first frame");
    engine::Sprite* picture = m_layer->getBackgroundSprite();
    const struct {
        const char* name;
        std::function<void()> change;
    } changes[] = {
        {"moved", [&] { picture->setPositionX(picture->getPositionX() + 7.3f); }},
        {"scaled", [&] { picture->setScale(1.5f); }},
        {"faded", [&] { picture->setOpacity(120); }},
        {"tinted", [&] { picture->setColor({200, 90, 30}); }},
        {"another part of the picture", [&] { picture->setTextureRect(engine::Rect(40, 60, 300, 500)); }},
        {"a child added to the layer", [&] {
             engine::Sprite* more = engine::make<engine::Sprite>(rendertest::solidTexture(30, 30, {0, 200, 0, 255}));
             more->setPosition(100, 100);
             m_layer->addChild(more);
         }},
        {"hidden", [&] { picture->setVisible(false); }},
    };
    for (const auto& c : changes) {
        c.change();
        expectSameAsPictures(c.name);
    }
}

TEST_F(BackgroundLayerCopy, MovedOrInANewContextItStillShowsThePicture)
{
    expectSameAsPictures("the first frame");
    m_layer->setPosition(12, -5); // the result scene's photo moves its background
    expectSameAsPictures("the layer moved");
    m_layer->setPosition(0, 0);
    expectSameAsPictures("back in place");
    loseAndRecoverContext();
    expectSameAsPictures("a new context");
}

TEST_F(BackgroundLayerCopy, AStillBackgroundIsCopiedOnce)
{
    frames(BackgroundLayer::kStillFramesBeforeCopy + 2);
    // The copy's content version counts its makings.
    uint64_t version = 0;
    forEachCopy([&](engine::Texture& t) { version = std::max(version, t.getContentVersion()); });
    ASSERT_GT(version, 0u) << "a window-sized copy exists";
    for (int i = 0; i < 5; ++i) {
        frame();
        EXPECT_FALSE(renderer().getFrameStats().windowDrawn) << "frame " << i << " changed nothing";
    }
    uint64_t after = 0;
    forEachCopy([&](engine::Texture& t) { after = std::max(after, t.getContentVersion()); });
    EXPECT_EQ(after, version) << "the copy was made again without a change";
}

TEST_F(BackgroundLayerCopy, ABackgroundThatChangesEveryFrameIsNotCopied)
{
    engine::Sprite* picture = m_layer->getBackgroundSprite();
    size_t copies = 0;
    for (int i = 0; i < BackgroundLayer::kStillFramesBeforeCopy + 5; ++i) {
        picture->setPositionX(picture->getPositionX() + 1);
        frames(1);
        copies = 0;
        forEachCopy([&](engine::Texture&) { ++copies; });
    }
    EXPECT_EQ(copies, 0u) << "a window-sized copy was made for a background that never held still";
}

} // namespace
