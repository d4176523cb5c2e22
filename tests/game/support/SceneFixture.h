// A fixture for game-scene tests: the GL stage of StageFixture (640 × 960, 320 × 480 design), a
// scratch folder that is the only resource path and the writable directory, solid-colour pictures
// of chosen sizes written into it, a recording audio backend and recording platform services, a
// fresh settings store and shared game state, and helpers that drag a tool by real touches.
#pragma once

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/platform/audio/RecordingAudio.h"
#include "engine/render/Image.h"
#include "engine/scene/Scene.h"
#include "game/app/GameSharedService.h"
#include "support/RecordingPlatformServices.h"
#include "support/StageFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scenetest {

// A picture file; its size in design units (files hold 2 pixels per unit).
struct Picture {
    const char* name;
    int width, height;
    engine::Color4B color; // straight (not premultiplied)
};

class SceneFixture : public stage::GLStageTest {
protected:
    void SetUp() override
    {
        stage::GLStageTest::SetUp();
        if (IsSkipped()) return;
        const char* base = std::getenv("POCKET_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(base ? base : "/tmp/pocket-test-tmp") / "scenes" /
                (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data");
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({m_dir.string() + "/"});
        files->setWritablePath((m_dir / "data").string());
        engine::UserDefault::getInstance()->reset();

        auto audio = std::make_unique<engine::RecordingAudio>();
        m_audio = audio.get();
        engine::AudioEngine::install(std::move(audio));
        m_platform = std::make_unique<ScopedRecordingPlatform>();
        setGame(1, 2);
        std::srand(7);
    }

    void TearDown() override
    {
        if (!IsSkipped()) {
            m_platform.reset();
            engine::AudioEngine::install(nullptr);
            setGame(0, 0);
        }
        stage::GLStageTest::TearDown();
        engine::UserDefault::getInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }

    static void setGame(int patient, int complaint)
    {
        GameSharedService::getGameInstance()->m_nCharacter = patient;
        GameSharedService::getGameInstance()->m_nSymptom = complaint;
    }

    // Writes each picture as a PNG into the resource folder.
    void writePictures(const std::vector<Picture>& pictures)
    {
        for (const Picture& p : pictures) {
            const int w = p.width * 2, h = p.height * 2;
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
            for (size_t i = 0; i < pixels.size(); i += 4) {
                pixels[i] = p.color.r;
                pixels[i + 1] = p.color.g;
                pixels[i + 2] = p.color.b;
                pixels[i + 3] = p.color.a;
            }
            engine::Image image;
            ASSERT_TRUE(image.initWithRGBA(pixels.data(), w, h, false)) << p.name;
            ASSERT_TRUE(image.saveToFile((m_dir / p.name).string(), true)) << p.name;
        }
    }

    // Copies a file of tests/engine/data/ into the resource folder under `as`.
    void copyData(const std::string& name, const std::string& as)
    {
        std::filesystem::copy_file(stage::dataFile(name), m_dir / as,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string writable() const { return (m_dir / "data").string() + "/"; }
    engine::RecordingAudio& audio() { return *m_audio; }
    std::vector<std::string>& bridgeCalls() { return m_platform->services.calls; }

    // Effects played since the last clearCalls, by file.
    int plays(const std::string& file) const
    {
        const std::string prefix = "playEffect " + file;
        return static_cast<int>(std::count_if(m_audio->calls().begin(), m_audio->calls().end(), [&](const std::string& c) {
            return c.rfind(prefix, 0) == 0;
        }));
    }

    // The first child of the running scene of type T (the scene's own layer), or null.
    template <class T>
    T* runningLayer() const
    {
        engine::Scene* scene = director()->getRunningScene();
        if (!scene) return nullptr;
        for (engine::Node* child : scene->getChildren())
            if (auto* layer = dynamic_cast<T*>(child)) return layer;
        return nullptr;
    }

    static engine::Vec2 world(const engine::Node* node, engine::Vec2 local) { return node->convertToWorldSpace(local); }
    static engine::Vec2 worldCentre(const engine::Node* node)
    {
        const engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width * 0.5f, s.height * 0.5f});
    }
    static engine::Vec2 worldPosition(const engine::Node* node)
    {
        return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    }

    // Grabs the tool at `grab` (world) and moves the finger until the tool's position is at
    // `target` (world), in `steps` moves; `lift` false keeps the finger down.
    void dragToolTo(const engine::Node* tool, engine::Vec2 grab, engine::Vec2 target, int steps = 6, bool lift = true)
    {
        const engine::Vec2 to = grab + (target - worldPosition(tool));
        press(grab);
        for (int i = 1; i <= steps; ++i) move(grab + (to - grab) * (static_cast<float>(i) / steps));
        if (lift) release(to);
    }

    std::filesystem::path m_dir;

private:
    engine::RecordingAudio* m_audio = nullptr; // owned by the audio engine
    std::unique_ptr<ScopedRecordingPlatform> m_platform;
};

} // namespace scenetest
