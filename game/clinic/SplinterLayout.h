// Where the splinter scene puts things and how long its moves take: design units in the 320 × 480
// frame, or fractions of a picture's size where said, and seconds. Data only; SplinterScene reads it.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>

namespace clinic {

struct SplinterLayout {
    using Vec2 = engine::Vec2;

    // ---- the desk ----
    // The desk's centre sits a tenth of a unit under half its height, as it always has.
    static constexpr float kDeskY = 0.08f * 480;

    // ---- the finger ----
    // The finger (anchor at its top right) is as far right as it is wide, its top this many of its
    // heights above the desk's top; the hand picture sits right of it, centred half a finger lower.
    static constexpr float kFingerTopOverDesk = 0.7f;
    // The size of the finger's overlays 1, 2, 5 and 6 (one place, one size): a missing one stands in
    // empty with it, so the wound the tools aim at is still there to aim at.
    static constexpr engine::Size kOverlaySize{224, 128};
    // Children of the finger, in the order they are added. x is a fraction of the finger's width;
    // y is the finger's height minus `dy` × the height of overlay 1 (or of the picture itself).
    struct FingerPart {
        int number; // 1, 2, 3, 5, 6: overlays; 4: the splinter
        const char* file;
        int z;
        uint8_t opacity;
        float x;
        float dy;
        bool ownHeight;
    };
    static constexpr FingerPart kFingerParts[] = {
        {1, "character_zhaci_1.png", 2, 160, 0.42f, 0.5f, false},
        {2, "character_zhaci_2.png", 3, 160, 0.42f, 0.5f, false},
        {6, "character_zhaci_6.png", 1, 255, 0.42f, 0.5f, false},
        {4, "character_zhaci_4.png", 2, 255, 0.42f, 0.52f, false},
    };
    static constexpr FingerPart kOverlay5 = {5, "character_zhaci_5.png", 3, 0, 0.42f, 0.5f, true};
    // Overlay 3 sits on overlay 1, at a fraction of overlay 1's size.
    static constexpr Vec2 kOverlay3InOverlay1{0.58f, 0.45f};
    // The two pincers arms on the splinter (fraction of the splinter's size), as they close on it.
    static constexpr Vec2 kArmsOnThorn{0.5f, 0.58f};
    static constexpr float kArmRotation = 30, kArmScale = 0.5f;
    static constexpr uint8_t kArmPreviewOpacity = 80;
    // Plaster pictures: offset from overlay 1 (preview) or overlay 5 (stuck), as fractions of the
    // plaster's size.
    static constexpr Vec2 kPlasterOffset{0.37f, -0.1f};
    static constexpr float kPlasterScale = 0.97f;
    static constexpr uint8_t kPlasterPreviewOpacity = 165;
    static constexpr int kPlasterPreviewZ = 0, kStuckPlasterZ = 5;

