// The desktop's forms of the Java side's services: the exit question drawn over the game, the
// maker's page in the browser for more apps (hidden when none is configured), a busy cursor, an
// album folder of pictures, and the desktop's mail program; without one, mail puts the picture in
// the album folder, shows so without words, and opens the folder. Questions, programs and
// notices come between frames (pump), never inside the game's own call.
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
    bool offersMoreApps() const override { return HostServices::offersMoreApps() && !makerPage().empty(); }

protected:
    void onExitConfirm() override { m_exitQuestion.request(); }
    void onMoreApps() override { m_pageDue = true; }
    void onLoadingIndicator(bool shown) override;
    void onSaveToAlbum(const std::string& path) override;
    void onMail(const std::string& path) override { m_mailDue = path; }
    void onPump() override;

private:
    void mail(const std::string& path);

    SDL_Window* m_window;
    std::string m_albumFolder;
    SDL_Cursor* m_busyCursor = nullptr; // owned
    ExitQuestionPresenter m_exitQuestion;
    bool m_pageDue = false;
    std::string m_mailDue; // the picture to mail at the next pump
    bool m_quit = false;
};

} // namespace pocketclinic::host
