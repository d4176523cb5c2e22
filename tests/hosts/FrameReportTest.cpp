// The frame report: a line per frame that ran, labelled with the scene's id, and a summary per
// scene with the frame count; written whole or not at all, whatever step of the write fails.
#include "hosts/common/FrameReport.h"

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneRunnerFixture.h"
#include "support/FaultyFileIO.h"

#include <cerrno>
#include <filesystem>

#include <cstdlib>
#include <fstream>
#include <sstream>

using pocketclinic::host::FrameReport;

namespace {

// A scene layer of its own class, as the game's scenes have: the class does not name the scene.
class ReportedLayer : public engine::Layer {
public:
};

// A file that cannot be opened gives an empty string instead of an error, so a report that was
// never written shows up in the callers as a text that does not match or a count of 0.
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
        // The report lives in a block of its own and finish() is not called here, so the file read
        // below must have been completed by the time the report is destroyed.
        FrameReport report(path, 640.0 * 960);
        ASSERT_TRUE(report.open(nullptr));
        // The runner is handed the address of a local, which is why the observer is set back to
        // null before the block ends and the report goes away.
        runner()->setFrameObserver(&report);
        for (int i = 0; i < 5; ++i) {
            step();
            report.frameDone();
        }
        report.frameDone();   // no frame ran since the last one: nothing recorded
        const auto summary = report.summary();
        ASSERT_EQ(summary.count("exam_room"), 1u);
        EXPECT_EQ(summary.at("exam_room").frames, 5u);
        // Real frame times differ from run to run, so only their order is checked: the median can
        // be no larger than the 99th percentile.
        EXPECT_LE(summary.at("exam_room").medianTotal, summary.at("exam_room").p99Total);
        runner()->setFrameObserver(nullptr);
    }
    const std::string text = readAll(path);
    std::istringstream lines(text);
    std::string line;
    int frames = 0, summaries = 0;
    while (std::getline(lines, line)) {
        // rfind with position 0 is a prefix test. A line that starts with the label has lost the
        // column that belongs before it.
        if (line.rfind("exam_room", 0) == 0) ADD_FAILURE() << "label in the first column: " << line;
        // A frame line has the label between two tabs. The summary line has a space before the
        // label, as in "# exam_room", so it is not counted here as a sixth frame.
        if (line.find("\texam_room\t") != std::string::npos) ++frames;
        // The tab after the 5 ends the count column, so a count of 50 would not pass for 5.
        if (line.rfind("# exam_room\t5\t", 0) == 0) ++summaries;
    }
    EXPECT_EQ(frames, 5) << text;
    EXPECT_EQ(summaries, 1) << text;
}

TEST_F(FrameReportTest, AFailedWriteLeavesTheOldReportWholeAndNoTemporary)
{
    using Step = testfix::FaultyFileIO::Step;
    const char* tmp = std::getenv("POCKET_TEST_TMP");
    const std::string folder = std::string(tmp ? tmp : "/tmp") + "/frame_report_faults";
    // Whatever an earlier run left in the folder would be counted as a stray file below, so the
    // folder starts out empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/report.tsv";
    engine::Scene* scene = engine::make<engine::Scene>();
    scene->setName("exam_room");
    runScene(scene);

    const struct {
        const char* name;
        Step step;
        int error;
    } cases[] = {
        {"full disk at open", Step::Open, ENOSPC},   {"full disk mid-write", Step::Write, ENOSPC},
        {"short write", Step::ShortWrite, ENOSPC},   {"a write that takes nothing", Step::ZeroWrite, 0},
        {"I/O error at close", Step::Close, EIO},    {"rename refused", Step::Rename, EIO},
        {"no fault", Step::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(path) << "the last run's report\n"; }
        testfix::FaultyFileIO faults;
        // The old report is already in place when the fault is armed, so the fault can only hit
        // the writing of the new one.
        faults.arm(c.step, c.error, folder);
        bool finished;
        {
            FrameReport report(path, 640.0 * 960);
            // This has to succeed in the Step::Open row too: open() does not run into the armed
            // fault, and the failure comes out of finish().
            ASSERT_TRUE(report.open(nullptr));
            runner()->setFrameObserver(&report);
            for (int i = 0; i < 3; ++i) {
                step();
                report.frameDone();
            }
            runner()->setFrameObserver(nullptr);
            EXPECT_EQ(readAll(path), "the last run's report\n") << "nothing is written while the run goes on";
            finished = report.finish();
        }
        EXPECT_EQ(finished, c.step == Step::None);
        // Read once the report is destroyed, so this also covers what its destructor does to the
        // file after a failed finish().
        const std::string text = readAll(path);
        if (c.step == Step::None)
            EXPECT_NE(text.find("# exam_room\t3\t"), std::string::npos) << text;
        else
            EXPECT_EQ(text, "the last run's report\n");
        // Just report.tsv may remain. The name check points at the stray file, and the count
        // catches a folder that holds too many files or none.
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ++files;
            EXPECT_EQ(entry.path().filename(), "report.tsv");
        }
        EXPECT_EQ(files, 1) << "a temporary was left";
    }
}

TEST_F(FrameReportTest, AnUnwritableFileIsAnError)
{
    FrameReport report("/nonexistent-dir/report.tsv", 1);
    std::string error;
    EXPECT_FALSE(report.open(&error));
    EXPECT_NE(error.find("/nonexistent-dir/report.tsv"), std::string::npos);
    const char* tmp = std::getenv("POCKET_TEST_TMP");
    // The path exists but is a directory, so a check that the path is there would not be enough to
    // refuse it.
    FrameReport folder(tmp ? tmp : "/tmp", 1);
    EXPECT_FALSE(folder.open(&error)) << "a folder is no report";
}

} // namespace
