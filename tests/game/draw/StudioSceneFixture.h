// Tests of the studio's screens: the pixel fixture plus the studio's real atlases, taps on nodes
// wherever they are on screen, the Back key, what frame a sprite or nine-patch shows, and a host
// that lends a picture and keeps the doodle it gets back.
#pragma once

#include "tests/game/draw/StudioFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/StudioScene.h"
#include "game/draw/StudioSceneDelegate.h"

#include <string>
#include <vector>

// A host that lends a solid picture and keeps what the studio hands back, as the result scene does.
class RecordingHost : public clinic::studio::StudioSceneDelegate {
public:
    engine::RefPtr<engine::Node> background;
    engine::RefPtr<engine::Node> doodle;
    int finishes = 0;
    bool reparent = true;   // false: only keeps a reference to the picture it gets back

    engine::Node* backgroundNode(engine::Layer*) override { return background.get(); }
    engine::Node* coverDoodleNode(engine::Layer*) override { return doodle.get(); }
    void didDoodleFinish(engine::Node* picture, engine::Node* newDoodle) override
    {
        ++finishes;
        background.reset(picture);
        if (reparent && picture && picture->getParent()) picture->removeFromParentAndCleanup(false);
        doodle.reset(newDoodle);
    }
};

class StudioSceneFixture : public StudioFixture {
protected:
    void TearDown() override
    {
        m_host = RecordingHost();
        StudioFixture::TearDown();
    }

    static void loadAtlases()
    {
        for (const char* atlas : clinic::studio::StudioScene::kAtlases)
            engine::SpriteFrameCache::instance()->addSpriteFramesWithFile(atlas);
    }

    // The middle of a node's content on screen (design units).
    static engine::Vec2 centreOf(const engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }
    void tapNode(const engine::Node* node) { tap(centreOf(node)); }
    void pressBack() { runner()->getKeyDispatcher()->dispatchKeypad(engine::KeypadKey::Back); }

    // Whether the node shows the atlas frame of that name.
    static bool showsFrame(const engine::Node* node, const std::string& name)
    {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::instance()->findSpriteFrame(name);
        if (!frame || !node) return false;
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(node)) return sprite->isFrameDisplayed(frame);
        if (auto* patch = dynamic_cast<const engine::NinePatchSprite*>(node)) return patch->getSpriteFrame() == frame;
        return false;
    }
    // The frames of a background's icons, in child order, picked from `names` ("?" for none).
    static std::vector<std::string> iconFrames(const engine::Node* background, const std::vector<std::string>& names)
    {
        std::vector<std::string> out;
        for (engine::Node* child : background->getChildren()) {
            std::string found = "?";
            for (const std::string& name : names)
                if (showsFrame(child, name)) found = name;
            out.push_back(found);
        }
        return out;
    }

    // The host scene with the studio pushed over it (the push done). The host lends a 320 × 383
    // picture of `pictureColor` unless `background` was set before.
    clinic::studio::StudioScene* openStudio(engine::Rgba pictureColor = {40, 160, 220, 255})
    {
        stage();
        if (!m_host.background)
            m_host.background.reset(engine::make<engine::Sprite>(solidTexture(320, 383, pictureColor)));
        runner()->pushScene(clinic::studio::StudioScene::scene(&m_host));
        step();
        return studio();
    }
    clinic::studio::StudioScene* studio() const
    {
        engine::Scene* scene = runner()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<clinic::studio::StudioScene*>(child)) return layer;
        return nullptr;
    }

    // A finger stroke through `points` (design units), lifted at the last.
    void stroke(const std::vector<engine::Vec2>& points)
    {
        press(points.front());
        for (size_t i = 1; i < points.size(); ++i) move(points[i]);
        release(points.back());
    }

    RecordingHost m_host;
};
