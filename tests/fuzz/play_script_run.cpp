// libFuzzer target: a parsed play script is played to its end against a stand-in game, so the
// player's own work (planning glides and holds, fingers, waits, expectations) meets any script
// the parser lets through, within a bounded number of frames and bounded memory.
#include "hosts/headless/PlayScript.h"
#include "hosts/headless/ScriptPlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using namespace pocketclinic::host;

// A game with one node everywhere and nothing else; it answers every question at once.
class StandInGame : public PlayTarget {
public:
    void runFrame() override { ++frames; }
    void touchBegan(int, float, float) override {}
    void touchMoved(int, float, float) override {}
    void touchEnded(int, float, float) override {}
    void accelerate(float, float, float) override {}
    void keyBack() override {}
    void keyMenu() override {}
    void enterBackground() override {}
    void enterForeground() override {}
    bool loseContext() override { return true; }
    std::optional<NodeLocation> findNode(const Place& place) override
    {
        if (place.kind == Place::Kind::Tag && place.tag % 2) return std::nullopt;
        return NodeLocation {160, 240, 0.5f, 0.5f, true, 100, 200, 220, 280, true, true};
    }
    bool sceneIs(const std::string& id) override { return id == "title"; }
    std::string sceneLabel() override { return "title"; }
    bool saveScreenshot(const std::string&, std::string* error) override
    {
        *error = "no screenshots here";
        return false;
    }
    int readSetting(const std::string&) override { return 0; }
    void writeSetting(const std::string&, int) override {}
    bool writableFileExists(const std::string&) override { return false; }
    std::vector<std::string> bridgeCalls() override { return {}; }

    long frames = 0;
};

// Far more than any committed script runs, far less than a fuzzing second allows.
constexpr long kFrameBudget = 20000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseError error;
    std::optional<Script> script = parseScript(text, "fuzz.play", &error);
    if (!script) return 0;
    StandInGame game;
    ScriptPlayer player(game, {"", kFrameBudget});
    player.setMonkey([](const Command&, std::string* why) {
        *why = "no monkey here";
        return false;
    });
    PlayResult result = player.run(*script);
    if (result.status == PlayResult::Status::Failed && result.message.empty()) abort();
    if (game.frames > kFrameBudget + 1) abort();
    return 0;
}
