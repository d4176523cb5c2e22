// The game on an offscreen EGL context, as a play script drives it: the PlayTarget the headless
// player runs against.
#pragma once

#include "hosts/common/EngineSession.h"
#include "hosts/common/FrameReport.h"
#include "hosts/headless/HeadlessServices.h"
#include "hosts/headless/PlayTarget.h"

#include <memory>

namespace engine {
class HeadlessGLContext;
}

namespace pocketclinic::host {

class HeadlessSession : public PlayTarget {
public:
    // `options.dataDir` must be set (the host makes a fresh one when none was given).
    HeadlessSession(const HostOptions& options, AppEntryPoints entry);
    ~HeadlessSession() override;

    // Makes the context and starts the app. False, with `error` set, when it cannot.
    bool start(std::string* error);
    EngineSession& engine() { return *m_session; }
    // With damage checking: the first frame whose partial drawing differed from a full repaint
    // ("frame N, scene S: pixel (x, y) differs; untracked: NODE"); empty while there was none.
    const std::string& damageFault() const { return m_damageFault; }
    // Ends the frame report (with --stats); false when it could not be written. Without one, true.
    bool finishReport();

    void runFrame() override;
    void touchBegan(int finger, float x, float y) override;
    void touchMoved(int finger, float x, float y) override;
    void touchEnded(int finger, float x, float y) override;
    void accelerate(float x, float y, float z) override;
    void keyBack() override;
    void keyMenu() override;
    void enterBackground() override;
    void enterForeground() override;
    bool loseContext() override;
    std::optional<NodeLocation> findNode(const Place& place) override;
    bool sceneIs(const std::string& idOrClass) override;
    std::string sceneLabel() override;
    bool saveScreenshot(const std::string& path, std::string* error) override;
    int readSetting(const std::string& key) override;
    std::string parentGateAnswer() override;
    void writeSetting(const std::string& key, int value) override;
    bool writableFileExists(const std::string& name) override;
    std::vector<std::string> bridgeCalls() override;
    size_t assetsMissed() override;

private:
    HostOptions m_options;
    HeadlessServices m_services;
    std::unique_ptr<engine::HeadlessGLContext> m_context;
    std::unique_ptr<EngineSession> m_session; // after the context: torn down while it is current
    std::unique_ptr<FrameReport> m_report;    // with --stats; the scene runner's frame observer
    bool m_checkDamage = false;
    std::string m_damageFault;
};

} // namespace pocketclinic::host
