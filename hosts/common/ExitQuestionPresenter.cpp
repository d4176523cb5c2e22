/*
 * Drives the exit question one step a frame: update() turns a pending request into a question,
 * re-parents it when the running scene changes, and reads its answer. With leaving guarded, Leave
 * swaps the question for the parental gate, and the pending m_gatePass then routes later updates
 * to askGate() until the gate is passed or gone.
 */
#include "hosts/common/ExitQuestionPresenter.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/scene/Scene.h"
#include "game/scenekit/ParentalGate.h"

using namespace clinic::kit;

namespace pocketclinic::host {

ExitQuestionPresenter::~ExitQuestionPresenter()
{
    dismiss();
    if (m_gatePass && ParentalGate::shown()) ParentalGate::shown()->cancel();
}

ExitQuestion::Answer ExitQuestionPresenter::askGate()
{
    // Only the first call opens the gate; later frames just poll it. The callback holds its own
    // reference, so the pass outlives a reset here.
    if (!m_gatePass) {
        m_gatePass.reset(new GatePass());
        m_gatePass->release(); // the RefPtr holds the only reference
        ParentalGate::ask(engine::SceneRunner::instance()->getRunningScene(),
                          [pass = m_gatePass] { pass->pass(); });
    }
    if (m_gatePass->passed) {
        m_gatePass.reset();
        return ExitQuestion::Answer::Leave;
    }
    if (ParentalGate::shown()) return ExitQuestion::Answer::None;
    // Failed, cancelled, or its pictures are missing: the game goes on.
    m_gatePass.reset();
    return ExitQuestion::Answer::KeepPlaying;
}

void ExitQuestionPresenter::dismiss()
{
    if (!m_question) return;
    m_question->removeFromParent();
    m_question.reset();
}

ExitQuestion::Answer ExitQuestionPresenter::update()
{
    engine::Scene* running = engine::SceneRunner::instance()->getRunningScene();
    if (m_requested && !m_question && running) {
        m_requested = false;
        m_question.reset(engine::make<ExitQuestion>());
        if (!m_question) engine::log("exit question: its pictures are missing; keeping the game");
    }
    // Cleared even when nothing was made: a request with no scene running, or while the question
    // shows, is dropped rather than kept.
    m_requested = false;
    if (m_gatePass) return askGate();
    if (!m_question) return ExitQuestion::Answer::None;

    if (running && m_question->getParent() != running) {
        // Kept alive by m_question across the move; no cleanup, so it stays as it was.
        m_question->removeFromParentAndCleanup(false);
        running->addChild(m_question.get(), kZOrder);
    }
    const ExitQuestion::Answer answer = m_question->getAnswer();
    if (answer == ExitQuestion::Answer::KeepPlaying) dismiss();
    if (answer == ExitQuestion::Answer::Leave && m_guardsLeaving) {
        dismiss();
        return askGate();
    }
    return answer;
}

} // namespace pocketclinic::host
