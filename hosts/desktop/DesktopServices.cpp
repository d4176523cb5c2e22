// Desktop services: the exit question, an SDL message box and cursors, the album folder, xdg-email.
#include "hosts/desktop/DesktopServices.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "game/app/Languages.h"
#include "hosts/desktop/PicturesFolder.h"
#include "hosts/desktop/Spawn.h"

namespace pocketclinic::host {

DesktopServices::DesktopServices(void (*pictureDidSave)(int), SDL_Window* window)
    : HostServices(pictureDidSave), m_window(window)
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

void DesktopServices::onPump()
{
    reapChildren();
    const bool wasShowing = m_exitQuestion.isShowing();
    switch (m_exitQuestion.update()) {
    case ExitQuestion::Answer::KeepPlaying:
        engine::log("exit question: keep playing");
        break;
    case ExitQuestion::Answer::Leave:
        engine::log("exit question: leave");
        m_quit = true;
        break;
    case ExitQuestion::Answer::None:
        if (!wasShowing && m_exitQuestion.isShowing()) {
            // Where the buttons are in the window's pixels, for whoever drives the window from outside.
            engine::Director* director = engine::Director::getInstance();
            const engine::Vec2 keep = director->convertToUI(m_exitQuestion.question()->keepCentre());
            const engine::Vec2 leave = director->convertToUI(m_exitQuestion.question()->leaveCentre());
            engine::log("exit question: shown (keep playing at %.0f,%.0f; leave at %.0f,%.0f)", keep.x, keep.y,
                        leave.x, leave.y);
        }
        break;
    }
    if (m_aboutDue) {
        m_aboutDue = false;
        clinic::Languages* texts = clinic::Languages::curLanguages();
        std::string text = std::string(texts->valueForString("Pocket Clinic")) + "\n\n" +
                           texts->valueForString("A children's doctor role-play game.") + "\n" +
                           texts->valueForString("More games from our studio are on the way.");
        // Needs the desktop's fonts; without them SDL says why and the game goes on.
        if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, texts->valueForString("More apps"), text.c_str(),
                                     m_window) != 0)
            engine::log("more apps: %s", SDL_GetError());
    }
}

} // namespace pocketclinic::host
