// Command-line parsing for both hosts.
#include "hosts/common/HostOptions.h"

#include <charconv>
#include <cstdlib>

namespace pocketclinic::host {

namespace {

// Reads the whole of `text` as one number with std::from_chars, which skips no leading space and
// takes no plus sign. The end check refuses trailing text: "12x" stops at the x and fails, though
// 12 has by then been written to `*out`. So after false the callers give up and do not use `*out`.
// A number too large for T fails through `ec`.
template <class T>
bool parseWhole(const std::string& text, T* out)
{
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first x or X and needs a whole number on each side: "720x1280" gives 720 and 1280,
// while "x1280" has an empty width and "720x1280x2" leaves "1280x2" as the height, so both fail.
// `*w` and `*h` are written only after every check has passed.
bool parseSize(const std::string& text, int* w, int* h)
{
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int width = 0, height = 0;
    if (!parseWhole(text.substr(0, x), &width) || !parseWhole(text.substr(x + 1), &height)) return false;
    // Past this a surface cannot be made anyway, and width × height × 4 must not overflow.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    *w = width;
    *h = height;
    return true;
}

} // namespace

// The defaults and limits quoted here are plain text, separate from the initialisers of
// HostOptions and the checks in parseHostOptions(), so a change there needs the same change here.
// The pointer is to a string literal: it stays valid for the whole run and must not be freed.
const char* hostUsage()
{
    return "usage: pocket-clinic [options]\n"
           "  --size WxH          window size in pixels (default 720x1280)\n"
           "  --data DIR          writable directory for settings and pictures (default: the XDG\n"
           "                      data directory; headless: a fresh one, removed after the run)\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            pin the clock and seed the generators (repeatable runs)\n"
           "  --demo              run the engine's demo scene instead of the game\n"
           "  --strict-assets     fail at the end if the game asked for files that do not exist\n"
           "                      or could not read them\n"
           "  --assets DIR        the game's assets (default: $POCKET_CLINIC_ASSETS, else\n"
           "                      ../share/pocket-clinic beside the executable)\n"
           "  --lang en|ja        the language of the texts (default: from LANGUAGE, LC_ALL,\n"
           "                      LC_MESSAGES, LANG)\n"
           "  --fullscreen        start fullscreen (F11 switches)\n"
           "  --kiosk             for schools and small children: leaving only through the exit\n"
           "                      question, no mail, no more apps\n"
           "  --headless          no window: play on an offscreen context\n"
           "  --stats FILE        write a frame report: times, draw calls, fill, texture memory\n"
           "  --stats-replay      the report also replays a frame of each scene as bare GL calls\n"
           "  --full-frames       draw every frame whole (no damage tracking; for comparisons)\n"
           "  --no-load-ahead     decode and upload each picture where a scene asks for it\n"
           "headless only:\n"
           "  --script FILE       play script to run\n"
           "  --shots DIR         where `shot NAME` writes NAME.png\n"
           "  --album ok|fail|silent  how album saves are answered (default ok)\n"
           "  --unfinished-frames do not wait for each frame's GL work (faster, dishonest timings)\n"
           "  --check-damage      draw every frame again whole and fail where it differs from\n"
           "                      the partial frame (also POCKET_CLINIC_CHECK_DAMAGE=1)\n"
           "  --monkey N          N events of seeded random play (after the script, if any)\n"
           "  --monkey-record FILE  write the monkey's events as a play script that replays them\n"
           "  --monkey-guides DIR   the *_game.play walkthroughs the monkey follows at times\n"
           "  --watchdog S        monkey: a frame using more than S s of CPU is a finding (default 5)\n"
           "  --monkey-stuck N    monkey: N events in a row in one scene is a finding (default 1000)\n"
           "  --version, --help\n";
}

// Walks the arguments once, filling a local HostOptions that starts with its defaults; a repeated
// option overwrites its earlier value. A bad argument returns nothing at once, so the caller never
// sees half-read options. `error` is written without a null check and must point to a string; on
// success it is left alone.
std::optional<HostOptions> parseHostOptions(const std::vector<std::string>& args, std::string* error)
{
    HostOptions o;
    bool headlessOnly = false;
    std::string headlessOnlyName;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves `i` onto it, so the loop's own ++i then
        // steps past it. `a` still refers to the option itself, so later messages name the right
        // one. The next argument is taken whatever it looks like: in `--frames -5` the -5 reaches
        // the number check.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        auto markHeadless = [&] {
            headlessOnly = true;
            headlessOnlyName = a;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--strict-assets") {
            o.strictAssets = true;
        } else if (a == "--help" || a == "-h") {
            // Sets a flag and no more: parsing goes on, so a bad argument beside --help still ends
            // in an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--kiosk") {
            o.kiosk = true;
        } else if (a == "--lang") {
            if (!value(&o.language)) return std::nullopt;
            // An empty value is refused too, although in HostOptions it stands for following the
            // locale environment; leaving the option out is the way to get that.
            if (o.language != "en" && o.language != "ja") {
                *error = "--lang wants en or ja, not '" + o.language + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(&v)) return std::nullopt;
            if (!parseSize(v, &o.width, &o.height)) {
                *error = "--size wants WxH in pixels (1 to 16384 each), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--data") {
            if (!value(&o.dataDir)) return std::nullopt;
            // An empty value, as from an unset shell variable, would read as "the host's default"
            // in HostOptions, so it is an error here and not a silent fallback.
            if (o.dataDir.empty()) {
                *error = "--data needs a directory";
                return std::nullopt;
            }
        } else if (a == "--assets") {
            if (!value(&o.assetsDir)) return std::nullopt;
            if (o.assetsDir.empty()) {
                *error = "--assets needs a directory";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // The number goes into a local first, so `o.seed` stays empty unless a valid one was
            // given: seed 0 is not the same as no seed. As the type is unsigned, "-1" is refused,
            // and 4294967295 is the largest value accepted.
            uint32_t seed = 0;
            if (!value(&v)) return std::nullopt;
            if (!parseWhole(v, &seed)) {
                *error = "--seed wants a non-negative 32-bit integer, not '" + v + "'";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--frames") {
            if (!value(&v)) return std::nullopt;
            // The default of -1 means no limit and cannot be typed, as negative numbers are
            // refused; 0 passes.
            if (!parseWhole(v, &o.frames) || o.frames < 0) {
                *error = "--frames wants a non-negative integer, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--script") {
            markHeadless();
            if (!value(&o.scriptFile)) return std::nullopt;
        } else if (a == "--shots") {
            markHeadless();
            if (!value(&o.shotsDir)) return std::nullopt;
            if (o.shotsDir.empty()) {
                *error = "--shots needs a directory";
                return std::nullopt;
            }
        } else if (a == "--album") {
            markHeadless();
            if (!value(&v)) return std::nullopt;
            if (v == "ok") o.album = AlbumAnswer::Confirm;
            else if (v == "fail") o.album = AlbumAnswer::Fail;
            else if (v == "silent") o.album = AlbumAnswer::Silent;
            else {
                *error = "--album wants ok, fail or silent, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--stats") {
            if (!value(&o.statsFile)) return std::nullopt;
            // An empty name means "no report" in HostOptions, so letting it through would drop the
            // report without a word.
            if (o.statsFile.empty()) {
                *error = "--stats needs a file";
                return std::nullopt;
            }
        } else if (a == "--stats-replay") {
            o.statsReplay = true;
        } else if (a == "--full-frames") {
            o.fullFrames = true;
        } else if (a == "--no-load-ahead") {
            o.loadAhead = false;
        } else if (a == "--check-damage") {
            markHeadless();
            o.checkDamage = true;
        } else if (a == "--unfinished-frames") {
            markHeadless();
            o.finishFrames = false;
        } else if (a == "--monkey") {
            markHeadless();
            if (!value(&v)) return std::nullopt;
            // 0 is accepted and differs from leaving the option out, which keeps the -1 that
            // stands for no monkey.
            if (!parseWhole(v, &o.monkeyEvents) || o.monkeyEvents < 0) {
                *error = "--monkey wants a number of events, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--monkey-record" || a == "--monkey-guides") {
            markHeadless();
            // Both options follow the same rules, so only the destination differs; `a` puts the
            // right name in the message.
            std::string* out = a == "--monkey-record" ? &o.monkeyRecord : &o.monkeyGuides;
            if (!value(out)) return std::nullopt;
            if (out->empty()) {
                *error = a + " needs a path";
                return std::nullopt;
            }
        } else if (a == "--watchdog") {
            markHeadless();
            if (!value(&v)) return std::nullopt;
            char* end = nullptr;
            o.watchdogSeconds = std::strtod(v.c_str(), &end);
            // strtod stops at the first character it cannot use, so "2.5s" leaves `end` on the s
            // and is refused. Writing `!(x > 0)` and not `x <= 0` also refuses NaN, which strtod
            // returns for "nan" and which would slip through both plain comparisons.
            if (v.empty() || *end || !(o.watchdogSeconds > 0) || o.watchdogSeconds > 3600) {
                *error = "--watchdog wants seconds (above 0, at most 3600), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--monkey-stuck") {
            markHeadless();
            if (!value(&v)) return std::nullopt;
            char* end = nullptr;
            o.monkeyStuckEvents = std::strtol(v.c_str(), &end, 10);
            // A number too large for a long comes back from strtol as the largest long, which is
            // above the upper limit, so overflow needs no check of its own.
            if (v.empty() || *end || o.monkeyStuckEvents < 1 || o.monkeyStuckEvents > 10000000) {
                *error = "--monkey-stuck wants a number of events (1 to 10000000), not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--selftest-shot") {
            if (!value(&o.selftestShot)) return std::nullopt;
        } else {
            *error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Checked only after the loop, so --headless may come after the options that need it. With
    // several of those the last is named: `--script a.play --monkey 10` alone reports --monkey.
    if (headlessOnly && !o.headless) {
        *error = headlessOnlyName + " needs --headless";
        return std::nullopt;
    }
    return o;
}

} // namespace pocketclinic::host
