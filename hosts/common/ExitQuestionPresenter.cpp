#include "hosts/common/ExitQuestionPresenter.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace pocketclinic::host {

ExitQuestionPresenter::~ExitQuestionPresenter() { dismiss(); }

void ExitQuestionPresenter::dismiss()
{
    if (!m_question) return;
    m_question->removeFromParent();
    m_question.reset();
}

ExitQuestion::Answer ExitQuestionPresenter::update()
{
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (m_requested && !m_question && running) {
        m_requested = false;
        m_question.reset(ExitQuestion::create());
        if (!m_question) engine::log("exit question: its pictures are missing; keeping the game");
    }
    m_requested = false;
    if (!m_question) return ExitQuestion::Answer::None;

    if (running && m_question->getParent() != running) {
        // Kept alive by m_question across the move; no cleanup, so it stays as it was.
        m_question->removeFromParentAndCleanup(false);
        running->addChild(m_question.get(), kZOrder);
    }
    const ExitQuestion::Answer answer = m_question->getAnswer();
    if (answer == ExitQuestion::Answer::KeepPlaying) dismiss();
    return answer;
}

} // namespace pocketclinic::host
