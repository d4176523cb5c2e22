// Engine start-up, input, lifecycle, frame stepping and tear-down shared by every host.
#include "hosts/common/EngineSession.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Accelerometer.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TimeSource.h"
#include "engine/render/FontRasterizer.h"
#include "engine/render/GLRecovery.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "game/scenekit/BackgroundLayer.h"
#include "game/scenekit/PictureWriter.h"
#include "hosts/common/HostServices.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

using namespace clinic::kit;

namespace pocketclinic::host {

EngineSession::EngineSession(const HostOptions& options, AppEntryPoints entry, HostServices& services)
    : EngineSession(options, entry, &services)
{
}

EngineSession::EngineSession(const HostOptions& options, AppEntryPoints entry, clinic::PlatformServices&)
    : EngineSession(options, entry, static_cast<HostServices*>(nullptr))
{
}

EngineSession::EngineSession(const HostOptions& options, AppEntryPoints entry, HostServices* hostServices)
    : m_options(options), m_entry(entry), m_hostServices(hostServices)
{
    engine::FilePaths* files = engine::FilePaths::instance();
    if (!options.dataDir.empty()) files->setWritablePath(options.dataDir);
    claimDataFolder();
    if (m_hostServices) {
        m_hostServices->setKiosk(options.kiosk);
        m_hostServices->setLanguage(options.language.empty() ? -1 : options.language == "ja" ? 1 : 0);
    }
    if (!options.assetsDir.empty()) engine::FilePaths::instance()->setSearchPaths({options.assetsDir});
    if (options.seed) {
        m_pinnedClock = true;
        m_clock = kSeededEpoch + *options.seed;
        engine::setTimeSource([this] { return m_clock; });
        std::srand(*options.seed);
    } else {
        std::srand(static_cast<unsigned>(std::time(nullptr)));
    }
}

void EngineSession::claimDataFolder()
{
    engine::FilePaths* files = engine::FilePaths::instance();
    const std::string folder = files->getWritablePath();
    if (folder.empty()) return; // nothing is saved anyway, and FilePaths has said so
    engine::DataFolderLock::Claim claim = engine::DataFolderLock::claim(folder);
    if (claim.held) return;
    // Never two writers: the game plays on, and keeps nothing.
    m_savingOff = true;
    files->setSavingOff(folder);
    if (claim.error.empty())
        std::fprintf(stderr, "pocket-clinic: another Pocket Clinic (process %ld) is using %s; this one plays without saving\n",
                     claim.holder, folder.c_str());
    else
        std::fprintf(stderr, "pocket-clinic: cannot lock %s (%s); this one plays without saving\n", folder.c_str(),
                     claim.error.c_str());
}

EngineSession::~EngineSession()
{
    // A photo or mail picture tapped just before the end is still written whole (and its image
    // released) while the scene that asked for it lives.
    PictureWriter::finishAll();
    // A setting saved in the last frames is on disk before the game goes.
    engine::SettingsStore::instance()->finishWrites();
    // Answers to album saves of the last frames, the one the window closed in included, are
    // counted before the game goes.
    if (m_hostServices) m_hostServices->deliverAlbumAnswers();
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->end();
    // end() hands the scenes to the pool; draining runs their exits and frees them.
    engine::FramePool::current().drain();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    runner->setRenderer(nullptr);
    m_renderer.reset();
    if (m_pinnedClock) engine::setTimeSource({});
}

bool EngineSession::start(int widthPixels, int heightPixels, std::string* error)
{
    m_renderer = std::make_unique<engine::GLES2Renderer>();
    engine::TextureCache::instance()->setLoadsAhead(m_options.loadAhead);
    // Backgrounds drawn every frame as pictures, for comparisons with their window copies.
    if (const char* off = std::getenv("POCKET_CLINIC_NO_WINDOW_COPIES"); off && *off && *off != '0')
        clinic::kit::BackgroundLayer::setWindowCopies(false);
    engine::SceneRunner* runner = engine::SceneRunner::instance();
    runner->setRenderer(m_renderer.get());
    runner->setGLDefaultsHandler(&engine::GLES2Renderer::setGLDefaults);
    runner->setGLDefaultValues();
    // Where the files come from, so a moved or installed game shows which folder it uses.
    for (const std::string& path : engine::FilePaths::instance()->getSearchPaths()) engine::log("assets: %s", path.c_str());
    m_entry.nativeInit(widthPixels, heightPixels);
    if (!runner->getRunningScene()) {
        *error = "the app did not start a scene";
        return false;
    }
    m_started = true;
    return true;
}

void EngineSession::runFrame(float dt)
{
    if (m_hostServices) m_hostServices->pump();
    // A slice of the pictures decoded since the last frame (a scene built by a tap, say), so that
    // few wait until they are drawn.
    engine::TextureCache::instance()->uploadDecoded();
    engine::SceneRunner::instance()->mainLoop(dt);
    ++m_frames;
    if (m_pinnedClock) m_clock += dt;
}

void EngineSession::contextRecreated(int widthPixels, int heightPixels)
{
    m_entry.nativeInit(widthPixels, heightPixels);
}

void EngineSession::resize(int widthPixels, int heightPixels)
{
    if (!m_started || widthPixels <= 0 || heightPixels <= 0) return;
    engine::SceneRunner::instance()->setFrameSize(engine::Size(float(widthPixels), float(heightPixels)));
}

void EngineSession::touch(TouchPhase phase, int finger, engine::Vec2 viewPoint)
{
    engine::TouchDispatcher* touches = engine::SceneRunner::instance()->getTouchDispatcher();
    const std::vector<std::pair<int, engine::Vec2>> one = {{finger, viewPoint}};
    switch (phase) {
    case TouchPhase::Began: touches->touchesBegan(one); break;
    case TouchPhase::Moved: touches->touchesMoved(one); break;
    case TouchPhase::Ended: touches->touchesEnded(one); break;
    case TouchPhase::Cancelled: touches->touchesCancelled(one); break;
    }
}

bool EngineSession::key(engine::KeypadKey key)
{
    return engine::SceneRunner::instance()->getKeyDispatcher()->dispatchKeypad(key);
}

void EngineSession::accelerate(float x, float y, float z)
{
    // Stamped with the game's one clock, as every host's samples are.
    engine::SceneRunner::instance()->getAccelerometer()->setAcceleration(x, y, z);
}

void EngineSession::enterBackground(bool contextMayGo)
{
    if (contextMayGo && m_started) engine::preserveGLContents();
    // Before start the app keeps it and starts in the background.
    m_entry.enterBackground();
}

void EngineSession::enterForeground()
{
    m_entry.enterForeground();
}

bool EngineSession::checkAssets() const
{
    engine::FilePaths* files = engine::FilePaths::instance();
    std::vector<std::string> missing = files->getMissingFiles();
    std::vector<std::string> unreadable = files->getUnreadableFiles();
    // A text the fonts cannot draw is as much a missing asset as a picture.
    std::vector<char32_t> glyphs = engine::FontRasterizer::shared().missingGlyphs();
    if ((missing.empty() && unreadable.empty() && glyphs.empty()) || !m_options.strictAssets) return true;
    if (!missing.empty()) {
        std::fprintf(stderr, "missing assets (%zu):\n", missing.size());
        for (const auto& name : missing) std::fprintf(stderr, "  %s\n", name.c_str());
    }
    if (!unreadable.empty()) {
        std::fprintf(stderr, "unreadable assets (%zu):\n", unreadable.size());
        for (const auto& name : unreadable) std::fprintf(stderr, "  %s\n", name.c_str());
    }
    if (!glyphs.empty()) {
        std::fprintf(stderr, "missing glyphs (%zu):", glyphs.size());
        for (char32_t cp : glyphs) std::fprintf(stderr, " U+%04X", unsigned(cp));
        std::fprintf(stderr, "\n");
    }
    return false;
}

} // namespace pocketclinic::host
