// The patient face rig and the styles of the scenes that show it.
#include "game/clinic/PatientFaceRig.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace clinic {

namespace {

// Placement on the body, per patient: x as a fraction of the body's width W, y of its height H.
// Brows are anchored at their bottom middle and get half their own width added to x; eyes and
// mouth are anchored at their lower-left corner.
struct FacePlacement {
    // The half width turns a brow's stored x from its left edge into its middle. On a 640 wide
    // body patient 1's left brow starts at 0.35625 · 640 = 228, and a 60 wide picture is then
    // placed at 258.
    engine::Vec2 browLeft, browRight, eyeLeft, eyeRight, mouth;
};
constexpr FacePlacement kPlacement[4] = {
    {{0.35625f, 0.727f}, {0.514f, 0.7302f}, {0.3266f, 0.64896f}, {0.5266f, 0.651f}, {0.3578f, 0.5417f}},
    {{0.3625f, 0.7396f}, {0.5078f, 0.7396f}, {0.321875f, 0.6365f}, {0.514f, 0.63854f}, {0.364f, 0.52083f}},
    {{0.3453f, 0.725f}, {0.509375f, 0.725f}, {0.3266f, 0.6458f}, {0.503125f, 0.64375f}, {0.359375f, 0.552f}},
    {{0.3547f, 0.733f}, {0.503f, 0.7292f}, {0.3328f, 0.6646f}, {0.515625f, 0.6604f}, {0.3578125f, 0.56875f}},
};

// Reference point of an eye: its lower-left corner raised by this fraction of its height; the
// eye's centre is then the reference plus (0.5, 0.4) of the eye's size.
constexpr float kReferenceRaise = 0.1f;
constexpr float kCentreFromReferenceX = 0.5f;
// Together with the raise, 0.1 + 0.4 gives half the eye's height, so without a reference shift the
// point is the eye's middle: 10 + 40 = 50 up an eye 100 high.
constexpr double kCentreFromReferenceY = 0.4;

// Brow loop.
constexpr float kBrowTilt = 10;               // degrees, clockwise for the left brow
constexpr float kBrowTiltTime = 1.0f / 15;
constexpr float kBrowHold = 1.0f;
constexpr float kBrowBackTime = 0.2f;
constexpr float kBrowRest = 0.2f;

// Nose loop.
constexpr float kNoseStretchY = 1.3f;
constexpr float kNoseStretchTime = 0.8f;
constexpr float kNoseHold = 0.8f;
constexpr float kNoseBackTime = 0.4f;
constexpr float kNoseRestBase = 2.8f;
// A round of the nose loop is 2 s of movement and hold plus the rest, so 4.8, 5.8 or 6.8 s.
constexpr int kNoseRestChoices = 3;            // + 0, 1 or 2 s

// Larger insets put the eyeballs further from the nose-side edge of their eyes. With eyes 80 wide
// and eyeballs 20 wide, patient 1's left eyeball starts at x = 80 − 20 = 60 and the right one at
// 20.
constexpr PatientFaceRig::EyeballStart kLiveEyeballs[4] = {
    {1.0f, 0.5f, 1.0f, 0.5f},
    {0.55f, 0.5f, 0.55f, 0.5f},
    {0.75f, 0.6f, 0.75f, 0.6f},
    {0.9f, 0.6f, 0.75f, 0.6f},
};
// Runny nose of the examination room and the infusion: k = 0.85 for patients 1 and 4, 0.5 for 2 and 3.
constexpr PatientFaceRig::NosePlace kLiveNose[4] = {
    {0.434375, 0.5, 0.5854, 0.85},
    {0.434375, 0.5, 0.5854, 0.5},
    {0.434375, 0.5, 0.5854, 0.5},
    {0.434375, 0.5, 0.5854, 0.85},
};
// In eyeball widths: a 20 wide eyeball moves patient 2's references 9 units towards each other.
// This affects where the eyeballs go while following, not where the eyes are drawn.
constexpr float kPatient2Shift[4] = {0, 0.45f, 0, 0};

// The values fill Style by position, so adding or reordering a field there means changing the
// written-out tables here in step.
const PatientFaceRig::Style kExamRoom = {
    "examination room", 1, 1, {1, 1, 1, 1}, {true, true, true, true}, {false, false, false, true},
    {kLiveEyeballs[0], kLiveEyeballs[1], kLiveEyeballs[2], kLiveEyeballs[3]},
    {kPatient2Shift[0], kPatient2Shift[1], kPatient2Shift[2], kPatient2Shift[3]},
    true, true, PatientFaceRig::NoseRule::ColdOnly,
    {kLiveNose[0], kLiveNose[1], kLiveNose[2], kLiveNose[3]}, false,
};

// Copied from the examination room, so a change to that table reaches this scene too. kExamRoom
// has to stay above it, since this copy needs it already initialised and objects in one source
// file are initialised from top to bottom.
const PatientFaceRig::Style kInfusion = [] {
    PatientFaceRig::Style style = kExamRoom;
    style.name = "infusion";
    style.noseOpacityReset = true;
    return style;
}();

const PatientFaceRig::Style kTemperature = {
    "temperature", 1, 1, {1, 1, 1, 1}, {true, true, true, true}, {false, false, false, true},
    {kLiveEyeballs[0], {0.65f, 0.5f, 0.65f, 0.5f}, kLiveEyeballs[2], kLiveEyeballs[3]},
    {0, 0, 0, 0},
    true, true, PatientFaceRig::NoseRule::Always,
    {{0.434375, 0.5, 0.593, 0.85}, {0.45, 0.54, 0.593, 0.5}, {0.434375, 0.5, 0.6, 0.5}, {0.434375, 0.5, 0.62, 0.5}},
    false,
};

// The healed patient: happy brows and mouth, patient 4 with closed (happy) eyes and no eyeballs,
// nothing moving.
const PatientFaceRig::Style kResult = {
    "result", 2, 2, {1, 1, 1, 2}, {true, true, true, false}, {false, false, false, false},
    {{1.25f, 0.5f, 1.25f, 0.5f}, {0.7f, 0.425f, 0.7f, 0.425f}, {0.9f, 0.58f, 0.9f, 0.58f}, {0, 0, 0, 0}},
    {0, 0, 0, 0},
    false, false, PatientFaceRig::NoseRule::None,
    {},
    false,
};

// Patterns with a single %d take only the patient number, since printf ignores surplus arguments;
// two-number ones give names such as "character_2_mouth_1.png". Names beyond 63 characters would
// be cut.
std::string pictureName(const char* pattern, int patient, int variant)
{
    char name[64];
    std::snprintf(name, sizeof name, pattern, patient, variant);
    return name;
}

} // namespace

