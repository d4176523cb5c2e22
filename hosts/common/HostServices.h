// The platform side of the game's bridge as the hosts provide it: every call is recorded, and
// album answers are delivered on the rendering thread at the start of the next frame (the game
// never waits for them, and never gets one in the middle of its own call).
#pragma once

#include "game/app/PlatformServices.h"

#include <mutex>
#include <string>
#include <vector>

namespace pocketclinic::host {

class HostServices : public clinic::PlatformServices {
public:
    struct Call {
        std::string method;   // the bridge method, e.g. "saveToAlbumWithFile"
        std::string argument; // the path for album and mail, "" otherwise
    };

    // Installs itself as the game's platform services; the destructor uninstalls it. Album answers
    // go to `pictureDidSave` (the app's native entry for the album's answer).
    explicit HostServices(void (*pictureDidSave)(int saved));
    ~HostServices() override;
    HostServices(const HostServices&) = delete;
    HostServices& operator=(const HostServices&) = delete;

    void showExitConfirmDlg() final;
    void showMoreApp() final;
    void showLoadingIndicator() final;
    void hideLoadingIndicator() final;
    void saveToAlbumWithFile(const std::string& path) final;
    void shareByEmailWithFile(const std::string& path) final;

    // A kiosk offers neither mail nor the other apps (their buttons are hidden).
    void setKiosk(bool kiosk) { m_kiosk = kiosk; }
    // Where a host that opens "more apps" in a browser sends it; such a host offers the other
    // apps only when it is set (see MakerPage.h).
    void setMakerPage(std::string page) { m_makerPage = std::move(page); }
    const std::string& makerPage() const { return m_makerPage; }
    // The language a grown-up chose (--lang), numbered as engine/platform/Language.h says; -1
    // (the default) follows the locale environment.
    void setLanguage(int language) { m_language = language; }
    int language() const override;
    bool offersMail() const override { return !m_kiosk; }
    bool offersMoreApps() const override { return !m_kiosk; }

    // Every call so far, in order.
    std::vector<Call> calls() const;
    // Hands over what is due: album answers (to the app's pictureDidSave), then the host's own
    // deferred work. The host calls it once a frame, before running the frame.
    void pump();
    // Only the album answers due, as pump() hands them over: the session's last act, so a photo
    // saved in the event batch that also closed the window is still counted.
    void deliverAlbumAnswers();

protected:
    // What the host does for each call (recording is done already). Called on the rendering thread
    // from inside the game's call: keep it short and defer anything modal to onPump().
    virtual void onExitConfirm() {}
    virtual void onMoreApps() {}
    virtual void onLoadingIndicator(bool /*shown*/) {}
    virtual void onSaveToAlbum(const std::string& /*path*/) {}
    virtual void onMail(const std::string& /*path*/) {}
    virtual void onPump() {}

    // Queues the album's answer for the next pump(); callable from any thread.
    void answerAlbum(bool saved);

private:
    void record(const char* method, const std::string& argument);

    void (*m_pictureDidSave)(int);
    bool m_kiosk = false;
    int m_language = -1;
    std::string m_makerPage;
    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::vector<int> m_albumAnswers;
};

} // namespace pocketclinic::host
