// Shows the drawn exit question over whatever scene is running, keeps it on top when a scene
// replaces another underneath, and takes it away once the player chose to keep playing.
#pragma once

#include "engine/base/RefPtr.h"
#include "hosts/common/ExitQuestion.h"

namespace pocketclinic::host {

class ExitQuestionPresenter {
public:
    // z-order of the question in the running scene: above anything a scene adds.
    static constexpr int kZOrder = 1 << 28;

    ~ExitQuestionPresenter();

    // Asks for the question; it shows at the next update(). Asking while it shows does nothing.
    void request() { m_requested = true; }
    // A kiosk's way out: after "leave" the parental gate (ParentalGate) asks for a grown-up, and
    // update() answers Leave only once the gate is passed (KeepPlaying when it is not).
    void setGuardsLeaving(bool guards) { m_guardsLeaving = guards; }
    // Once a frame, before the scene runner's frame. Shows a requested question, moves it onto a new
    // running scene, and returns what the player answered since the last call (None when
    // nothing): after KeepPlaying the question is gone; after Leave it stays on screen for the
    // host to quit over.
    ExitQuestion::Answer update();
    // The question on screen, or null. Kept by a counted reference while shown.
    ExitQuestion* question() const { return m_question.get(); }
    bool isShowing() const { return m_question != nullptr; }

private:
    void dismiss();
    ExitQuestion::Answer askGate();

    engine::RefPtr<ExitQuestion> m_question;
    bool m_requested = false;
    bool m_guardsLeaving = false;
    // The gate's answer while it shows: a Ref the gate holds and calls when passed.
    struct GatePass : engine::Ref {
        bool passed = false;
        void pass() { passed = true; }
    };
    engine::RefPtr<GatePass> m_gatePass;
};

} // namespace pocketclinic::host
