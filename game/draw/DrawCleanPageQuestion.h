// The question the clean-page button asks, in pictures only: a card with the clean-page badge on
// top and two round answers, a green one showing a drawn-on page (keep the drawing) and a coral one
// showing a blank, sparkling page (clean it). The green, safe answer is on the left, as in the
// game's exit question. The Back key answers "keep". The owner shows it in a pop layer and hears
// the answer once.
#pragma once

#include "engine/base/Callback.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
enum class ControlEvent : unsigned;
} // namespace engine

namespace clinic::studio {

class DrawCleanPageQuestion : public engine::Layer {
public:
    static constexpr const char* kCardPicture = "DrawResources/ui/draw_uibg4.png";

    // A window-sized layer with the card in its middle. Autoreleased; null on failure.
    static DrawCleanPageQuestion* create();
    bool init() override;

    // Not retained; the selector is called with this question, at most once.
    void setListener(engine::Ref* listener) { m_pListener = listener; }
    void setAnsweredSelector(engine::SEL_CallFuncO selector) { m_pAnsweredSelector = selector; }
    // After the answer: whether it was "clean the page".
    bool getCleans() const { return m_bCleans; }

    engine::Sprite* getCard() const { return m_pCard; }
    engine::Button* getKeepButton() const { return m_pKeepButton; }
    engine::Button* getCleanButton() const { return m_pCleanButton; }

    void onBackKey() override;

protected:
    DrawCleanPageQuestion() = default;

private:
    void keepTouched(engine::Ref* sender, engine::ControlEvent event);
    void cleanTouched(engine::Ref* sender, engine::ControlEvent event);
    void answer(bool cleans);

    engine::Ref* m_pListener = nullptr;   // raw, not owned: the studio, which the question lives in
    engine::SEL_CallFuncO m_pAnsweredSelector = nullptr;
    bool m_bCleans = false;
    bool m_bAnswered = false;
    engine::Sprite* m_pCard = nullptr;                 // child
    engine::Button* m_pKeepButton = nullptr;    // child
    engine::Button* m_pCleanButton = nullptr;   // child
};

} // namespace clinic::studio
