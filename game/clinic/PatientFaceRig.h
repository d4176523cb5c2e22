// The patient's face as a rig on the body picture: brows, eyes with movable eyeballs, a mouth and,
// for a cold, a runny nose, placed at per-patient spots. The eyeballs look towards a finger or a
// dragged tool, the brows twitch in a loop and the nose drips in a loop with a random pause.
//
// One piece of code for every scene that shows the patient facing the player; what differs from
// scene to scene (pictures, loops, eyeball starts, nose positions, the patient 2 reference shift)
// is a Style, and the styles of the examination room, temperature, infusion and result scenes are
// the tables in PatientFaceRig.cpp.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "game/app/Complaint.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

namespace clinic {

class PatientFaceRig : public engine::Ref {
public:
    // Where the eyeballs start, in their eyes' coordinates, turned towards the nose: the left one
    // at (ew − leftInset·b, leftY·eh), the right one at (rightInset·b, rightY·eh), with ew × eh the
    // eye's size and b the eyeball's width.
    struct EyeballStart {
        float leftInset, leftY, rightInset, rightY;
    };
    // Nose position in the body: (xW·W + xN·nw, yH·H + yN·nh), nw × nh the nose picture's size.
    struct NosePlace {
        double xW, xN, yH, yN;
    };
    enum class NoseRule { None, ColdOnly, Always };

    struct Style {
        const char* name;            // for log lines
        int browVariant;             // "character_%d_brow_left_<variant>.png"
        int mouthVariant;            // "character_%d_mouth_<variant>.png"
        int eyeVariant[4];           // per patient: "character_%d_eye_left_<variant>.png"
        bool eyeballs[4];            // per patient: whether the eyes carry eyeballs
        bool hideRightEyeball[4];    // per patient
        EyeballStart eyeballStart[4];
        float referenceShift[4];     // per patient, eyeball widths: left reference right, right reference left
        bool followsEyes;            // whether moveEyesToFollowTouch moves anything
        bool browLoops;
        NoseRule nose;
        NosePlace nosePlace[4];
        bool noseOpacityReset;       // playNoseAnimation sets the nose opaque first
    };

    PatientFaceRig(const Style& style, int patient, Complaint complaint, engine::Sprite* body);

    static const Style& examRoomStyle();
    static const Style& temperatureStyle();
    static const Style& infusionStyle();
    static const Style& resultStyle();

    // A rig for `patient` (1 to 4) with `complaint` on `body` (not owned; the rig's parts become its children). Nothing is built until initCharacterExpression.

    // Creates, adds and places every part on the body, stores the eye reference points, and starts
    // the loops the style has. Parts whose picture is missing are left out; with no body, nothing
    // is built. Call once.
    void initCharacterExpression();

    // Turns both eyeballs towards `point`, given in `node`'s coordinates: each sits 4 world units
    // from its eye's centre on the line towards the point (on the centre when the point is there).
    void moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node);
    // The point 4 units from `eyeCentre` towards `target` (both world coordinates); the centre
    // itself when they coincide.
    static engine::Vec2 calculateRoundPosition(const engine::Vec2& target, const engine::Vec2& eyeCentre);

    // Start or restart a loop (the sprite's running actions are stopped first, so loops never stack).
    // Nose: stretch to y 1.3 (0.8 s), hold 0.8 s, back (0.4 s), wait 2.8 + 0, 1 or 2 s.
    void playNoseAnimation();
    // Brows: tilt to +10 (left) or −10 (right) degrees in 1/15 s, hold 1 s, back in 0.2 s, wait 0.2 s.
    void playLeftBrowAnimation();
    void playRightBrowAnimation();

    // Distance of an eyeball from its eye's centre while following, world units.
    static constexpr float kEyeballRadius = 4;

    // Parts, children of m_body (owned through the node tree); null when not built.
    engine::Sprite* m_body = nullptr; // borrowed: the body sprite the rig was built on (the scene's tree holds it; the rig lives no longer than its scene)
    engine::Size m_bodySize;
    engine::Sprite* m_browLeft = nullptr; // owned by the tree: child of m_body
    engine::Sprite* m_browRight = nullptr; // owned by the tree: child of m_body
    engine::Sprite* m_eyeLeft = nullptr; // owned by the tree: child of m_body
    engine::Sprite* m_eyeRight = nullptr; // owned by the tree: child of m_body
    engine::Sprite* m_eyeballLeft = nullptr;   // child of m_eyeLeft
    engine::Sprite* m_eyeballRight = nullptr;  // child of m_eyeRight
    engine::Sprite* m_mouth = nullptr; // owned by the tree: child of m_body
    engine::Sprite* m_nose = nullptr; // owned by the tree: child of m_body
    // Eye reference points, body coordinates: each eye's lower-left corner raised by 0.1 of its
    // height (and shifted by the style's reference shift).
    engine::Vec2 m_eyeLeftRef;
    engine::Vec2 m_eyeRightRef;

    int getCharacter() const { return m_character; }
    const Style& getStyle() const { return *m_style; }

private:
    engine::Sprite* addPart(const char* pattern, int variant, engine::Vec2 anchor);
    void follow(engine::Sprite* eye, engine::Sprite* eyeball, const engine::Vec2& reference,
                const engine::Vec2& target);
    void browLoop(engine::Sprite* brow, float degrees, bool left);

    const Style* m_style;   // one of the static styles
    int m_character;
    Complaint m_complaint;
};

} // namespace clinic
