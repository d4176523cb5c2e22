// The parental gate: the question, the moving keypad, the lock after wrong answers, closing.
#include "game/scenekit/ParentalGate.h"

#include "engine/actions/Call.h"
#include "engine/actions/Delay.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/platform/TimeSource.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/PlatformServices.h"
#include "game/scenekit/ModalCard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <random>

namespace clinic::kit {

namespace {

// Card space, design units (the card picture is 260 × 250): the question on top, the typed digits
// under it, two rows of five keys; while locked, the lock over a clock in the keys' place.
constexpr engine::Vec2 kQuestionAt{130, 210};
constexpr engine::Vec2 kTypedAt{130, 156};
constexpr float kKeyColumns[5] = {34, 82, 130, 178, 226};
constexpr float kKeyRows[2] = {100, 46};
constexpr float kKeyScale = 0.72f;  // the 64-unit dot picture as a 46-unit key
constexpr float kKeyRadius = 24;    // the round face a finger hits
constexpr engine::Vec2 kLockAt{130, 200};
constexpr engine::Vec2 kClockAt{130, 92};
constexpr float kClockScale = 1.2f; // the 76-unit ring as the clock's face
constexpr float kHandLength = 34;
constexpr float kQuestionSize = 15, kTypedSize = 26;
constexpr const char* kFont = "DejaVuSans-Bold";
constexpr engine::Rgb kInk{91, 59, 49};

// The card's "no" before the next question: a short shake sideways.
constexpr float kShakeStep = 0.05f, kShakeDistance = 8;
constexpr int kTimeoutTag = 1;

const char* const kEnglishDigits[10] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const kKanjiDigits[10] = {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九"};

ParentalGate* g_shown = nullptr; // set in onEnter, cleared in onExit: never outlives the gate

// Process-wide, so that closing the card and asking again neither forgives a wrong answer nor
// lifts the lock. The lock counts down in game time, shown or not (frames stop in the background).
struct Failures {
    int inRow = 0;
    double lockLeft = 0; // seconds
};
Failures g_failures;

void startLock()
{
    g_failures.lockLeft = ParentalGate::kLockSeconds;
    engine::SceneRunner::instance()->getScheduler()->scheduleFunction(
        [](float dt) {
            g_failures.lockLeft -= dt;
            if (g_failures.lockLeft <= 0) engine::SceneRunner::instance()->getScheduler()->unscheduleFunction(&g_failures);
        },
        &g_failures);
}

// The C library's generator is left alone (the scenes' random pictures must not depend on whether
// a gate was shown); the engine's clock, pinned in seeded runs, keeps a seeded run repeatable.
std::minstd_rand& questionRandom()
{
    static std::minstd_rand generator;
    static unsigned showings = 0;
    // Milliseconds of the clock, wrapped to 32 bits (the seconds since 1970 overflow them).
    const auto millis = static_cast<uint64_t>(engine::currentTimeSeconds() * 1000);
    generator.seed(static_cast<unsigned>(millis & 0xffffffffu) + 7919u * ++showings);
    return generator;
}

// Four digits that a hand rolled along the keyboard's number row, or one key held down, cannot type.
bool typedByAccident(const std::string& digits)
{
    if (std::all_of(digits.begin(), digits.end(), [&](char c) { return c == digits[0]; })) return true;
    static const std::string rows[] = {"1234567890", "0987654321"};
    return std::any_of(std::begin(rows), std::end(rows), [&](const std::string& row) { return row.find(digits) != std::string::npos; });
}

} // namespace

bool ParentalGate::isEnabled()
{
    return engine::SettingsStore::instance()->getIntegerForKey(kSettingKey, 1) != 0;
}

ParentalGate* ParentalGate::shown() { return g_shown; }

bool ParentalGate::cancelShown()
{
    if (!g_shown) return false;
    g_shown->cancel();
    return true;
}

void ParentalGate::forgetFailures()
{
    g_failures = Failures{};
    engine::SceneRunner::instance()->getScheduler()->unscheduleFunction(&g_failures);
}

ParentalGate* ParentalGate::ask(engine::Node* owner, engine::Callback onPass)
{
    if (!isEnabled()) {
        if (onPass) onPass();
        return nullptr;
    }
    if (g_shown) return g_shown;
    ParentalGate* gate = engine::make<ParentalGate>();
    if (!gate) {
        engine::log("parent gate: its pictures are missing; nothing leaves the game");
        return nullptr;
    }
    gate->setAction(std::move(onPass));
    engine::Node* root = owner;
    while (root && root->getParent()) root = root->getParent();
    if (root) root->addChild(gate, kZOrder);
    engine::log("parent gate: shown");
    return gate;
}

bool ParentalGate::init()
{
    if (!engine::Layer::init()) return false;
    m_card = ModalCard::addTo(this, "gate_card.png", kTouchPriority);
    m_lock = engine::make<engine::Sprite>("gate_lock.png");
    engine::Sprite* ring = engine::make<engine::Sprite>("gate_ring.png");
    m_clockHand = engine::make<engine::Sprite>("gate_line.png");
    m_question = engine::make<engine::Label>("", kFont, kQuestionSize);
    m_typedLabel = engine::make<engine::Label>("", kFont, kTypedSize);
    if (!m_card || !m_lock || !ring || !m_clockHand || !m_question || !m_typedLabel) return false;

    for (int digit = 0; digit < 10; ++digit) {
        char name[32];
        std::snprintf(name, sizeof name, "gate_dot_%d.png", digit);
        m_keys[digit] = engine::make<engine::Sprite>(name);
        if (!m_keys[digit]) return false;
        m_keys[digit]->setScale(kKeyScale);
        m_keys[digit]->setTag(kKeyTag + digit);
        m_card->addChild(m_keys[digit]);
    }
    m_question->setColor(kInk);
    m_question->setPosition(kQuestionAt);
    m_card->addChild(m_question);
    m_typedLabel->setColor(kInk);
    m_typedLabel->setPosition(kTypedAt);
    m_card->addChild(m_typedLabel);

    // The clock: a ring with one hand that goes round once while the gate is shut.
    m_clock = engine::make<engine::Node>();
    m_clock->setPosition(kClockAt);
    ring->setScale(kClockScale);
    m_clock->addChild(ring);
    m_clockHand->setAnchorPoint({0, 0.5f});
    m_clockHand->setScaleX(kHandLength / m_clockHand->getContentSize().width);
    m_clock->addChild(m_clockHand, 1);
    m_card->addChild(m_clock);
    m_lock->setPosition(kLockAt);
    m_card->addChild(m_lock);

    const bool locked = isLocked();
    if (!locked) newQuestion();
    showLock(locked);
    scheduleUpdate();
    return true;
}

void ParentalGate::setAction(engine::Callback onPass) { m_onPass = std::move(onPass); }

void ParentalGate::onEnter()
{
    engine::Layer::onEnter();
    g_shown = this;
}

void ParentalGate::onExit()
{
    if (g_shown == this) g_shown = nullptr;
    engine::Layer::onExit();
}

bool ParentalGate::isLocked() const { return g_failures.lockLeft > 0; }

std::string ParentalGate::getQuestion() const { return m_question ? m_question->getString() : std::string(); }

engine::Vec2 ParentalGate::keyCentre(int digit) const
{
    if (digit < 0 || digit > 9 || !m_keys[digit]) return {};
    return m_card->convertToWorldSpace(m_keys[digit]->getPosition());
}

// ---- the question ----

void ParentalGate::newQuestion()
{
    std::minstd_rand& generator = questionRandom();
    do {
        m_answer.clear();
        for (int i = 0; i < kAnswerLength; ++i) m_answer += char('0' + generator() % 10);
    } while (typedByAccident(m_answer));
    m_typed.clear();

    const bool japanese = clinic::PlatformServices::currentLanguage() == 1;
    std::string words;
    for (size_t i = 0; i < m_answer.size(); ++i) {
        const int d = m_answer[i] - '0';
        if (i > 0) words += japanese ? "・" : ", ";
        words += japanese ? kKanjiDigits[d] : kEnglishDigits[d];
    }
    m_question->setString(japanese ? "数字を入力してください\n" + words : "Grown-ups, please type:\n" + words);
    m_typedLabel->setString("_ _ _ _");

    // Every question moves the keys, so where a finger lands says nothing about the digit.
    int places[10];
    std::iota(std::begin(places), std::end(places), 0);
    std::shuffle(std::begin(places), std::end(places), generator);
    for (int digit = 0; digit < 10; ++digit) {
        const int place = places[digit];
        m_keys[digit]->setPosition(kKeyColumns[place % 5], kKeyRows[place / 5]);
    }
    engine::log("parent gate: question %s", m_answer.c_str());
}

void ParentalGate::press(int digit)
{
    if (m_result != Result::Open || m_showingLock) return;
    if (m_card->numberOfRunningActions() > 0) return; // the card is still shaking its head
    restartTimeout();
    if (digit < 0 || digit > 9) {
        wrong();
        return;
    }
    m_typed += char('0' + digit);
    std::string shown;
    for (int i = 0; i < kAnswerLength; ++i) {
        if (i > 0) shown += ' ';
        shown += i < int(m_typed.size()) ? m_typed[i] : '_';
    }
    m_typedLabel->setString(shown);
    if (int(m_typed.size()) < kAnswerLength) return;
    if (m_typed == m_answer) pass();
    else wrong();
}

void ParentalGate::enterDigit(int digit) { press(digit); }

void ParentalGate::wrong()
{
    ++g_failures.inRow;
    engine::log("parent gate: failed (%d in a row)", g_failures.inRow);
    if (g_failures.inRow >= kFailuresBeforeLock) {
        g_failures.inRow = 0;
        startLock();
        showLock(true);
        return;
    }
    m_typed.clear();
    m_card->runAction(engine::make<engine::Sequence>(
        engine::make<engine::MoveBy>(kShakeStep, engine::Vec2{kShakeDistance, 0}), engine::make<engine::MoveBy>(2 * kShakeStep, engine::Vec2{-2 * kShakeDistance, 0}),
         engine::make<engine::MoveBy>(kShakeStep, engine::Vec2{kShakeDistance, 0}),
         engine::make<engine::Call>([self = engine::RefPtr(this)] { self->newQuestion(); })));
}

void ParentalGate::showLock(bool locked)
{
    m_showingLock = locked;
    m_clock->setVisible(locked);
    m_lock->setVisible(locked);
    m_question->setVisible(!locked);
    m_typedLabel->setVisible(!locked);
    for (engine::Sprite* key : m_keys) key->setVisible(!locked);
    if (locked) {
        stopActionByTag(kTimeoutTag); // a shut gate stays up until the clock has gone round
        update(0);
    } else {
        restartTimeout();
    }
}

void ParentalGate::update(float)
{
    if (!m_showingLock) return;
    const double left = g_failures.lockLeft;
    if (left <= 0) {
        showLock(false);
        newQuestion();
        return;
    }
    // Twelve o'clock when the lock starts, round once to twelve again when it ends.
    const double done = 1 - left / kLockSeconds;
    m_clockHand->setRotation(float(-90 + 360 * done));
}

// ---- touches ----

bool ParentalGate::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Every touch is claimed and swallowed while the gate shows.
    if (m_result != Result::Open) return true;
    const bool alone = m_fingers.empty();
    m_fingers.push_back(touch->getID());
    const engine::Vec2 p = m_card->convertTouchToNodeSpace(touch);
    const engine::Size card = m_card->getContentSize();
    if (p.x < 0 || p.y < 0 || p.x > card.width || p.y > card.height) {
        if (alone) cancel();
        return true;
    }
    // A second finger is a hand on the card, not a grown-up choosing a key.
    if (!alone) return true;
    for (int digit = 0; digit < 10; ++digit) {
        const engine::Vec2 d = p - m_keys[digit]->getPosition();
        if (m_keys[digit]->isVisible() && d.x * d.x + d.y * d.y <= kKeyRadius * kKeyRadius) {
            press(digit);
            break;
        }
    }
    return true;
}

void ParentalGate::onTouchMoved(engine::Touch*, engine::Event*) {}

void ParentalGate::onTouchEnded(engine::Touch* touch, engine::Event*) { std::erase(m_fingers, touch->getID()); }

void ParentalGate::onTouchCancelled(engine::Touch* touch, engine::Event*) { std::erase(m_fingers, touch->getID()); }

// ---- closing ----

void ParentalGate::pass()
{
    m_result = Result::Passed;
    g_failures.inRow = 0;
    // The action runs with the gate gone, so what it shows (a mail composer, a dialog) is on top.
    const engine::Callback onPass = std::move(m_onPass);
    engine::log("parent gate: passed");
    close();
    if (onPass) onPass();
}

void ParentalGate::cancel()
{
    if (m_result != Result::Open) return;
    m_result = Result::Cancelled;
    engine::log("parent gate: cancelled");
    close();
}

void ParentalGate::restartTimeout()
{
    stopActionByTag(kTimeoutTag);
    engine::Action* timeout = engine::make<engine::Sequence>(
        engine::make<engine::Delay>(kTimeout), engine::make<engine::Call>([self = engine::RefPtr(this)] { self->timedOut(); }));
    timeout->setTag(kTimeoutTag);
    runAction(timeout);
}

void ParentalGate::timedOut() { cancel(); }

void ParentalGate::close()
{
    m_onPass = nullptr;
    unscheduleUpdate();
    // This may run inside the gate's own touch callback or action: stay alive to the frame's end.
    keepUntilFrameEnd();
    if (getParent()) removeFromParentAndCleanup(true);
}

} // namespace clinic::kit