const PatientFaceRig::Style& PatientFaceRig::examRoomStyle() { return kExamRoom; }
const PatientFaceRig::Style& PatientFaceRig::temperatureStyle() { return kTemperature; }
const PatientFaceRig::Style& PatientFaceRig::infusionStyle() { return kInfusion; }
const PatientFaceRig::Style& PatientFaceRig::resultStyle() { return kResult; }

// Keeps the address of style, not a copy, so the style must outlive the rig; the four static ones
// do. With a null body the size stays at its default.
PatientFaceRig::PatientFaceRig(const Style& style, int patient, Complaint complaint, engine::Sprite* body)
    : m_body(body), m_style(&style), m_character(patient), m_complaint(complaint)
{
    if (m_body) m_bodySize = m_body->getContentSize();
}

engine::Sprite* PatientFaceRig::addPart(const char* pattern, int variant, engine::Vec2 anchor)
{
    engine::Sprite* part = engine::make<engine::Sprite>(pictureName(pattern, m_character, variant));
    if (!part) return nullptr;
    part->setAnchorPoint(anchor);
    m_body->addChild(part, 0);
    return part;
}

void PatientFaceRig::initCharacterExpression()
{
    if (!m_body) return;
    // The per-patient tables are indexed by this number minus one, so a bad one must stop here,
    // before any part is added.
    if (m_character < 1 || m_character > 4) {
        engine::log("face rig (%s): no patient %d", m_style->name, m_character);
        return;
    }
    const int index = m_character - 1;
    const Style& style = *m_style;
    const FacePlacement& at = kPlacement[index];
    const float W = m_bodySize.width, H = m_bodySize.height;
    auto onBody = [&](engine::Vec2 fraction) { return engine::Vec2(fraction.x * W, fraction.y * H); };

    m_browLeft = addPart("character_%d_brow_left_%d.png", style.browVariant, {0.5f, 0});
    m_browRight = addPart("character_%d_brow_right_%d.png", style.browVariant, {0.5f, 0});
    for (engine::Sprite* brow : {m_browLeft, m_browRight}) {
        if (!brow) continue;
        const engine::Vec2 p = onBody(brow == m_browLeft ? at.browLeft : at.browRight);
        brow->setPosition(p.x + brow->getContentSize().width * 0.5f, p.y);
    }

    m_eyeLeft = addPart("character_%d_eye_left_%d.png", style.eyeVariant[index], {0, 0});
    if (m_eyeLeft) m_eyeLeft->setPosition(onBody(at.eyeLeft));
    m_eyeRight = addPart("character_%d_eye_right_%d.png", style.eyeVariant[index], {0, 0});
    if (m_eyeRight) m_eyeRight->setPosition(onBody(at.eyeRight));

    const EyeballStart& start = style.eyeballStart[index];
    // Without eyeballs both pointers stay null, which follow takes as nothing to move.
    if (style.eyeballs[index]) {
        const std::string eyeball = pictureName("character_%d_eyeball.png", m_character, 0);
        if (m_eyeLeft && (m_eyeballLeft = engine::make<engine::Sprite>(eyeball))) {
            m_eyeLeft->addChild(m_eyeballLeft, 0);
            const engine::Size eye = m_eyeLeft->getContentSize();
            m_eyeballLeft->setPosition(eye.width - start.leftInset * m_eyeballLeft->getContentSize().width,
                                        start.leftY * eye.height);
        }
        if (m_eyeRight && (m_eyeballRight = engine::make<engine::Sprite>(eyeball))) {
            m_eyeRight->addChild(m_eyeballRight, 0);
            const engine::Size eye = m_eyeRight->getContentSize();
            m_eyeballRight->setPosition(start.rightInset * m_eyeballRight->getContentSize().width,
                                         start.rightY * eye.height);
            // Hidden but still built: it keeps following touches and can supply the eyeball width
            // used below.
            if (style.hideRightEyeball[index]) m_eyeballRight->setVisible(false);
        }
    }

    m_mouth = addPart("character_%d_mouth_%d.png", style.mouthVariant, {0, 0});
    if (m_mouth) {
        m_mouth->setName("mouth");
        m_mouth->setPosition(onBody(at.mouth));
    }

    // Reference points, with the style's shift of both towards the nose (eyeball widths).
    const float eyeballWidth = m_eyeballLeft ? m_eyeballLeft->getContentSize().width
                               : m_eyeballRight ? m_eyeballRight->getContentSize().width
                                                 : 0;
    const float shift = style.referenceShift[index] * eyeballWidth;
    if (m_eyeLeft) {
        const engine::Vec2 p = m_eyeLeft->getPosition();
        m_eyeLeftRef = engine::Vec2(p.x + shift, p.y + kReferenceRaise * m_eyeLeft->getContentSize().height);
    }
    if (m_eyeRight) {
        const engine::Vec2 p = m_eyeRight->getPosition();
        m_eyeRightRef = engine::Vec2(p.x - shift, p.y + kReferenceRaise * m_eyeRight->getContentSize().height);
    }

    const bool nose = style.nose == NoseRule::Always || (style.nose == NoseRule::ColdOnly && m_complaint == Complaint::Cold);
    // The anchor is the top middle, so the loop's stretch in y grows downwards from a fixed top
    // edge. The variant is unused by this name.
    if (nose && (m_nose = addPart("character_%d_biti.png", 0, {0.5f, 1}))) {
        m_nose->setName("nose");
        const NosePlace& place = style.nosePlace[index];
        const engine::Size size = m_nose->getContentSize();
        // For patient 1 in the examination room, a 640 × 960 body and a 40 × 20 nose give x = 278
        // + 20 = 298 and y = 561.984 + 17, about 579, for the nose's top middle.
        m_nose->setPosition(static_cast<float>(place.xW * W + place.xN * size.width),
                             static_cast<float>(place.yH * H + place.yN * size.height));
        playNoseAnimation();
    }
    if (style.browLoops) {
        playLeftBrowAnimation();
        playRightBrowAnimation();
    }
}

