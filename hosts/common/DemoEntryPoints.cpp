// The demo's entries: a small application of its own with the game's design space, so the demo
// scene lays out as a game scene does.
#include "hosts/common/AppEntryPoints.h"

#include "engine/core/Application.h"
#include "engine/core/SceneRunner.h"
#include "engine/render/GLRecovery.h"
#include "engine/scene/Scene.h"
#include "game/app/PictureSharing.h"
#include "hosts/common/DemoScene.h"

#include <memory>

using namespace clinic;

namespace pocketclinic::host {

namespace {

class DemoApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override
    {
        engine::SceneRunner* runner = engine::SceneRunner::instance();
        const engine::Size frame = runner->getFrameSize();
        // The design width is fixed at 320 and the height follows the frame's shape: a 640 × 1136
        // frame gives 320 × 568. As both have the same proportions, NoBorder has nothing to crop.
        runner->setDesignResolutionSize(320, 320 * frame.height / frame.width, engine::ResolutionPolicy::NoBorder);
        runner->setAnimationInterval(1.0 / 60);
        engine::Scene* scene = DemoLayer::scene();
        if (!scene) return false;
        runner->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { engine::SceneRunner::instance()->stopAnimation(); }
    void applicationWillEnterForeground() override { engine::SceneRunner::instance()->startAnimation(); }
};

// Null until the first demoNativeInit. The entries below use that to tell a first start from a
// re-created context, and to ignore background and foreground calls that come before the start.
std::unique_ptr<DemoApplication>& demoApplication()
{
    static std::unique_ptr<DemoApplication> app; // lives until the process ends
    return app;
}

void demoNativeInit(int width, int height)
{
    auto& app = demoApplication();
    // The application already runs, so only the GL side is rebuilt. The new width and height are
    // not used on this path.
    if (app) {
        engine::recoverGLContext();
        return;
    }
    // Has to come before run, because applicationDidFinishLaunching divides by the frame width to
    // work out the design height.
    engine::SceneRunner::instance()->setFrameSize(engine::Size(float(width), float(height)));
    app = std::make_unique<DemoApplication>();
    app->run();
}

void demoEnterBackground()
{
    if (auto& app = demoApplication()) app->applicationDidEnterBackground();
}

void demoEnterForeground()
{
    if (auto& app = demoApplication()) app->applicationWillEnterForeground();
}

} // namespace

AppEntryPoints demoEntryPoints()
{
    // The album's answer goes straight to PictureSharing, the class through which
    // DemoLayer::onPhoto asks for the save, so it needs no demo function of its own.
    return {&demoNativeInit, &demoEnterBackground, &demoEnterForeground, &PictureSharing::pictureDidSave};
}

} // namespace pocketclinic::host
