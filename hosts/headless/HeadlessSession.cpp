// The headless PlayTarget: design points to view pixels, keys and samples to the engine's
// dispatchers, screenshots read back from the offscreen window.
#include "hosts/headless/HeadlessSession.h"

#include "game/scenekit/ParentalGate.h"
#include "game/scenekit/PictureWriter.h"

#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/KeyDispatcher.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRecovery.h"
#include "engine/render/Image.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/render/gles2/HeadlessGLContext.h"
#include "engine/scene/Scene.h"
#include "hosts/common/ClassNames.h"
#include "hosts/headless/NodeQuery.h"
#include "hosts/headless/ScriptPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pocketclinic::host {

namespace {

// Converts with the scene runner's state at the moment of the call, so nothing is cached between
// touches.
engine::Vec2 toView(float x, float y)
{
    return engine::SceneRunner::instance()->convertToUI(engine::Vec2(x, y));
}

// Test suites set POCKET_CLINIC_UNFINISHED_FRAMES=1 (tools/test.sh does): what they check does
// not depend on waiting for each frame's GL work, and the wait costs several times the run.
HostOptions withFrameWaitFromEnvironment(HostOptions options)
{
    // Only the exact value "1" counts. Each variable works one way: this one can switch the wait
    // off and the next can switch checking on, but neither undoes what the options already say.
    if (const char* skip = std::getenv("POCKET_CLINIC_UNFINISHED_FRAMES"); skip && std::string(skip) == "1")
        options.finishFrames = false;
    // The suite's damage checker: every play script and monkey run compares its frames.
    if (const char* check = std::getenv("POCKET_CLINIC_CHECK_DAMAGE"); check && std::string(check) == "1")
        options.checkDamage = true;
    return options;
}

} // namespace

// The environment's overrides land in m_options only; EngineSession is built from the options as
// they were given. A setting it reads itself is therefore not changed by those variables.
HeadlessSession::HeadlessSession(const HostOptions& options, AppEntryPoints entry)
    : m_options(withFrameWaitFromEnvironment(options)), m_services(entry.pictureDidSave, options.album),
      m_session(std::make_unique<EngineSession>(options, entry, m_services))
{
    // Photos reach the album on a fixed frame here, so a seeded run repeats frame for frame: ten
    // after the read-back, when even a slow machine's encoder is done.
    clinic::kit::PictureWriter::setPacedDelivery(10);
}

bool HeadlessSession::finishReport()
{
    // No report is a success, since runHeadless turns false into exit code 1. The observer comes
    // off before the report is finished. m_report stays set, so the destructor calls finish() once
    // more, and finish() has to bear being repeated.
    if (!m_report) return true;
    engine::SceneRunner::instance()->setFrameObserver(nullptr);
    return m_report->finish();
}

HeadlessSession::~HeadlessSession()
{
    // The scene runner holds a plain pointer to the report, which dies with this object, so it is
    // taken back first.
    if (m_report) {
        engine::SceneRunner::instance()->setFrameObserver(nullptr);
        m_report->finish();
    }
    // The session goes while its context still exists and is current, so GL objects released on
    // the way down have a context to be deleted in. Only then is the context itself destroyed.
    m_session.reset();
    // Cleared only when it is ours; a context someone else has made current since is left alone.
    if (engine::GLContext::getCurrent() == m_context.get()) engine::GLContext::setCurrent(nullptr);
    m_context.reset();
}

bool HeadlessSession::start(std::string* error)
{
    // The order matters: the session starts on a context that is already current, and the renderer
    // can be set up only once the session has started. An early return leaves what was made so far
    // to the destructor.
    m_context = engine::HeadlessGLContext::create(m_options.width, m_options.height);
    if (!m_context) {
        *error = "no EGL / GL ES 2.0 context could be made";
        return false;
    }
    m_context->setFinishOnSwap(m_options.finishFrames);
    engine::GLContext::setCurrent(m_context.get());
    if (!m_session->start(m_options.width, m_options.height, error)) return false;
    if (engine::GLES2Renderer* renderer = m_session->renderer()) {
        // The offscreen window keeps its pixels from frame to frame: a buffer one frame old.
        renderer->setDamageTracking(!m_options.fullFrames);
        renderer->setWindowBufferAge(1);
        // With full frames there is no partial repaint to compare, so checking is off even when
        // asked for. runFrame reads this flag.
        m_checkDamage = m_options.checkDamage && !m_options.fullFrames;
        renderer->setDamageChecking(m_checkDamage);
    }
    if (!m_options.statsFile.empty()) {
        // The cast comes before the multiplication, so the frame's area is computed in double and
        // cannot overflow an int: 1024 by 768 gives 786432.0.
        m_report = std::make_unique<FrameReport>(m_options.statsFile, double(m_options.width) * m_options.height);
        m_report->setReplays(m_options.statsReplay);
        if (!m_report->open(error)) return false;
        engine::SceneRunner::instance()->setFrameObserver(m_report.get());
    }
    return true;
}

