// The parental gate: before anything takes the player out of the game (mail, the other apps, a
// kiosk's way out) a card asks for something a small child does not do by chance and a grown-up
// does at once without reading: one stroke of a finger through three numbered dots, 1, 2, 3, that
// lie in another order every time.
//
// While it shows it takes every touch (targeted, swallowing, asked before the game's menus and
// tools) and follows only the first finger that lands on the card; other fingers are swallowed
// and ignored. It passes when that finger has gone 1 → 2 → 3. It fails (nothing runs) when the
// finger reaches a dot out of turn or is lifted after the first dot; it is cancelled (nothing
// runs) by a touch that begins outside the card, by Back (BackKeyLayer asks cancelShown()), or
// when nothing has passed it within kTimeout seconds. A touch on the card that reaches no dot
// changes nothing.
//
// The setting kSettingKey = 0 in the settings store turns it off: ask() then runs the action at once.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <array>

namespace engine {
class Sprite;
}

namespace clinic::kit {

class ParentalGate : public engine::Layer {
public:
    static constexpr const char* kSettingKey = "PocketClinic_Parent_Gate";
    // Before the game's controls (−128) and their pop layers; after a host's exit question (−1024).
    static constexpr int kTouchPriority = -512;
    // Over anything a scene adds to itself.
    static constexpr int kZOrder = 1 << 20;
    static constexpr float kTimeout = 20;
    static constexpr int kDotCount = 3;

    enum class Result { Open, Passed, Failed, Cancelled };

    // The gate is on unless the settings store says kSettingKey = 0.
    static bool isEnabled();

    // Runs `target->*onPass()` once a grown-up has passed the gate (at once when the gate is off).
    // The gate shows over the scene `owner` is in (over `owner` when it is in none); it retains
    // `target` until it closes. With a gate shown already, nothing new is asked and that gate is
    // returned. Returns the gate shown (valid while it is on the stage), or null when onPass ran at
    // once or the gate's pictures are missing (then nothing runs: a missing picture must not open
    // the way out).
    static ParentalGate* ask(engine::Node* owner, engine::Ref* target, engine::SEL_CallFunc onPass);

    // The gate on the stage, or null.
    static ParentalGate* shown();
    // Cancels the gate on the stage; false when there is none. Back calls it first.
    static bool cancelShown();

    // Window-sized, the card in its middle. Autoreleased; null when a picture is missing.
    static ParentalGate* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Closes the gate without running the action.
    void cancel();
    // The keyboard's way (a desktop's grown-up): the digits 1, 2, 3 typed in turn join the dots as
    // the stroke does; any other digit fails the gate.
    void enterDigit(int digit);

    Result getResult() const { return m_result; }
    // How many dots the followed finger has gone through in turn (0 to 3).
    int getReached() const { return m_reached; }
    // The centre of dot `number` (1 to 3) in world space (design units); (0, 0) for another number.
    engine::Vec2 dotCentre(int number) const;
    engine::Sprite* getCard() const { return m_card; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    ParentalGate() = default;

private:
    void setAction(engine::Ref* target, engine::SEL_CallFunc onPass);
    void follow(const engine::Vec2& cardPoint);
    void fingerLifted();
    void pass();
    void fail();
    void close();
    void timedOut();
    void addSegment(const engine::Vec2& from, const engine::Vec2& to, engine::Sprite* segment = nullptr);

    engine::RefPtr<engine::Ref> m_target;
    engine::SEL_CallFunc m_onPass = nullptr;
    engine::Sprite* m_card = nullptr;                          // child of this layer
    std::array<engine::Sprite*, kDotCount> m_obDots{};          // children of the card, dot 1 first
    std::array<engine::Sprite*, kDotCount> m_obRings{};         // children of the card, shown once reached
    engine::Sprite* m_liveSegment = nullptr;                   // child of the card: last dot to the finger
    int m_followed = -1;                                       // id of the followed touch, −1 when none
    int m_reached = 0;
    Result m_result = Result::Open;
};

} // namespace clinic::kit
