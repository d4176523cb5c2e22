// The exit question that hosts without a Java side draw over the game when Back asks to quit:
// a card with two picture buttons a child who cannot read understands, "keep playing" (the play
// triangle) and "leave" (a door with an arrow out). It needs no window manager, font or helper
// program: it is game pictures on the game's own stage.
//
// Answered by a finger (tap a button; the press follows the touch that began it, other fingers
// are swallowed and ignored), or by keys through onKey(). While it shows it swallows every touch,
// so nothing under it reacts.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace pocketclinic::host {

class ExitQuestion : public engine::Layer {
public:
    enum class Answer { None, KeepPlaying, Leave };
    enum class Key { Back, Previous, Next, Confirm };

    // Touches are asked of it before anything of the game (the game's controls use -128 and up).
    static constexpr int kTouchPriority = -1024;

    // Window-sized, the card in its middle, "keep playing" chosen for the keys. Autoreleased.
    static ExitQuestion* create();
    bool init() override;

    // Back answers "keep playing" (as Back closes a dialog); Previous and Next move the keys'
    // choice between the two buttons; Confirm answers with the chosen one. Ignored once answered.
    void onKey(Key key);
    // What the player answered; None until then. The host polls it between frames.
    Answer getAnswer() const { return m_answer; }
    // The button the keys have chosen.
    Answer getFocus() const { return m_focus; }

    // Window points (design units) of the two buttons' centres, for tests and tools.
    engine::Vec2 keepCentre() const;
    engine::Vec2 leaveCentre() const;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    ExitQuestion() = default;

private:
    struct Button {
        engine::Sprite* normal = nullptr;  // children of the card, alive while it is
        engine::Sprite* pressed = nullptr;
        Answer answer = Answer::None;
    };
    Answer hit(const engine::Touch* touch) const;
    void showPressed(Answer which);
    void answer(Answer which);
    void placeFocus();

    Button m_keep, m_leave;
    engine::Node* m_card = nullptr;         // child, alive while this layer is
    engine::Sprite* m_focusRing = nullptr;  // child of the card
    const engine::Touch* m_touch = nullptr; // the touch that pressed a button; compared, never used
    Answer m_pressed = Answer::None;        // the button under that touch
    Answer m_focus = Answer::KeepPlaying;
    Answer m_answer = Answer::None;
};

} // namespace pocketclinic::host
