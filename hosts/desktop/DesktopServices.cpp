// Desktop services: the exit question, cursors, the album folder, xdg-open and xdg-email.
#include "hosts/desktop/DesktopServices.h"

#include "engine/base/Log.h"
#include "engine/core/SceneRunner.h"
#include "hosts/common/MakerPage.h"
#include "hosts/common/SavedNotice.h"
#include "hosts/desktop/PicturesFolder.h"
#include "hosts/desktop/Spawn.h"

namespace pocketclinic::host {

// Carries out on the desktop what the game asks of its host. Album saves and cursor changes happen
// inside the request; the exit question, the maker's page and mail are only noted there and acted
// on in onPump(). mail() runs from onPump() alone and shares the album folder and the copying with
// onSaveToAlbum(). A "leave" answer sets m_quit, which the frame loop reads through
// quitRequested() after a frame and then ends.
DesktopServices::DesktopServices(void (*pictureDidSave)(int), SDL_Window* window)
    : HostServices(pictureDidSave), m_window(window)
{
    setMakerPage(configuredMakerPage());
}

DesktopServices::~DesktopServices()
{
    // The busy cursor may still be the current one here, so the default goes back before it is
    // freed.
    if (m_busyCursor) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(m_busyCursor);
    }
}

std::string DesktopServices::albumFolder()
{
    // Empty means not looked up yet, so a folder given to setAlbumFolder() before the first use
    // skips the lookup.
    if (m_albumFolder.empty()) m_albumFolder = albumDirectory();
    return m_albumFolder;
}

void DesktopServices::onLoadingIndicator(bool shown)
{
    if (shown) {
        // Made at the first loading and kept for later ones; if SDL cannot make it, the cursor
        // simply stays as it is.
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
    // The answer goes out on failure too; an empty name from copyIntoAlbum() is what marks one.
    answerAlbum(!saved.empty());
}

void DesktopServices::mail(const std::string& path)
{
    // xdg-email without a mail program tries one browser after another with a mailto: address
    // and shows nothing; so it is asked only when the desktop names a program for mail.
    bool ok = false;
    const std::string client = runAndRead({"xdg-mime", "query", "default", "x-scheme-handler/mailto"}, &ok);
    std::string error;
    // A successful query may still print nothing. Output of just "\n" has no character outside the
    // blank set, so it counts as no mail program and the album is used.
    if (ok && client.find_first_not_of(" \t\r\n") != std::string::npos) {
        if (!spawnDetached({"xdg-email", "--attach", path}, &error)) engine::log("mail: %s", error.c_str());
        return;
    }
    const std::string saved = copyIntoAlbum(path, albumFolder(), &error);
    if (saved.empty()) {
        engine::log("mail: no mail program, and the album: %s", error.c_str());
        return;
    }
    engine::log("mail: no mail program; the picture is %s", saved.c_str());
    SavedNotice::showOver(engine::SceneRunner::instance()->getRunningScene(), saved);
    if (!spawnDetached({"xdg-open", albumFolder()}, &error)) engine::log("mail: %s", error.c_str());
}

void DesktopServices::onPump()
{
    reapChildren();
    // Noted before update(), which may itself bring up a requested question; comparing both sides
    // logs the button positions once per showing, not at every pump.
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
            engine::SceneRunner* runner = engine::SceneRunner::instance();
            const engine::Vec2 keep = runner->convertToUI(m_exitQuestion.question()->keepCentre());
            const engine::Vec2 leave = runner->convertToUI(m_exitQuestion.question()->leaveCentre());
            engine::log("exit question: shown (keep playing at %.0f,%.0f; leave at %.0f,%.0f)", keep.x, keep.y,
                        leave.x, leave.y);
        }
        break;
    }
    if (m_pageDue) {
        m_pageDue = false;
        std::string error;
        if (makerPage().empty()) engine::log("more apps: no maker's page");
        else if (!spawnDetached({"xdg-open", makerPage()}, &error)) engine::log("more apps: %s", error.c_str());
    }
    if (!m_mailDue.empty()) {
        const std::string path = std::move(m_mailDue);
        // A moved-from string has unspecified contents, so it is cleared explicitly; otherwise the
        // next pump could mail again.
        m_mailDue.clear();
        mail(path);
    }
}

} // namespace pocketclinic::host
