// A PlatformServices that logs each call as "method" or "method path", in order.
#pragma once

#include "game/app/PlatformServices.h"

#include <string>
#include <vector>

class RecordingPlatformServices : public clinic::PlatformServices {
public:
    std::vector<std::string> calls;
    int languageNumber = 0; // what language() answers


    void showExitConfirmDlg() override { calls.push_back("showExitConfirmDlg"); }
    void showMoreApp() override { calls.push_back("showMoreApp"); }
    void showLoadingIndicator() override { calls.push_back("showLoadingIndicator"); }
    void hideLoadingIndicator() override { calls.push_back("hideLoadingIndicator"); }
    void saveToAlbumWithFile(const std::string& path) override { calls.push_back("saveToAlbumWithFile " + path); }
    void shareByEmailWithFile(const std::string& path) override { calls.push_back("shareByEmailWithFile " + path); }
    int language() const override { return languageNumber; }
};

// Installs a recording double for the scope of a test and uninstalls it after.
class ScopedRecordingPlatform {
public:
    ScopedRecordingPlatform() { clinic::PlatformServices::install(&services); }
    ~ScopedRecordingPlatform() { clinic::PlatformServices::install(nullptr); }
    ScopedRecordingPlatform(const ScopedRecordingPlatform&) = delete;
    ScopedRecordingPlatform& operator=(const ScopedRecordingPlatform&) = delete;

    RecordingPlatformServices services;
};
