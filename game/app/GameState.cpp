// The single shared game state.
#include "game/app/GameState.h"

namespace clinic {

GameState* GameState::m_pInstance = nullptr;

GameState* GameState::getGameInstance()
{
    if (!m_pInstance) m_pInstance = new GameState();
    return m_pInstance;
}

} // namespace clinic
