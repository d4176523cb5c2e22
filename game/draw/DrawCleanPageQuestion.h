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

    // Called with this question, at most once. Kept while the question lives: the studio, which
    // the question lives in, may capture itself raw.
    void setOnAnswered(engine::ObjectCallback callback) { m_onAnswered = std::move(callback); }
    // After the answer: whether it was "clean the page".
    bool getCleans() const { return m_cleans; }

    engine::Sprite* getCard() const { return m_card; }
    engine::Button* getKeepButton() const { return m_keepButton; }
    engine::Button* getCleanButton() const { return m_cleanButton; }

    void onBackKey() override;

protected:
    DrawCleanPageQuestion() = default;

private:
    void keepTouched(engine::Ref* sender, engine::ControlEvent event);
    void cleanTouched(engine::Ref* sender, engine::ControlEvent event);
    void answer(bool cleans);

    engine::ObjectCallback m_onAnswered;
    bool m_cleans = false;
    bool m_answered = false;
    engine::Sprite* m_card = nullptr;                 // child
    engine::Button* m_keepButton = nullptr;    // child
    engine::Button* m_cleanButton = nullptr;   // child
};

} // namespace clinic::studio
