// Every file write under a failing disk: a full disk or an I/O error at each step, and writes
// that stop part-way. Whatever fails, the old file stays whole and readable, nothing partial is
// left in the directory, the caller hears of it, a line is logged, and the next write works once
// the disk does.
#include "engine/base/Ref.h"
#include "engine/platform/FilePaths.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Image.h"

#include "Fixtures.h"
#include "support/FaultyFileIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <filesystem>

namespace {

using engine::FilePaths;
using engine::SettingsStore;
using testfix::FaultyFileIO;
using testfix::LogCapture;
using testfix::ScratchDir;
using Step = FaultyFileIO::Step;

struct Fault {
    const char* name;
    Step step;
    int error;
};

const Fault kFaults[] = {
    {"ENOSPC at open", Step::Open, ENOSPC},
    {"ENOSPC at write", Step::Write, ENOSPC},
    {"EIO at write", Step::Write, EIO},
    {"short write, then ENOSPC", Step::ShortWrite, ENOSPC},
    {"short write, then EIO", Step::ShortWrite, EIO},
    {"a write that takes nothing", Step::ZeroWrite, 0},
    {"ENOSPC at fsync", Step::Fsync, ENOSPC},
    {"EIO at fsync", Step::Fsync, EIO},
    {"EIO at close", Step::Close, EIO},
    {"ENOSPC at rename", Step::Rename, ENOSPC},
    {"EIO at rename", Step::Rename, EIO},
};

std::vector<std::string> filesIn(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string all;
    for (const std::string& name : names) all += name + " ";
    return all;
}

class FileFaultTest : public testing::Test {
protected:
    void SetUp() override
    {
        FilePaths::instance()->reset();
        FilePaths::instance()->setWritablePath(dataDir());
        FilePaths::instance()->getWritablePath(); // creates it
        SettingsStore::instance()->reset();
    }
    void TearDown() override
    {
        SettingsStore::instance()->reset();
        FilePaths::instance()->reset();
    }
    std::string dataDir() const { return scratch / "data"; }

    ScratchDir scratch;
    FaultyFileIO io;
};

TEST_F(FileFaultTest, WriteFileKeepsTheOldFileAndLeavesNothingPartial)
{
    FilePaths* files = FilePaths::instance();
    const std::string target = dataDir() + "/picture.bin";
    const std::string before(5000, 'o'), after(7000, 'n');
    for (const Fault& fault : kFaults) {
        for (bool durable : {false, true}) {
            if (fault.step == Step::Fsync && !durable) continue;
            SCOPED_TRACE(std::string(fault.name) + (durable ? ", durable" : ""));
            ASSERT_TRUE(files->writeFile(target, before.data(), before.size(), durable));
            io.arm(fault.step, fault.error);
            LogCapture log;
            EXPECT_FALSE(files->writeFile(target, after.data(), after.size(), durable));
            EXPECT_GT(io.failures(), 0);
            EXPECT_EQ(testfix::readFile(target), before);
            EXPECT_EQ(joined(filesIn(dataDir())), "picture.bin ");
            ASSERT_FALSE(log.lines().empty());
            EXPECT_NE(log.joined().find(target), std::string::npos) << log.joined();

            io.disarm();
            EXPECT_TRUE(files->writeFile(target, after.data(), after.size(), durable));
            EXPECT_EQ(testfix::readFile(target), after);
        }
    }
}

// A write that is cut short but goes on when asked again is no failure.
TEST_F(FileFaultTest, WriteFileFinishesAfterAShortWrite)
{
    struct HalfWrites : testfix::FaultyFileIO {
        ssize_t write(int fd, const void* data, size_t size) override
        {
            return FileIO::write(fd, data, size > 1 ? size / 2 : size);
        }
    } halves;
    const std::string content(10000, 'h');
    ASSERT_TRUE(FilePaths::instance()->writeFile("halves.bin", content.data(), content.size(), true));
    EXPECT_EQ(testfix::readFile(dataDir() + "/halves.bin"), content);
    engine::FileIO::install(&io); // `halves` uninstalls on its way out; `io` is the fixture's
}

TEST_F(FileFaultTest, SettingsFlushKeepsTheOldStore)
{
    SettingsStore* store = SettingsStore::instance();
    int value = 1;
    store->setIntegerForKey("CAKE_PICTURE", value);
    ASSERT_TRUE(store->flush());
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.name);
        io.arm(fault.step, fault.error);
        store->setIntegerForKey("CAKE_PICTURE", value + 1);
        LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), value + 1) << "the change stays in memory";
        EXPECT_EQ(joined(filesIn(dataDir())), "settings.txt ");
        {
            io.disarm();
            SettingsStore::instance()->reset(); // a fresh process reads the file
            LogCapture reread;
            EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), value);
            EXPECT_TRUE(reread.lines().empty()) << reread.joined();
        }
        store->setIntegerForKey("CAKE_PICTURE", ++value);
        EXPECT_TRUE(store->flush());
        store->reset();
        EXPECT_EQ(store->getIntegerForKey("CAKE_PICTURE"), value);
    }
}

// A photo (and the mail picture) is written whole or not at all: no 0-byte or truncated PNG is
// left to take the space the settings need, and an older photo of the same name stays.
TEST_F(FileFaultTest, PictureSaveLeavesNoPartialPNG)
{
    engine::Image* image = engine::make<engine::Image>(64, 48);
    ASSERT_NE(image, nullptr);
    image->retain();
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) image->setPixel(x, y, engine::Rgba{uint8_t(x * 4), uint8_t(y * 5), 90, 255});
    const std::string photo = dataDir() + "/3.png";
    const std::string other = dataDir() + "/screen.png";
    ASSERT_TRUE(image->saveToFile(photo, false));
    const std::string old = testfix::readFile(photo);
    for (const Fault& fault : kFaults) {
        if (fault.step == Step::Fsync) continue; // pictures are not synced
        SCOPED_TRACE(fault.name);
        io.arm(fault.step, fault.error);
        LogCapture log;
        EXPECT_FALSE(image->saveToFile(photo, false)) << "an old photo of that name";
        EXPECT_FALSE(image->saveToFile(other, false)) << "a new name";
        EXPECT_FALSE(log.lines().empty());
        EXPECT_EQ(testfix::readFile(photo), old);
        EXPECT_EQ(joined(filesIn(dataDir())), "3.png ");
        io.disarm();
        ASSERT_TRUE(image->saveToFile(other, false));
        engine::Image* back = engine::make<engine::Image>(other);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getPixel(10, 20), image->getPixel(10, 20));
        std::filesystem::remove(other);
    }
    image->release();
    engine::FramePool::current().drain();
}

} // namespace
