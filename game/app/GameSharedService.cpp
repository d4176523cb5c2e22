// The single shared game state.
#include "game/app/GameSharedService.h"

GameSharedService* GameSharedService::m_pInstance = nullptr;

GameSharedService* GameSharedService::getGameInstance()
{
    if (!m_pInstance) m_pInstance = new GameSharedService();
    return m_pInstance;
}
