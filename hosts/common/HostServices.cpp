// Recording and the album-answer queue shared by the desktop and headless services.
#include "hosts/common/HostServices.h"

#include "engine/platform/Language.h"

using namespace clinic;

namespace pocketclinic::host {

HostServices::HostServices(void (*pictureDidSave)(int saved)) : m_pictureDidSave(pictureDidSave)
{
    PlatformServices::install(this);
}

HostServices::~HostServices()
{
    // Clears the slot only while it still holds this object, so destroying an older instance does
    // not disconnect a newer one.
    if (PlatformServices::installed() == this) PlatformServices::install(nullptr);
}

int HostServices::language() const
{
    return m_language >= 0 ? m_language : engine::currentLanguage();
}

void HostServices::record(const char* method, const std::string& argument)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({method, argument});
}

std::vector<HostServices::Call> HostServices::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

void HostServices::showExitConfirmDlg()
{
    record("showExitConfirmDlg", "");
    onExitConfirm();
}

void HostServices::showMoreApp()
{
    record("showMoreApp", "");
    onMoreApps();
}

void HostServices::showLoadingIndicator()
{
    record("showLoadingIndicator", "");
    onLoadingIndicator(true);
}

void HostServices::hideLoadingIndicator()
{
    record("hideLoadingIndicator", "");
    onLoadingIndicator(false);
}

void HostServices::saveToAlbumWithFile(const std::string& path)
{
    // record() has released the mutex before the hook runs, so onSaveToAlbum() may call
    // answerAlbum() directly; holding the lock across the hook would deadlock.
    record("saveToAlbumWithFile", path);
    onSaveToAlbum(path);
}

void HostServices::shareByEmailWithFile(const std::string& path)
{
    record("shareByEmailWithFile", path);
    onMail(path);
}

void HostServices::answerAlbum(bool saved)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_albumAnswers.push_back(saved ? 1 : 0);
}

void HostServices::pump()
{
    // Answers go first, so one that onPump() queues waits for the next delivery.
    deliverAlbumAnswers();
    onPump();
}

void HostServices::deliverAlbumAnswers()
{
    std::vector<int> answers;
    {
        // The queue is emptied under the lock but the callback runs outside it: game code may save
        // again from there, and record() takes the same mutex. Answers queued meanwhile land in
        // the emptied queue and wait their turn. With a null callback the answers are dropped.
        std::lock_guard<std::mutex> lock(m_mutex);
        answers.swap(m_albumAnswers);
    }
    for (int saved : answers)
        if (m_pictureDidSave) m_pictureDidSave(saved);
}

} // namespace pocketclinic::host
