// The command line of `pocket-clinic`: one executable for the desktop window and the headless player.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pocketclinic::host {

// How the headless platform side answers an album save.
enum class AlbumAnswer { Confirm, Fail, Silent };

struct HostOptions {
    bool headless = false;
    int width = 720, height = 1280;   // window (or surface) size in pixels
    std::string dataDir;              // writable directory; empty: the host's default
    std::optional<uint32_t> seed;     // pins the time source and seeds the generators
    std::string scriptFile;           // headless only
    std::string shotsDir;             // headless only
    long frames = -1;                 // stop after this many frames (-1: no limit)
    bool strictAssets = false;        // fail at the end when the game asked for missing files
    AlbumAnswer album = AlbumAnswer::Confirm; // headless only
    long monkeyEvents = -1;           // headless: random-play events after the script (-1: no monkey)
    std::string monkeyRecord;         // headless: the monkey's events written as a play script
    std::string monkeyGuides;         // headless: folder of *_game.play walkthroughs the monkey follows
    double watchdogSeconds = 5.0;     // headless monkey: a longer frame is a finding
    long monkeyStuckEvents = 1000;    // headless monkey: this many events in a row in one scene is a finding
    bool demo = false;                // run the engine's demo scene instead of the game
    bool help = false, version = false;
    std::string assetsDir;            // the assets folder; empty: the default (see FilePaths)
    std::string language;             // "en" or "ja"; empty: from the locale environment
    bool fullscreen = false;          // desktop: start fullscreen (F11 toggles)
    bool kiosk = false;               // desktop: quitting only through the exit question; no mail, no more apps
    std::string statsFile;            // the frame report; empty: none
    bool statsReplay = false;         // the report replays a frame of each scene as bare GL
    bool finishFrames = true;         // headless: each frame waits for its GL work, as a swap would
    bool fullFrames = false;          // no damage tracking: every frame drawn whole
    bool loadAhead = true;            // pictures decode on workers and upload in slices
    bool checkDamage = false;         // headless: every partial frame compared with a full repaint

    // Hidden, for the desktop smoke test.
    std::string selftestShot;         // read back the window into this PNG when the run ends
};

// Parses argv[1..]; on a bad command line returns nothing and sets `error` to one line.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error);

// Usage text for --help.
const char* hostUsage();

} // namespace pocketclinic::host
