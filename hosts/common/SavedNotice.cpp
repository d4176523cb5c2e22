// The saved-picture notice: a framed thumbnail and its three moves.
#include "hosts/common/SavedNotice.h"

#include "engine/actions/Delay.h"
#include "engine/actions/EaseOut.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace pocketclinic::host {

namespace {

constexpr float kWidthOfWindow = 0.45f; // the framed photo's width, as a share of the window's
constexpr float kFrame = 6;             // the white border, design units

} // namespace

SavedNotice* SavedNotice::showOver(engine::Scene* scene, const std::string& picture)
{
    // Returns null, with nothing added, when there is no scene or when init() fails, for instance
    // on a picture that cannot be loaded.
    if (!scene) return nullptr;
    SavedNotice* notice = engine::make<SavedNotice>(picture);
    if (!notice) return nullptr;
    scene->addChild(notice, kZOrder);
    return notice;
}

bool SavedNotice::init(const std::string& picture)
{
    if (!Node::init()) return false;
    // Read afresh: the file of that name changes with every photo.
    engine::TextureCache::instance()->removeTextureForKey(picture);
    engine::Sprite* photo = engine::make<engine::Sprite>(picture);
    if (!photo) return false;
    // Dropped again once the sprite is made, so that no later lookup under this name finds the old
    // photo.
    engine::TextureCache::instance()->removeTextureForKey(picture);
    const engine::Size window = engine::SceneRunner::instance()->getWinSize();
    const engine::Size size = photo->getContentSize();
    // The width is the divisor in the scale below, so an empty picture must stop here.
    if (size.width <= 0 || size.height <= 0) return false;
    // For a 720 wide window and a 640x480 photo the scale is 324 / 640 = 0.50625. The photo then
    // shows at 324x243, and the frame, with 6 units on each side, at 336x255.
    const float scale = window.width * kWidthOfWindow / size.width;

    // The photo on its white frame, both about the notice's own origin (its pivot).
    const engine::Size framed(size.width * scale + 2 * kFrame, size.height * scale + 2 * kFrame);
    engine::ColorLayer* frame = engine::make<engine::ColorLayer>(engine::Rgba{255, 255, 255, 255}, framed.width, framed.height);
    if (!frame) return false;
    frame->setPosition(-framed.width / 2, -framed.height / 2);
    // Added before the photo, so the photo is drawn on top of it.
    addChild(frame);
    photo->setScale(scale);
    photo->setPosition(0, 0);
    addChild(photo);

    setPosition(window.width / 2, window.height * 0.55f);
    setRotation(-4);
    setScale(0.2f);
    // Pops up to full size in 0.3 s, rests for 1.7 s, then spends 1 s dropping and shrinking, and
    // is removed at 3.0 s. The drop takes it from 0.55 to 0.05 of the window's height.
    runAction(engine::make<engine::Sequence>(
        engine::make<engine::EaseOut>(engine::make<engine::ScaleTo>(0.3f, 1.0f), 2.0f), engine::make<engine::Delay>(1.7f),
        engine::make<engine::Spawn>(engine::make<engine::MoveBy>(1.0f, engine::Vec2(0, -window.height * 0.5f)),
                              engine::make<engine::ScaleTo>(1.0f, 0.15f)),
        engine::make<engine::RemoveSelf>()));
    // The fade runs on the two parts that draw, beside the notice's own sequence. It starts at 2.4
    // s and ends at 3.0 s, just as the notice is removed, so a change to either set of times needs
    // the other changed too.
    for (engine::Node* part : {static_cast<engine::Node*>(frame), static_cast<engine::Node*>(photo)})
        part->runAction(engine::make<engine::Sequence>(engine::make<engine::Delay>(2.4f), engine::make<engine::FadeOut>(0.6f)));
    return true;
}

} // namespace pocketclinic::host
