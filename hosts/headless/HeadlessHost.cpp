// The headless run: a writable directory of its own, the session, the script, the verdict.
#include "hosts/headless/HeadlessHost.h"

#include "engine/platform/FilePaths.h"
#include "hosts/headless/HeadlessSession.h"
#include "hosts/headless/Monkey.h"
#include "hosts/headless/ScriptPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace pocketclinic::host {

namespace {

// A fresh empty directory for one run, removed when the run ends.
class ScratchDirectory {
public:
    ScratchDirectory()
    {
        std::string base = (std::filesystem::temp_directory_path() / "pocket-clinic-XXXXXX").string();
        if (char* made = mkdtemp(base.data())) m_path = made;
    }
    ~ScratchDirectory()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// The walkthroughs the monkey follows at times: every *_game.play in `dir` (by default the chain
// scripts beside the assets folder in a source tree: <assets>/../tests/play), in name order.
// Unreadable ones are left out with a line; an installed game without them has none.
std::vector<Script> loadGuides(std::string dir, const std::string& assetsDir)
{
    if (dir.empty())
        dir = (assetsDir.empty() ? engine::FilePaths::defaultAssetsDirectory() : assetsDir) + "/../tests/play";
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        std::string name = entry.path().filename().string();
        if (name.size() > 10 && name.compare(name.size() - 10, 10, "_game.play") == 0) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Script> guides;
    for (const std::string& path : paths) {
        ParseError error;
        if (std::optional<Script> s = loadScript(path, &error)) guides.push_back(std::move(*s));
        else std::fprintf(stderr, "monkey: walkthrough left out: %s\n", error.message.c_str());
    }
    if (guides.empty()) std::fprintf(stderr, "monkey: no walkthroughs in %s; random play only\n", dir.c_str());
    return guides;
}

} // namespace

int runHeadless(const HostOptions& given, AppEntryPoints entry)
{
    HostOptions options = given;
    ScratchDirectory scratch;
    if (options.dataDir.empty()) {
        if (scratch.path().empty()) {
            std::fprintf(stderr, "pocket-clinic: cannot make a writable directory\n");
            return 1;
        }
        options.dataDir = scratch.path();
    }

    std::optional<Script> script;
    if (!options.scriptFile.empty()) {
        ParseError error;
        script = loadScript(options.scriptFile, &error);
        if (!script) {
            std::fprintf(stderr, "%s\n", error.message.c_str());
            return 1;
        }
    }

    bool scriptMonkey = script && std::any_of(script->commands.begin(), script->commands.end(),
                                              [](const Command& c) { return c.kind == CommandKind::Monkey; });
    if ((options.monkeyEvents >= 0 || scriptMonkey) && !options.seed) {
        options.seed = std::random_device{}();
        std::printf("monkey: seed %u\n", *options.seed);
    }

    HeadlessSession session(options, entry);
    std::string error;
    if (!session.start(&error)) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
        return 1;
    }

    // The monkey lives from its first command to the end of the run: event numbers go on and its
    // record holds every line played, the script's own included.
    std::unique_ptr<Monkey> monkey;
    size_t recorded = 0; // script commands copied into the monkey's record
    auto copyScriptLines = [&](int beforeLine) {
        if (!script) return;
        for (; recorded < script->commands.size() && script->commands[recorded].line < beforeLine; ++recorded)
            if (script->commands[recorded].kind != CommandKind::Monkey)
                monkey->recordScriptLine(script->commands[recorded].source);
    };
    auto playMonkey = [&](long events, int beforeLine) {
        if (!monkey) {
            MonkeyOptions mo;
            mo.seed = *options.seed;
            mo.width = options.width;
            mo.height = options.height;
            mo.recordFile = options.monkeyRecord;
            mo.watchdogSeconds = options.watchdogSeconds;
            mo.stuckEvents = options.monkeyStuckEvents;
            mo.guides = loadGuides(options.monkeyGuides, options.assetsDir);
            mo.pickGamesStarted = !script; // a script has set the game up as it wants
            monkey = std::make_unique<Monkey>(session, std::move(mo));
        }
        copyScriptLines(beforeLine);
        return monkey->run(events);
    };

    ScriptPlayer player(session, {options.shotsDir, options.frames});
    player.setMonkey([&](const Command& c, std::string* why) {
        if (playMonkey(c.value, c.line)) return true;
        *why = "the monkey found " + std::to_string(monkey->report().findings.size()) + " faults";
        return false;
    });
    int status = 0;
    if (script) {
        PlayResult result = player.run(*script);
        switch (result.status) {
        case PlayResult::Status::Passed:
            std::printf("%s: passed (%ld frames)\n", script->name.c_str(), result.frames);
            break;
        case PlayResult::Status::FrameLimit:
            std::printf("%s\n", result.message.c_str());
            break;
        case PlayResult::Status::Failed:
            std::fprintf(stderr, "%s\n", result.message.c_str());
            status = 1;
            break;
        }
    } else {
        if (options.monkeyEvents < 0) player.runFrames(options.frames >= 0 ? options.frames : kDefaultHeadlessFrames);
    }
    if (options.monkeyEvents >= 0 && status == 0) playMonkey(options.monkeyEvents, 1 << 30);
    if (monkey) {
        std::printf("%s", monkey->summary().c_str());
        // Where the monkey left the game, to look at.
        std::string why;
        if (!options.shotsDir.empty() &&
            !session.saveScreenshot(options.shotsDir + "/monkey-" + std::to_string(*options.seed) + "-end.png", &why))
            std::fprintf(stderr, "monkey: %s\n", why.c_str());
        if (!monkey->report().findings.empty()) status = 1;
    }
    if (!session.engine().checkAssets()) status = 1;
    if (!session.damageFault().empty()) {
        std::fprintf(stderr, "%s\n", session.damageFault().c_str());
        status = 1;
    }
    if (!session.finishReport()) status = 1;
    return status;
}

} // namespace pocketclinic::host
