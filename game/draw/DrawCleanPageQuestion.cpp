/*
 * Shows a card with a badge and two picture buttons, and reports one answer to its owner. Both
 * buttons and the Back key end in answer(), which stores the choice before calling the callback,
 * so the owner can read getCleans() from inside it. Later answers are ignored.
 */
#include "game/draw/DrawCleanPageQuestion.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/NinePatchSprite.h"
#include "engine/scene/Sprite.h"
#include "game/draw/DrawButtonParts.h"
#include "game/draw/MenuButton.h"
#include "game/draw/DrawButtonParts.h"

namespace clinic::studio {
namespace {

// The card's size should its picture be missing, and where its parts sit on it (units from its
// lower-left corner).
constexpr float kCardWidth = 260, kCardHeight = 190;
constexpr float kBadgeY = 140, kBadgeScale = 1.3f;
constexpr float kAnswerY = 62, kKeepX = 70, kCleanX = 190;
// The answers' icons on their normal and their pressed faces.
constexpr float kAnswerIconScale[2] = {1.0f, 0.92f};

engine::Button* answerButton(const char* normal, const char* pressed, const char* icon)
{
    const std::vector<ButtonIcon> icons = {{icon}};
    // The icon sits 2 units below the face's centre at full size; the pressed face below passes
    // -2, which puts it 2 units above the centre at 0.92.
    engine::NinePatchSprite* face = backgroundWithIcons(normal, icons, kAnswerIconScale[0], 2);
    MenuButton* button = MenuButton::create(face);
    if (!button) return nullptr;
    button->setPreferredSize(face->getOriginalSize());
    button->setBackgroundSpriteForState(backgroundWithIcons(pressed, icons, kAnswerIconScale[1], -2),
                                        engine::ControlState::Highlighted);
    button->setZoomOnTouchDown(false);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return button;
}

} // namespace

DrawCleanPageQuestion* DrawCleanPageQuestion::create()
{
    auto* question = new DrawCleanPageQuestion();
    // A half-built question is deleted here, as it has not been autoreleased yet.
    if (!question->init()) {
        delete question;
        return nullptr;
    }
    question->autorelease();
    return question;
}

bool DrawCleanPageQuestion::init()
{
    if (!engine::Layer::init()) return false;
    setKeypadEnabled(true);
    const float s = kUiScale;
    const engine::Size size = getContentSize();

    m_card = panelPicture(kCardPicture, engine::Size(kCardWidth * s, kCardHeight * s));
    m_card->setPosition(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    // The low z-order keeps the card behind the badge and the answers, which are its siblings and
    // not its children.
    addChild(m_card, -999);
    // The parts are placed in the layer's space, so the card's lower-left corner is worked out
    // first. A 260 × 190 card centred in a 480 × 320 layer has it at (110, 65), which puts the
    // keep button at (180, 127) and the clean button at (300, 127).
    const engine::Vec2 corner = m_card->getPosition() - engine::Vec2(m_card->getContentSize().width * 0.5f,
                                                                       m_card->getContentSize().height * 0.5f);

    // The badge: the clean-page button's own face, so the child sees what was pressed.
    engine::NinePatchSprite* badge = backgroundWithIcons("draw_qkd1.png", {{"draw_qkic.png"}}, 1.0f);
    badge->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    badge->setScale(kBadgeScale);
    badge->setPosition(corner + engine::Vec2(kCardWidth * 0.5f * s, kBadgeY * s));
    addChild(badge);

    m_keepButton = answerButton("draw_qkan1.png", "draw_qkan2.png", "draw_qkkeep.png");
    m_cleanButton = answerButton("draw_qkan3.png", "draw_qkan4.png", "draw_qkclean.png");
    // Checked before either pointer is used; returning false makes create() give null.
    if (!m_keepButton || !m_cleanButton) return false;
    m_keepButton->setPosition(corner + engine::Vec2(kKeepX * s, kAnswerY * s));
    m_cleanButton->setPosition(corner + engine::Vec2(kCleanX * s, kAnswerY * s));
    m_keepButton->addHandler(this, engine::ControlEvent::TouchUpInside,
                             [this](auto* sender, auto event) { keepTouched(sender, event); });
    m_cleanButton->addHandler(this, engine::ControlEvent::TouchUpInside,
                              [this](auto* sender, auto event) { cleanTouched(sender, event); });
    addChild(m_keepButton);
    addChild(m_cleanButton);
    return true;
}

void DrawCleanPageQuestion::answer(bool cleans)
{
    // A second tap, or Back after a tap, must neither call the owner again nor change the stored
    // answer.
    if (m_answered) return;
    m_answered = true;
    m_cleans = cleans;
    engine::RefPtr<DrawCleanPageQuestion> self(this);   // the answer takes the question away
    // Calls a local copy, so the callable stays alive even if the member is replaced during the
    // call.
    if (const engine::ObjectCallback call = m_onAnswered) call(this);
}

void DrawCleanPageQuestion::keepTouched(engine::Ref*, engine::ControlEvent) { answer(false); }
void DrawCleanPageQuestion::cleanTouched(engine::Ref*, engine::ControlEvent) { answer(true); }
void DrawCleanPageQuestion::onBackKey() { answer(false); }

} // namespace clinic::studio
