// The process-wide game state that survives scene changes: the chosen patient and complaint.
#pragma once

#include "engine/base/Ref.h"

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
    // The patient's complaint: 1 cold, 2 splinter, 3 dog bite, 4 diarrhoea; 0 means none.
    int32_t m_symptom = 0;
    // What the title's sound button last set; independent of the music that actually plays.
    bool m_musicOn = true;

private:
    GameState() = default;
    static GameState* m_instance; // owned: made on first use, retained for the process
};

} // namespace clinic
