// The desktop's forms of the Java side's services: the exit question drawn over the game, an
// about box for more apps, a busy cursor, an album folder of pictures, and the desktop's mail
// program. Questions and dialogs are shown between frames (pump), never inside the game's own call.
#pragma once

#include "hosts/common/ExitQuestionPresenter.h"
#include "hosts/common/HostServices.h"

#include <SDL.h>

#include <string>

namespace pocketclinic::host {

class DesktopServices : public HostServices {
public:
    // `window` is the dialogs' parent (may be null); not owned.
    DesktopServices(void (*pictureDidSave)(int), SDL_Window* window);
    ~DesktopServices() override;

    // The player answered "leave" to the exit question.
    bool quitRequested() const { return m_quit; }
    // The exit question, asked for by Back (through the game) and by closing a kiosk's window.
    ExitQuestionPresenter& exitQuestion() { return m_exitQuestion; }
    // Where album pictures go; found on first use (xdg-user-dir) unless set.
    std::string albumFolder();
    void setAlbumFolder(const std::string& folder) { m_albumFolder = folder; }

protected:
    void onExitConfirm() override { m_exitQuestion.request(); }
    void onMoreApps() override { m_aboutDue = true; }
    void onLoadingIndicator(bool shown) override;
    void onSaveToAlbum(const std::string& path) override;
    void onMail(const std::string& path) override;
    void onPump() override;

private:
    SDL_Window* m_window;
    std::string m_albumFolder;
    SDL_Cursor* m_busyCursor = nullptr; // owned
    ExitQuestionPresenter m_exitQuestion;
    bool m_aboutDue = false;
    bool m_quit = false;
};

} // namespace pocketclinic::host