// Scales the offset to a fixed length: a target 30 right and 40 up is 50 away, so the factor is 4
// / 50 and the result lies 2.4 right and 3.2 up. A target 1 unit away still pushes the eyeball out
// to 4.
engine::Vec2 PatientFaceRig::calculateRoundPosition(const engine::Vec2& target, const engine::Vec2& eyeCentre)
{
    const engine::Vec2 offset = target - eyeCentre;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    // Avoids dividing by zero, which would put NaN into the position.
    if (distance == 0) return eyeCentre;
    return eyeCentre + offset * (kEyeballRadius / distance);
}

// Works across three coordinate spaces: the centre is found in the body's, the 4 unit step is
// taken in world space, and the result is turned back into the eye's because the eyeball is its
// child. Measuring in world space keeps the step the same whatever the scale of the body.
void PatientFaceRig::follow(engine::Sprite* eye, engine::Sprite* eyeball, const engine::Vec2& reference,
                            const engine::Vec2& target)
{
    if (!eye || !eyeball) return;
    const engine::Size size = eye->getContentSize();
    // The centre comes from the stored reference, not the eye's present position, so moving an eye
    // after the build would not move it.
    const engine::Vec2 centreInBody(
        reference.x + kCentreFromReferenceX * size.width,
        static_cast<float>(static_cast<double>(reference.y) + kCentreFromReferenceY * size.height));
    const engine::Vec2 centre = m_body->convertToWorldSpace(centreInBody);
    eyeball->setPosition(eye->convertToNodeSpace(calculateRoundPosition(target, centre)));
}

