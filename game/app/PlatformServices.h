// The game's one way to the platform: every host (desktop, headless, web, Android) installs its
// own services, and the game's wrappers (MoreApps, LoadingIndicator, PictureSharing,
// askExitQuestion, Languages) ask them. With none installed the wrappers do nothing.
#pragma once

#include <string>

namespace clinic {

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    // Ask the player whether to quit, and quit if confirmed. Nothing comes back.
    virtual void showExitConfirmDlg() = 0;
    // Show the maker's other apps.
    virtual void showMoreApp() = 0;
    // Show and hide a busy indicator.
    virtual void showLoadingIndicator() = 0;
    virtual void hideLoadingIndicator() = 0;
    // Copy the PNG at the absolute `path` into the photo album, then report the outcome through
    // PictureSharing::pictureDidSave (from any thread, at any later time, or never).
    virtual void saveToAlbumWithFile(const std::string& path) = 0;
    // Open a mail composer with the file at the absolute `path` attached.
    virtual void shareByEmailWithFile(const std::string& path) = 0;

    // The player's language, numbered as engine/platform/Language.h says (English 0, Japanese 1,
    // ...): the device's setting, or a grown-up's choice. Asked when the texts are loaded and
    // when a question is worded.
    virtual int language() const = 0;
    // What the installed services say; English when none are installed.
    static int currentLanguage() { return installed() ? installed()->language() : 0; }

    // Whether the game offers mail and the other apps at all. A kiosk (a school's machine, a small
    // child's) offers neither, and the scenes hide their buttons.
    virtual bool offersMail() const { return true; }
    virtual bool offersMoreApps() const { return true; }
    // What the installed services say; true when none are installed.
    static bool mailOffered() { return !installed() || installed()->offersMail(); }
    static bool moreAppsOffered() { return !installed() || installed()->offersMoreApps(); }

    // The installed services, or null. Not owned: the host keeps the object alive while installed
    // and uninstalls it (null) before destroying it. Set and read on the rendering thread.
    static void install(PlatformServices* services);
    static PlatformServices* installed();
};

// Back pressed outside any dialog: the installed services ask whether to quit.
void askExitQuestion();

} // namespace clinic
