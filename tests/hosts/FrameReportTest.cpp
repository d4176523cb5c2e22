// The frame report: a line per frame that ran, labelled with the scene's id, and a summary per
// scene with the frame count.
#include "hosts/common/FrameReport.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneRunnerFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using pocketclinic::host::FrameReport;

namespace {

// A scene layer of its own class, as the game's scenes have: the class does not name the scene.
class ReportedLayer : public engine::Layer {
public:
};

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FrameReportTest : public SceneRunnerFixture {};

TEST_F(FrameReportTest, WritesAFrameLinePerFinishedFrameAndASummaryPerScene)
{
    const char* tmp = std::getenv("POCKET_TEST_TMP");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/frame_report.tsv";
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->setName("exam_room");
    scene->addChild(engine::make<engine::Layer>());
    scene->addChild(engine::make<ReportedLayer>());
    runScene(scene);
    {
        FrameReport report(path, 640.0 * 960);
        ASSERT_TRUE(report.open(nullptr));
        runner()->setFrameObserver(&report);
        for (int i = 0; i < 5; ++i) {
            step();
            report.frameDone();
        }
        report.frameDone();   // no frame ran since the last one: nothing recorded
        const auto summary = report.summary();
        ASSERT_EQ(summary.count("exam_room"), 1u);
        EXPECT_EQ(summary.at("exam_room").frames, 5u);
        EXPECT_LE(summary.at("exam_room").medianTotal, summary.at("exam_room").p99Total);
        runner()->setFrameObserver(nullptr);
    }
    const std::string text = readAll(path);
    std::istringstream lines(text);
    std::string line;
    int frames = 0, summaries = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("exam_room", 0) == 0) ADD_FAILURE() << "label in the first column: " << line;
        if (line.find("\texam_room\t") != std::string::npos) ++frames;
        if (line.rfind("# exam_room\t5\t", 0) == 0) ++summaries;
    }
    EXPECT_EQ(frames, 5) << text;
    EXPECT_EQ(summaries, 1) << text;
}

TEST_F(FrameReportTest, AnUnwritableFileIsAnError)
{
    FrameReport report("/nonexistent-dir/report.tsv", 1);
    std::string error;
    EXPECT_FALSE(report.open(&error));
    EXPECT_NE(error.find("/nonexistent-dir/report.tsv"), std::string::npos);
}

} // namespace