void HeadlessSession::runFrame()
{
    // Every frame advances by the same kFrameSeconds however long it took to run, so game time
    // does not follow the machine's speed.
    m_session->runFrame(kFrameSeconds);
    if (m_checkDamage && m_session->renderer()) {
        // Only the first mismatch is kept and printed. The run goes on, and runHeadless later
        // turns a non-empty m_damageFault into exit code 1.
        if (std::optional<engine::DamageMismatch> m = m_session->renderer()->takeDamageMismatch(); m && m_damageFault.empty()) {
            m_damageFault = "damage check: frame " + std::to_string(m_session->frames()) + ", scene " +
                            pocketclinic::host::sceneLabel(engine::SceneRunner::instance()->getRunningScene()) + ": pixel (" +
                            std::to_string(m->x) + ", " + std::to_string(m->y) +
                            ") differs from a full repaint; untracked: " + m->node;
            std::fprintf(stderr, "%s\n", m_damageFault.c_str());
        }
    }
    // A frame that changed nothing is not presented (nor waited for).
    if (m_context && engine::SceneRunner::instance()->isWindowChanged()) m_context->swapBuffers();
    // Comes after the swap, and also for frames that were not presented, so the report hears of
    // each one.
    if (m_report) m_report->frameDone();
}

void HeadlessSession::touchBegan(int finger, float x, float y)
{
    // Scripts count fingers from 1 and the engine from 0: finger 1 becomes touch 0. Moved and
    // Ended shift the same way, so one finger keeps one id throughout its touch.
    m_session->touch(EngineSession::TouchPhase::Began, finger - 1, toView(x, y));
}

void HeadlessSession::touchMoved(int finger, float x, float y)
{
    m_session->touch(EngineSession::TouchPhase::Moved, finger - 1, toView(x, y));
}

void HeadlessSession::touchEnded(int finger, float x, float y)
{
    m_session->touch(EngineSession::TouchPhase::Ended, finger - 1, toView(x, y));
}

void HeadlessSession::accelerate(float x, float y, float z)
{
    m_session->accelerate(x, y, z);
}

void HeadlessSession::keyBack()
{
    m_session->key(engine::KeypadKey::Back);
}

void HeadlessSession::keyMenu()
{
    m_session->key(engine::KeypadKey::Menu);
}

void HeadlessSession::enterBackground()
{
    m_session->enterBackground(false);
}

void HeadlessSession::enterForeground()
{
    m_session->enterForeground();
}

bool HeadlessSession::loseContext()
{
    // What a phone does when the app's surface goes: the context and every GL object die, a new
    // context comes, and the renderer calls the native initialisation entry again.
    engine::preserveGLContents();
    // Contents are preserved above while the old context is still current. The current pointer is
    // then cleared before the context dies, so it never points at a destroyed one.
    engine::GLContext::setCurrent(nullptr);
    m_context.reset();
    m_context = engine::HeadlessGLContext::create(m_options.width, m_options.height);
    // m_context stays null after this failure: runFrame then skips the swap and saveScreenshot
    // reports that there are no pixels.
    if (!m_context) return false;
    // The wait belongs to the context object, so the new one must be told again, as in start().
    m_context->setFinishOnSwap(m_options.finishFrames);
    engine::GLContext::setCurrent(m_context.get());
    // Needs the new context current, since GL objects are made again from here.
    m_session->contextRecreated(m_options.width, m_options.height);
    return true;
}

std::optional<NodeLocation> HeadlessSession::findNode(const Place& place)
{
    return findPlace(engine::SceneRunner::instance()->getRunningScene(), place);
}

bool HeadlessSession::sceneIs(const std::string& idOrClass)
{
    // The full qualification is needed: inside the class the plain name finds this member, which
    // hides the free function of the same name. sceneLabel() below does the same.
    return pocketclinic::host::sceneIs(engine::SceneRunner::instance()->getRunningScene(), idOrClass);
}

std::string HeadlessSession::sceneLabel()
{
    return pocketclinic::host::sceneLabel(engine::SceneRunner::instance()->getRunningScene());
}

bool HeadlessSession::saveScreenshot(const std::string& path, std::string* error)
{
    // Null covers both a context that could not be made again and a read-back that failed.
    engine::Image* image = m_context ? m_context->readWindowPixels() : nullptr;
    if (!image) {
        *error = "no window pixels";
        return false;
    }
    std::error_code ec;
    // The error is ignored on purpose of the next step: a folder that could not be made shows up
    // as a failed save. A bare "shot.png" has an empty parent path and is still written to the
    // current directory.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (!image->saveToFile(path, false)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

std::string HeadlessSession::parentGateAnswer()
{
    clinic::kit::ParentalGate* gate = clinic::kit::ParentalGate::shown();
    // Empty when no gate is shown and also while the gate is locked.
    return gate && !gate->isLocked() ? gate->getAnswer() : std::string();
}

int HeadlessSession::readSetting(const std::string& key)
{
    // A key never written reads as 0, the same as a stored 0.
    return engine::SettingsStore::instance()->getIntegerForKey(key, 0);
}

void HeadlessSession::writeSetting(const std::string& key, int value)
{
    engine::SettingsStore* store = engine::SettingsStore::instance();
    store->setIntegerForKey(key, value);
    // Flushed at once, so the value does not wait for some later flush.
    store->flush();
}

bool HeadlessSession::writableFileExists(const std::string& name)
{
    std::error_code ec;
    // The name is appended as it is, so the writable path must end in a separator. With ec, a
    // failed lookup counts as not existing instead of throwing.
    return std::filesystem::exists(engine::FilePaths::instance()->getWritablePath() + name, ec);
}

std::vector<std::string> HeadlessSession::bridgeCalls()
{
    std::vector<std::string> names;
    // Repeated calls stay in the list, in the order calls() gives them; their arguments are left
    // out.
    for (const auto& call : m_services.calls()) names.push_back(call.method);
    return names;
}

size_t HeadlessSession::assetsMissed()
{
    engine::FilePaths* files = engine::FilePaths::instance();
    // Files not found and files found but not readable count alike: two missing and one unreadable
    // give 3.
    return files->getMissingFiles().size() + files->getUnreadableFiles().size();
}

} // namespace pocketclinic::host
