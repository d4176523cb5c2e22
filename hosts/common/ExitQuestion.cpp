// The drawn exit question: layout, touches and keys.
#include "hosts/common/ExitQuestion.h"

#include "engine/core/Touch.h"
#include "engine/scene/Sprite.h"
#include "game/scenekit/ModalCard.h"

using namespace clinic::kit;

namespace pocketclinic::host {

namespace {

// Design units, in the card's own space (the card picture is 280 × 170).
constexpr float kButtonOffset = 70;   // each button's centre from the card's middle
constexpr float kButtonLift = 3;      // above the middle: the card's drop is below
constexpr float kButtonRadius = 50;   // the round face a finger hits

} // namespace

ExitQuestion* ExitQuestion::create()
{
    auto* question = new ExitQuestion();
    if (!question->init()) {
        question->release();
        return nullptr;
    }
    question->autorelease();
    return question;
}

bool ExitQuestion::init()
{
    if (!Layer::init()) return false;
    engine::Sprite* card = ModalCard::addTo(this, "exit_card.png", kTouchPriority);
    if (!card) return false;
    m_card = card;
    const engine::Size cardSize = card->getContentSize();
    const engine::Vec2 middle(cardSize.width / 2, cardSize.height / 2 + kButtonLift);

    m_focusRing = engine::Sprite::create("exit_focus.png");
    if (m_focusRing) card->addChild(m_focusRing, 0);

    auto makeButton = [&](Button& button, const char* normal, const char* pressed, float dx, Answer answer) {
        button.answer = answer;
        button.normal = engine::Sprite::create(normal);
        button.pressed = engine::Sprite::create(pressed);
        if (!button.normal || !button.pressed) return false;
        for (engine::Sprite* s : {button.normal, button.pressed}) {
            s->setPosition(engine::Vec2(middle.x + dx, middle.y));
            card->addChild(s, 1);
        }
        button.pressed->setVisible(false);
        return true;
    };
    if (!makeButton(m_keep, "exit_keep1.png", "exit_keep2.png", -kButtonOffset, Answer::KeepPlaying)) return false;
    if (!makeButton(m_leave, "exit_leave1.png", "exit_leave2.png", kButtonOffset, Answer::Leave)) return false;
    placeFocus();
    return true;
}

engine::Vec2 ExitQuestion::keepCentre() const { return m_card->convertToWorldSpace(m_keep.normal->getPosition()); }
engine::Vec2 ExitQuestion::leaveCentre() const { return m_card->convertToWorldSpace(m_leave.normal->getPosition()); }

void ExitQuestion::placeFocus()
{
    if (!m_focusRing) return;
    const Button& chosen = m_focus == Answer::Leave ? m_leave : m_keep;
    m_focusRing->setPosition(chosen.normal->getPosition());
}

void ExitQuestion::onKey(Key key)
{
    if (m_answer != Answer::None) return;
    switch (key) {
    case Key::Back:
        answer(Answer::KeepPlaying);
        break;
    case Key::Previous:
    case Key::Next:
        // Two buttons: either direction goes to the other one.
        m_focus = m_focus == Answer::KeepPlaying ? Answer::Leave : Answer::KeepPlaying;
        placeFocus();
        break;
    case Key::Confirm:
        answer(m_focus);
        break;
    }
}

ExitQuestion::Answer ExitQuestion::hit(const engine::Touch* touch) const
{
    for (const Button* button : {&m_keep, &m_leave}) {
        const engine::Vec2 p = m_card->convertToNodeSpace(touch->getLocation()) - button->normal->getPosition();
        if (p.x * p.x + p.y * p.y <= kButtonRadius * kButtonRadius) return button->answer;
    }
    return Answer::None;
}

void ExitQuestion::showPressed(Answer which)
{
    for (Button* button : {&m_keep, &m_leave}) {
        button->normal->setVisible(button->answer != which);
        button->pressed->setVisible(button->answer == which);
    }
}

void ExitQuestion::answer(Answer which)
{
    m_answer = which;
    m_focus = which;
    placeFocus();
    showPressed(which);
}

bool ExitQuestion::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    // Every touch is claimed, so nothing under the question sees it; only the first one that
    // lands on a button is followed.
    if (m_answer != Answer::None || m_touch) return true;
    m_pressed = hit(touch);
    if (m_pressed != Answer::None) {
        m_touch = touch;
        showPressed(m_pressed);
    }
    return true;
}

void ExitQuestion::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (touch != m_touch || m_answer != Answer::None) return;
    // Sliding off the button lifts it; sliding back presses it again, as a phone's button does.
    showPressed(hit(touch) == m_pressed ? m_pressed : Answer::None);
}

void ExitQuestion::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (touch != m_touch) return;
    m_touch = nullptr;
    if (m_answer != Answer::None) return;
    if (hit(touch) == m_pressed) answer(m_pressed);
    else showPressed(Answer::None);
    m_pressed = Answer::None;
}

void ExitQuestion::onTouchCancelled(engine::Touch* touch, engine::Event*)
{
    if (touch != m_touch) return;
    m_touch = nullptr;
    m_pressed = Answer::None;
    if (m_answer == Answer::None) showPressed(Answer::None);
}

} // namespace pocketclinic::host