    // ---- tools on the desk; positions are fractions of the desk picture's size ----
    struct ToolSpec {
        const char* name; // what play scripts call the tool
        const char* file;
        Vec2 position;
        int z;
        float rotation;
        float scale;
        Vec2 anchor;
    };
    static constexpr Vec2 kPincersHome{0.23f, 1.1f};
    static constexpr Vec2 kSprayHome{0.48f, 1.1f};
    static constexpr Vec2 kTweezersHome{0.3f, 1.0f};
    static constexpr Vec2 kPlasterHome{0.6f, 0.5f};
    // In this order: pincers, spray, tweezers, plaster (the last two wait beyond the right edge).
    static constexpr ToolSpec kPincers{"pincers", "tool_qianzi1.png", kPincersHome, 1, 35, 0.4f, {0.5f, 1}};
    static constexpr ToolSpec kSpray{"spray", "tool_penshui.png", kSprayHome, 1, 0, 1, {1, 1}};
    static constexpr ToolSpec kTweezers{"tweezers", "tool_niezi.png", {1.5f, 1.0f}, 0, 0, 0.8f, {0.5f, 1}};
    static constexpr ToolSpec kPlaster{"plaster", "tool_chuangketie.png", {1.5f, 0.5f}, 0, 0, 0.9f, {0.5f, 0.5f}};
    // The pincers' beckoning pulse, and every other tool's.
    static constexpr float kPincersPulseHigh = 0.5f, kPincersPulseLow = 0.4f;
    static constexpr float kToolPulseHigh = 1, kToolPulseLow = 0.8f;
    // The spray bottle is the right part of a wide, mostly clear picture: it is grabbed wherever the
    // bottle is drawn, head and body, ((x, y, w, h) as fractions of its own size).
    static constexpr engine::Rect kSprayTouchRect{0.6f, 0, 0.4f, 1};
    // The bottle's box while dragged: x from 0.1 × its width to its width; y from half its height
    // to 2.5 strip heights under the frame's top.
    static constexpr float kSprayMinX = 0.1f, kSprayMinY = 0.5f, kSprayTopStrips = 2.5f;
    static constexpr float kTissueBoxX = 0.75f; // × desk width; its top edge at the desk's top
    static constexpr int kTissueBoxZ = 1;
    static constexpr Vec2 kTissueStart{0.75f, 1.0f};
    // A used tissue flies to x = 160 + the tissue box's width, y = this × desk height.
    static constexpr float kTissueOutX = 160, kTissueOutY = 0.7f;
    static constexpr Vec2 kSprayExit{1.3f, 1.0f};
    static constexpr Vec2 kTissueBoxExit{-0.3f, 0.5f};
    static constexpr Vec2 kTweezersExit{1.3f * 320, 0.1f * 480};
    // Where the splinter flies with the pincers once pulled, in the finger's space.
    static constexpr Vec2 kThornExit{-0.5f * 320, 0.282f * 480};
    // The way the splinter points into the finger (its picture runs from upper left to lower right).
    // A finger pull goes any way but this one: back along the splinter, sideways, up or down.
    static constexpr Vec2 kThornInward{0.94f, -0.34f};
    static constexpr float kPullIntoFingerCos = 0.5f; // within 60° of kThornInward pushes it in
    // The hand's finger pull shows from the splinter this far back along it.
    static constexpr float kPullHintLength = 50;
    // A child's finger lands beside thin pincers: a press this near them takes them.
    static constexpr float kGripSlack = 12;
    // The shake hint: the phone picture at the frame's centre, bobbing a quarter of its height up
    // and down; the words above it, 0.8 of its height higher.
    static constexpr Vec2 kShakeHintAt{160, 240};
    static constexpr float kShakeWordsOver = 0.8f, kShakeBob = 0.25f;
    // The water effect on the bottle's nozzle (fraction of the bottle's size).
    static constexpr Vec2 kWaterAt{0.95f, 0.98f};
    static constexpr float kWaterScale = 0.5f;
    // Drops on overlay 6 (fraction of its size).
    static constexpr int kDropCount = 3;
    static constexpr Vec2 kDropPlaces[kDropCount] = {{0.57f, 0.75f}, {0.7f, 0.6f}, {0.53f, 0.3f}};
    static constexpr int kDropZ = 11;
    static constexpr Vec2 kDropWipedScale{0, 0.1f};
    // Target rectangles, as fractions of the target picture's size (splinter for the pincers,
    // overlay 1 for the others).
    static constexpr engine::Rect kPincersTarget{0, 0, 1, 1};
    static constexpr engine::Rect kSprayTarget{0, 0.4f, 1, 0.6f};
    static constexpr engine::Rect kTweezersTarget{0.1f, 0.5f, 1, 1};
    static constexpr engine::Rect kPlasterTarget{0, 0, 1, 1};
    // Where the gesture hint's hand brings each tool (fraction of its target picture).
    static constexpr Vec2 kSprayHintAt{0.5f, 0.7f}, kTissueHintAt{0.5f, 0.95f}, kTweezersHintAt{0.5f, 0.75f};

    // ---- timing (seconds) ----
    static constexpr float kPulseHalf = 0.5f;
    static constexpr float kFadeSlow = 1.6f;
    static constexpr float kShakeDelay = 0.5f, kThornExitTime = 0.5f;
    static constexpr float kSprayExitTime = 0.3f;
    static constexpr float kDropFadeIn = 0.5f, kDropWipeFade = 0.3f, kDropWipeScale = 0.5f;
    static constexpr float kTissueOutTime = 0.3f, kTissueBoxExitTime = 0.3f, kToolsInTime = 0.5f;
    static constexpr float kTweezersExitTime = 0.8f;
    static constexpr float kPasteFade = 0.5f, kOverlay6LastFade = 0.3f;
    // Tweezers lifted off the wound: the cleaning's two pictures go back to where they started.
    static constexpr float kCleaningUndo = 0.3f;

    // (x, y, w, h) fractions of `size`, in units.
    static engine::Rect scaled(const engine::Rect& fractions, const engine::Size& size)
    {
        return {fractions.origin.x * size.width, fractions.origin.y * size.height,
                fractions.size.width * size.width, fractions.size.height * size.height};
    }
    // A point given as fractions of `size`, in units.
    static Vec2 at(Vec2 fractions, const engine::Size& size)
    {
        return {fractions.x * size.width, fractions.y * size.height};
    }
};

} // namespace clinic
