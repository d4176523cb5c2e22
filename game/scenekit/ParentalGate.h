// The parental gate: before anything takes the player out of the game (mail, the other apps, a
// kiosk's way out) a card asks a grown-up to type a number that is written in words ("Type seven,
// two, nine, four"; in Japanese with kanji numerals) on a drawn keypad whose ten keys lie in
// another order for every question. A child who cannot read passes by chance once in ten thousand
// tries: whatever keys are hit, the four digits typed are a uniform draw, since the keys move.
//
// While it shows it takes every touch (targeted, swallowing, asked before the game's menus and
// tools). A key is pressed when a finger lands on it while no other finger is down; the fourth
// digit is judged at once. A wrong answer shakes the card and asks a new question; the third wrong
// answer in a row shuts the gate for kLockSeconds, shown by a drawn clock, and the lock holds for
// every gate shown meanwhile (game time: frames stop while the app is in the background). The gate is cancelled (nothing runs) by a touch that begins outside
// the card, by Back (BackKeyLayer asks cancelShown()), or after kTimeout seconds without a key.
//
// The setting kSettingKey = 0 in the settings store turns it off: ask() then runs the action at once.
#pragma once

#include "engine/base/Callback.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace clinic::kit {

class ParentalGate : public engine::Layer {
public:
    static constexpr const char* kSettingKey = "PocketClinic_Parent_Gate";
    // Before the game's controls (−128) and their pop layers; after a host's exit question (−1024).
    static constexpr int kTouchPriority = -512;
    // Over anything a scene adds to itself.
    static constexpr int kZOrder = 1 << 20;
    // Seconds without a key before the card goes by itself.
    static constexpr float kTimeout = 30;
    static constexpr int kAnswerLength = 4;
    static constexpr int kFailuresBeforeLock = 3;
    static constexpr double kLockSeconds = 60;
    // Key `d` (0 to 9) carries the tag kKeyTag + d, for scripts that find it.
    static constexpr int kKeyTag = 7000;

    enum class Result { Open, Passed, Cancelled };

    // The gate is on unless the settings store says kSettingKey = 0.
    static bool isEnabled();

    // Runs `onPass()` once a grown-up has passed the gate (at once when the gate is off). The gate
    // shows over the scene `owner` is in (over `owner` when it is in none); it keeps the callable,
    // and what it captures, until it closes: capture a RefPtr to the object it calls. With a gate
    // shown already, nothing new is asked and that gate is returned. Returns the gate shown (valid while it is on the stage), or null when onPass ran at
    // once or the gate's pictures are missing (then nothing runs: a missing picture must not open
    // the way out).
    static ParentalGate* ask(engine::Node* owner, engine::Callback onPass);

    // The gate on the stage, or null.
    static ParentalGate* shown();
    // Cancels the gate on the stage; false when there is none. Back calls it first.
    static bool cancelShown();
    // Wrong answers in a row and the lock they set live for the process; a test starts afresh.
    static void forgetFailures();

    // Window-sized, the card in its middle. Autoreleased; null when a picture is missing.
    static ParentalGate* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Closes the gate without running the action.
    void cancel();
    // A typed key (a desktop's grown-up): the digit 0 to 9, judged as a tap on its key is. Any
    // other value is a key that is no digit, or one pressed while a hand is on the keyboard
    // (two other keys held: mashing): a wrong answer.
    void enterDigit(int digit);

    Result getResult() const { return m_result; }
    // Whether the lock after three wrong answers shuts the gate now (the clock shows).
    bool isLocked() const;
    // Digits typed towards the current question.
    const std::string& getTyped() const { return m_typed; }
    // The current question's answer, as digits; what a test or a play script types.
    const std::string& getAnswer() const { return m_answer; }
    // The question as shown.
    std::string getQuestion() const;
    // The centre of key `digit` (0 to 9) in world space (design units); (0, 0) for another digit.
    engine::Vec2 keyCentre(int digit) const;
    engine::Sprite* getCard() const { return m_card; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void update(float dt) override;

protected:
    ParentalGate() = default;

private:
    void setAction(engine::Callback onPass);
    void newQuestion();
    void press(int digit);
    void wrong();
    void showLock(bool locked);
    void pass();
    void close();
    void restartTimeout();
    void timedOut();

    engine::Callback m_onPass; // cleared on close, with what it captures
    engine::Sprite* m_card = nullptr;                 // child of this layer
    engine::Label* m_question = nullptr;              // child of the card
    engine::Label* m_typedLabel = nullptr;            // child of the card: the typed digits
    std::array<engine::Sprite*, 10> m_keys{};        // children of the card, by digit
    engine::Node* m_clock = nullptr;                  // child of the card: ring and hand, while locked
    engine::Sprite* m_clockHand = nullptr;            // child of the clock
    engine::Sprite* m_lock = nullptr;                 // child of the card
    std::string m_answer;
    std::string m_typed;
    std::vector<int> m_fingers;                       // ids of the fingers down on the gate
    bool m_showingLock = false;
    Result m_result = Result::Open;
};

} // namespace clinic::kit
