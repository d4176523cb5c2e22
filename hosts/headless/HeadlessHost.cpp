// The headless run: a writable directory of its own, the session, the script, the verdict.
#include "hosts/headless/HeadlessHost.h"

#include "hosts/headless/HeadlessSession.h"
#include "hosts/headless/ScriptPlayer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

    HeadlessSession session(options, entry);
    std::string error;
    if (!session.start(&error)) {
        std::fprintf(stderr, "pocket-clinic: %s\n", error.c_str());
        return 1;
    }

    ScriptPlayer player(session, {options.shotsDir, options.frames});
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
        player.runFrames(options.frames >= 0 ? options.frames : kDefaultHeadlessFrames);
    }
    if (!session.engine().checkAssets()) status = 1;
    return status;
}

} // namespace pocketclinic::host
