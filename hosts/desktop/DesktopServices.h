// The desktop's forms of the Java side's services: a message box that asks before quitting, an
// about box for more apps, a busy cursor, an album folder of pictures, and the desktop's mail
// program. Dialogs are shown between frames (pump), never inside the game's own call.
#pragma once

#include "hosts/common/HostServices.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace pocketclinic::host {

class DesktopServices : public HostServices {
public:
    // `window` is the dialogs' parent (may be null); not owned. `exitAnswer`, when set, answers
    // the exit dialog without showing it (the smoke test).
    DesktopServices(void (*pictureDidSave)(int), SDL_Window* window, std::optional<bool> exitAnswer);
    ~DesktopServices() override;

    // The player confirmed quitting.
    bool quitRequested() const { return m_quit; }
    // Where album pictures go; found on first use (xdg-user-dir) unless set.
    std::string albumFolder();
    void setAlbumFolder(const std::string& folder) { m_albumFolder = folder; }

protected:
    void onExitConfirm() override { m_exitDialogDue = true; }
    void onMoreApps() override { m_aboutDue = true; }
    void onLoadingIndicator(bool shown) override;
    void onSaveToAlbum(const std::string& path) override;
    void onMail(const std::string& path) override;
    void onPump() override;

private:
    bool askToQuit();

    SDL_Window* m_window;
    std::optional<bool> m_exitAnswer;
    std::string m_albumFolder;
    SDL_Cursor* m_busyCursor = nullptr; // owned
    bool m_exitDialogDue = false;
    bool m_aboutDue = false;
    bool m_quit = false;
};

} // namespace pocketclinic::host