void PatientFaceRig::moveEyesToFollowTouch(const engine::Vec2& point, engine::Node* node)
{
    if (!m_style->followsEyes || !m_body || !node) return;
    const engine::Vec2 target = node->convertToWorldSpace(point);
    follow(m_eyeLeft, m_eyeballLeft, m_eyeLeftRef, target);
    follow(m_eyeRight, m_eyeballRight, m_eyeRightRef, target);
}

// One round is a finite sequence whose last step calls the public play method again, which builds
// the next. The flag picks the method, so each side's sprite and angle stay in one place.
void PatientFaceRig::browLoop(engine::Sprite* brow, float degrees, bool left)
{
    if (!brow) return;
    brow->stopAllActions();
    // The callback's RefPtr keeps the rig alive as long as the action holds it. The rig points to
    // its sprites without owning them, so this closes no ownership circle.
    brow->runAction(engine::make<engine::Sequence>(
        engine::make<engine::RotateTo>(kBrowTiltTime, degrees),
        engine::make<engine::Delay>(kBrowHold),
        engine::make<engine::RotateTo>(kBrowBackTime, 0),
        engine::make<engine::Delay>(kBrowRest),
        engine::make<engine::Call>([self = engine::RefPtr(this), left] {
            if (left) {
                self->playLeftBrowAnimation();
            } else {
                self->playRightBrowAnimation();
            }
        })));
}

void PatientFaceRig::playLeftBrowAnimation() { browLoop(m_browLeft, kBrowTilt, true); }

void PatientFaceRig::playRightBrowAnimation() { browLoop(m_browRight, -kBrowTilt, false); }

void PatientFaceRig::playNoseAnimation()
{
    if (!m_nose) return;
    if (m_style->noseOpacityReset) m_nose->setOpacity(255);
    m_nose->stopAllActions();
    // Drawn anew each round, since the loop re-enters this method.
    const float rest = kNoseRestBase + static_cast<float>(std::rand() % kNoseRestChoices);
    // Both scales are absolute, so a round restarted in mid-stretch still reaches 1.3 and returns
    // to 1 without building up.
    m_nose->runAction(engine::make<engine::Sequence>(
        engine::make<engine::ScaleTo>(kNoseStretchTime, 1, kNoseStretchY),
        engine::make<engine::Delay>(kNoseHold),
        engine::make<engine::ScaleTo>(kNoseBackTime, 1, 1),
        engine::make<engine::Delay>(rest),
        engine::make<engine::Call>([self = engine::RefPtr(this)] { self->playNoseAnimation(); })));
}

} // namespace clinic
