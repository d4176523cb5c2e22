// The single shared game state.
#include "game/app/GameState.h"

namespace clinic {

GameState* GameState::m_instance = nullptr;

GameState* GameState::getGameInstance()
{
    if (!m_instance) m_instance = new GameState();
    return m_instance;
}

} // namespace clinic
