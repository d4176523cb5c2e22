// The process-wide game state that survives scene changes: the chosen patient and complaint.
#pragma once

#include "engine/base/Ref.h"
#include "game/app/Complaint.h"

#include <cstdint>

namespace clinic {

// One instance for the life of the process, created on first use with the defaults below and never
// released. Not persisted. Scenes reach it through getGameInstance() each time and keep no pointer.
// Used on the rendering thread only, so it takes no lock.
class GameState : public engine::Ref {
public:
    static GameState* getGameInstance();

    // Chosen patient, 1 to 4; 0 means none chosen.
    int32_t m_character = 0;
    // The patient's complaint; None until a patient is chosen.
    Complaint m_complaint = Complaint::None;
    // What the title's sound button last set; independent of the music that actually plays.
    bool m_musicOn = true;

private:
    GameState() = default;
    static GameState* m_instance; // owned: made on first use, retained for the process
};

} // namespace clinic
