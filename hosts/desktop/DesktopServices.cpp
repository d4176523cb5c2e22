// Desktop services: SDL message boxes and cursors, the album folder, xdg-email.
#include "hosts/desktop/DesktopServices.h"

#include "engine/base/Log.h"
#include "hosts/desktop/PicturesFolder.h"
#include "hosts/desktop/Spawn.h"

namespace pocketclinic::host {

DesktopServices::DesktopServices(void (*pictureDidSave)(int), SDL_Window* window, std::optional<bool> exitAnswer)
    : HostServices(pictureDidSave), m_window(window), m_exitAnswer(exitAnswer)
{
}

DesktopServices::~DesktopServices()
{
    if (m_busyCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(m_busyCursor);
    }
}

std::string DesktopServices::albumFolder()
{
    if (m_albumFolder.empty()) m_albumFolder = albumDirectory();
    return m_albumFolder;
}

void DesktopServices::onLoadingIndicator(bool shown)
{
    if (shown) {
        if (!m_busyCursor) m_busyCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
        if (m_busyCursor) SDL_SetCursor(m_busyCursor);
    } else {
        SDL_SetCursor(SDL_GetDefaultCursor());
    }
}

void DesktopServices::onSaveToAlbum(const std::string& path)
{
    std::string error;
    std::string saved = copyIntoAlbum(path, albumFolder(), &error);
    if (saved.empty()) engine::log("album: %s", error.c_str());
    else engine::log("album: saved %s", saved.c_str());
    answerAlbum(!saved.empty());
}

void DesktopServices::onMail(const std::string& path)
{
    std::string error;
    if (!spawnDetached({"xdg-email", "--attach", path}, &error)) engine::log("mail: %s", error.c_str());
}

bool DesktopServices::askToQuit()
{
    if (m_exitAnswer) return *m_exitAnswer;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Keep playing"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Quit"},
    };
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, m_window, "Pocket Clinic",
                                    "Do you want to stop playing?", SDL_arraysize(buttons), buttons, nullptr};
    int pressed = 0;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        // No dialog can be shown: quitting without asking would lose the player's game.
        engine::log("exit dialog: %s", SDL_GetError());
        return false;
    }
    return pressed == 1;
}

void DesktopServices::onPump()
{
    reapChildren();
    if (m_exitDialogDue) {
        m_exitDialogDue = false;
        m_quit = askToQuit();
        engine::log("exit dialog: %s", m_quit ? "quit" : "keep playing");
    }
    if (m_aboutDue) {
        m_aboutDue = false;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "More apps",
                                 "Pocket Clinic\n\nA children's doctor role-play game.\n"
                                 "More games from our studio are on the way.",
                                 m_window);
    }
}

} // namespace pocketclinic::host
