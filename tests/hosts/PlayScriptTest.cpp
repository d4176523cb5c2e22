// The play-script parser: every command shape, places, comments and the errors that name a line.
#include "hosts/headless/PlayScript.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace pocketclinic::host;

namespace {

// Node places share the tail written after the switch, so their cases leave the parenthesis open
// and break: "@bed.png:3" becomes "pic(bed.png:3" and then gains "/0.5,0.5)". A tag prints no
// index.
std::string dumpPlace(const Place& p)
{
    std::ostringstream out;
    switch (p.kind) {
    // A point has neither an index nor a spot inside a node, so it closes its own parenthesis and
    // returns here. With a break instead, the shared tail would be added after the closed text.
    case Place::Kind::Point: out << "pt(" << p.x << "," << p.y << ")"; return out.str();
    case Place::Kind::Picture: out << "pic(" << p.picture << ":" << p.index; break;
    case Place::Kind::Tag: out << "tag(" << p.tag; break;
    case Place::Kind::Name: out << "name(" << p.picture << ":" << p.index; break;
    }
    out << "/" << p.fx << "," << p.fy << ")";
    return out.str();
}

// Declared ahead because dump() calls it and stands above its definition.
std::string dumpCommand(const Command& c);

// A parsed command as one line: kind and the fields that kind uses; a touch command on another
// finger than the first, or started in the background, ends in " f2", " &".
std::string dump(const Command& c)
{
    std::string out = dumpCommand(c);
    // Finger 1 is what a line without a finger word parses to, so it is left out and the plain
    // rows stay short. The finger goes before the ampersand, the order in which a script line has
    // them.
    if (c.finger != 1) out += " f" + std::to_string(c.finger);
    if (c.background) out += " &";
    return out;
}

// There is no default case: a kind without its own case dumps as an empty string, and its row in
// the table then fails on the comparison.
std::string dumpCommand(const Command& c)
{
    std::ostringstream out;
    switch (c.kind) {
    case CommandKind::Wait: out << "wait " << c.seconds; break;
    case CommandKind::Tap: out << "tap " << dumpPlace(c.place); break;
    case CommandKind::Press: out << "press " << dumpPlace(c.place); break;
    case CommandKind::Move: out << "move " << dumpPlace(c.place) << " " << c.seconds; break;
    case CommandKind::Release: out << "release"; break;
    // The one kind with two places and two times: start, end, glide seconds, then hold seconds.
    // "drag 1 2 3 4" fills the times in as 0.5 and 0.
    case CommandKind::Drag:
        out << "drag " << dumpPlace(c.place) << " " << dumpPlace(c.to) << " " << c.seconds << " " << c.hold;
        break;
    case CommandKind::Accel: out << "accel " << c.x << " " << c.y << " " << c.z; break;
    case CommandKind::Shake: out << "shake"; break;
    case CommandKind::KeyBack: out << "key back"; break;
    case CommandKind::KeyMenu: out << "key menu"; break;
    case CommandKind::Background: out << "background"; break;
    case CommandKind::Foreground: out << "foreground"; break;
    case CommandKind::LoseContext: out << "lose-context"; break;
    // Here value is a flag and not a number to print: nonzero adds " wrong", zero adds nothing.
    case CommandKind::AnswerGate: out << "answer-gate" << (c.value ? " wrong" : ""); break;
    case CommandKind::Shot: out << "shot " << c.name; break;
    // The name field serves several kinds: a setting key here, and a shot name, scene id, file
    // name or bridge call in the cases around it.
    case CommandKind::SetSetting: out << "set " << c.name << "=" << c.value; break;
    case CommandKind::WaitScene: out << "wait-scene " << c.name << " " << c.seconds; break;
    case CommandKind::ExpectScene: out << "expect-scene " << c.name; break;
    case CommandKind::ExpectVisible: out << "expect-visible " << dumpPlace(c.place); break;
    case CommandKind::ExpectHidden: out << "expect-hidden " << dumpPlace(c.place); break;
    case CommandKind::ExpectSetting: out << "expect-setting " << c.name << "=" << c.value; break;
    case CommandKind::ExpectFile: out << "expect-file " << c.name; break;
    // The value is the expected count, or -1 when the line gives none. That keeps "at least once"
    // apart from an explicit 0, which demands that the call was never made.
    case CommandKind::ExpectCall: out << "expect-call " << c.name << " " << c.value; break;
    case CommandKind::Monkey: out << "monkey " << c.value; break;
    case CommandKind::ExpectOnscreen: out << "expect-onscreen " << dumpPlace(c.place); break;
    case CommandKind::ExpectReachable: out << "expect-reachable " << dumpPlace(c.place); break;
    case CommandKind::ExpectUnreachable: out << "expect-unreachable " << dumpPlace(c.place); break;
    }
    return out.str();
}

// One row of the table: a script of a single line and what must come out of parsing it.
struct Case {
    const char* line;
    // A null pointer here means that the line must parse without error and yield no command, as
    // blank lines and pure comments do.
    const char* expected; // dump of the one command, or "error: <substring of the message>"
};

// Left-out parts show up as their defaults: "tap @bed.png" gives index 1 and the point 0.5,0.5. A
// suffix counts as an index only when it is a number, so "@a:b.png" keeps its colon in the name. A
// '#' begins a tag when a number follows, so "#101x" is a bad tag, while "#next" begins a comment
// and leaves tap without a place. The longest time is 600 seconds, which at 60 frames a second is
// 36000 frames.
const Case kCases[] = {
    // times
    {"wait 1.5", "wait 1.5"},
    {"wait 0", "wait 0"},
    {"wait", "error: missing seconds"},
    {"wait -1", "error: must not be negative"},
    {"wait soon", "error: seconds must be a number, not 'soon'"},
    {"wait nan", "error: seconds must be a number"},
    // points and node places
    {"tap 160 240", "tap pt(160,240)"},
    {"tap -3.5 +7", "tap pt(-3.5,7)"},
    {"tap 160", "error: missing y"},
    {"tap 160 y", "error: y must be a number"},
    {"tap @bed.png", "tap pic(bed.png:1/0.5,0.5)"},
    {"tap @bed.png:3", "tap pic(bed.png:3/0.5,0.5)"},
    {"tap @bed.png/0,1", "tap pic(bed.png:1/0,1)"},
    {"tap @bed.png:2/0.25,0.75", "tap pic(bed.png:2/0.25,0.75)"},
    {"tap @DrawResources/pen_1.png", "tap pic(DrawResources/pen_1.png:1/0.5,0.5)"},
    {"tap @DrawResources/pen_1.png/1,0", "tap pic(DrawResources/pen_1.png:1/1,0)"},
    {"tap @a:b.png", "tap pic(a:b.png:1/0.5,0.5)"},
    {"tap @next", "tap name(next:1/0.5,0.5)"},
    {"tap @door_cold:2/0.5,1", "tap name(door_cold:2/0.5,1)"},
    {"tap @bed.png:0", "error: node index must be 1 or more"},
    {"tap @next:0", "error: node index must be 1 or more"},
    {"tap @", "error: missing node name or picture"},
    {"tap @:2", "error: missing node name or picture"},
    {"tap #101", "tap tag(101/0.5,0.5)"},
    {"tap #-2/0,0", "tap tag(-2/0,0)"},
    {"tap #101/x", "error: bad node point"},
    {"tap #101x", "error: bad tag '#101x'"},
    {"tap", "error: missing place"},
    {"tap 1 2 3", "error: unexpected '3'"},
    // comments: a '#' word that is not a tag
    {"tap #101 # the first patient", "tap tag(101/0.5,0.5)"},
    {"# only a comment", nullptr},
    {"   ", nullptr},
    {"tap #next", "error: missing place"},
    {"shot a#b", "shot a#b"},
    // finger
    {"press 1 2", "press pt(1,2)"},
    {"move 10 20", "move pt(10,20) 0.3"},
    {"move @x.png 1", "move pic(x.png:1/0.5,0.5) 1"},
    {"release", "release"},
    {"release now", "error: unexpected 'now'"},
    {"drag 1 2 3 4", "drag pt(1,2) pt(3,4) 0.5 0"},
    {"drag @tool.png #7 1 2", "drag pic(tool.png:1/0.5,0.5) tag(7/0.5,0.5) 1 2"},
    {"drag @tool.png/0.5,0.9 10 20 0.25", "drag pic(tool.png:1/0.5,0.9) pt(10,20) 0.25 0"},
    {"drag @tool.png", "error: missing end place"},
    {"drag 1 2 3 4 0.5 1 9", "error: unexpected '9'"},
    // other fingers, and glides started without waiting
    {"press @tool_a.png finger 2", "press pic(tool_a.png:1/0.5,0.5) f2"},
    {"tap 1 2 finger 5", "tap pt(1,2) f5"},
    {"release finger 2", "release f2"},
    {"move 100 200 0.5 finger 2 &", "move pt(100,200) 0.5 f2 &"},
    {"move 100 200 finger 3", "move pt(100,200) 0.3 f3"},
    {"move 100 200 &", "move pt(100,200) 0.3 &"},
    {"drag @tissue.png 200 150 0.2 finger 1", "drag pic(tissue.png:1/0.5,0.5) pt(200,150) 0.2 0"},
    {"drag 1 2 3 4 0.2 1 finger 4 &", "drag pt(1,2) pt(3,4) 0.2 1 f4 &"},
    {"drag 1 2 3 4 finger 2", "drag pt(1,2) pt(3,4) 0.5 0 f2"},
    {"drag 1 2 3 4 &", "drag pt(1,2) pt(3,4) 0.5 0 &"},
    {"tap 1 2 finger 0", "error: finger must be 1 to 5, not 0"},
    {"tap 1 2 finger 6", "error: finger must be 1 to 5, not 6"},
    {"tap 1 2 finger", "error: missing finger number"},
    {"tap 1 2 finger two", "error: finger number must be an integer"},
    {"press 1 2 &", "error: only move and drag can end in '&'"},
    {"release &", "error: only move and drag can end in '&'"},
    {"move 1 2 & finger 2", "error: unexpected 'finger'"},
    {"move 1 2 0.5 & 3", "error: unexpected '3'"},
    {"drag 1 2 finger 2 3 4", "error: x must be a number, not 'finger'"},
    // device
    {"accel 0 0 -1", "accel 0 0 -1"},
    {"accel 0 0", "error: missing z"},
    {"shake", "shake"},
    {"key back", "key back"},
    {"key menu", "key menu"},
    {"key home", "error: unknown key 'home'"},
    {"key", "error: missing key"},
    {"background", "background"},
    {"foreground", "foreground"},
    {"lose-context", "lose-context"},
    // files and settings
    {"shot title", "shot title"},
    {"shot ../title", "error: plain file name"},
    {"shot", "error: missing shot name"},
    {"set setting CAKE_PICTURE 3", "set CAKE_PICTURE=3"},
    {"set setting CAKE_PICTURE 2.5", "error: setting value must be an integer"},
    {"set music on", "error: can only set a setting"},
    // waits and expectations
    {"wait-scene title", "wait-scene title 5"},
    {"wait-scene studio 10", "wait-scene studio 10"},
    {"expect scene title", "expect-scene title"},
    {"expect visible @star.png", "expect-visible pic(star.png:1/0.5,0.5)"},
    {"expect hidden #202", "expect-hidden tag(202/0.5,0.5)"},
    {"expect visible 10 20", "error: node must be a node"},
    {"expect onscreen #202", "expect-onscreen tag(202/0.5,0.5)"},
    {"expect onscreen @next1.png:2", "expect-onscreen pic(next1.png:2/0.5,0.5)"},
    {"expect onscreen 10 20", "error: node must be a node"},
    {"expect reachable #1002/0.97,0.9", "expect-reachable tag(1002/0.97,0.9)"},
    {"expect setting Doctor_Game_Start_Times 1", "expect-setting Doctor_Game_Start_Times=1"},
    {"expect file 0.png", "expect-file 0.png"},
    {"expect call saveToAlbumWithFile", "expect-call saveToAlbumWithFile -1"},
    {"expect call showExitConfirmDlg 1", "expect-call showExitConfirmDlg 1"},
    {"expect call showExitConfirmDlg 0", "expect-call showExitConfirmDlg 0"},
    {"expect call showExitConfirmDlg -1", "error: call count must not be negative"},
    {"expect call showExitConfirmDlg once", "error: call count must be an integer"},
    {"expect weather fine", "error: unknown expectation 'weather'"},
    {"expect", "error: missing what to expect"},
    {"tapp 1 2", "error: unknown command 'tapp'"},
    // random play
    {"monkey 500", "monkey 500"},
    {"monkey", "error: missing number of events"},
    {"monkey -1", "error: must not be negative"},
    {"monkey 2.5", "error: must be an integer"},
    {"monkey 10000001", "error: number of events must be at most 10000000"},
    // every step playable in bounded time and memory
    {"wait 600", "wait 600"},
    {"wait 600.5", "error: seconds must be at most 600 (36000 frames)"},
    {"move 1 2 1e12", "error: seconds must be at most 600"},
    {"drag 1 2 3 4 0.5 1000", "error: hold seconds must be at most 600"},
    {"wait-scene StudioScene 1e30", "error: seconds must be at most 600"},
    // a byte-order mark is not part of the first command
    {"\xEF\xBB\xBFwait 1", "wait 1"},
    {"\xEF\xBB\xBF# note", nullptr},
};

// Each row is parsed as a script of its own, the outcome is turned into one string, and that
// string is compared in one of three ways, depending on the form of the expected text.
TEST(PlayScript, ParsesEveryCommandShape)
{
    for (const Case& c : kCases) {
        // Made anew for each row, so a message left by an earlier row can't satisfy a later one.
        ParseError error;
        std::optional<Script> script = parseScript(c.line, "t.play", &error);
        std::string actual;
        // The order matters: a failed parse has no script to look into, and front() on an empty
        // command list is undefined. Both have to be ruled out before the dump.
        if (!script) actual = "error: " + error.message;
        else if (script->commands.empty()) actual = "(nothing)";
        else actual = dump(script->commands.front());

        // The null check comes first because the next branch builds a std::string from the
        // pointer, which is undefined for null.
        if (!c.expected) {
            EXPECT_EQ(actual, "(nothing)") << "line: " << c.line;
        } else if (std::string(c.expected).rfind("error: ", 0) == 0) {
            // Drops the 7 characters of "error: ", leaving the part that the parser's message must
            // contain.
            std::string want = std::string(c.expected).substr(7);
            // The message carries the script name and line in front, so a substring is looked for
            // and not the whole text. The parse must also have failed: a message alongside a
            // usable script doesn't count.
            EXPECT_TRUE(!script && error.message.find(want) != std::string::npos)
                << "line: " << c.line << "\n  expected an error containing: " << want << "\n  actual: " << actual;
        } else {
            EXPECT_EQ(actual, c.expected) << "line: " << c.line;
        }
    }
}

// Blank and comment lines have to count towards the line number, and both kinds of line ending
// have to work in one text.
TEST(PlayScript, ErrorsNameTheLineAndTheScript)
{
    ParseError error;
    EXPECT_FALSE(parseScript("wait 1\n\n# note\r\ntap 1 2\r\nfly away\nwait 2\n", "demo.play", &error));
    EXPECT_EQ(error.line, 5);
    EXPECT_EQ(error.message, "demo.play:5: unknown command 'fly'");
}

// The player puts the line number and source of a command into its failure messages, so both have
// to survive parsing in the form checked here.
TEST(PlayScript, KeepsLineNumbersAndSourceOfEachCommand)
{
    ParseError error;
    std::optional<Script> script =
        parseScript("# start\nwait 1   # settle\n\n  tap   #101  \r\nshot end", "s.play", &error);
    // An ASSERT and not an EXPECT, since the lines below look into the script and must not run
    // without one. The size check does the same for the indexes.
    ASSERT_TRUE(script) << error.message;
    ASSERT_EQ(script->commands.size(), 3u);
    EXPECT_EQ(script->commands[0].line, 2);
    EXPECT_EQ(script->commands[0].source, "wait 1");
    EXPECT_EQ(script->commands[1].line, 4);
    EXPECT_EQ(script->commands[1].source, "tap #101");
    EXPECT_EQ(script->commands[2].line, 5);
    EXPECT_EQ(script->name, "s.play");
}

// describe() gives back the script's own notation and leaves out defaults, so index 1 and the
// point 0.5,0.5 don't appear. The recording target in the player tests looks nodes up by this
// text, so a change of format breaks those tests too.
TEST(PlayScript, PlacesDescribeThemselvesAsWritten)
{
    const char* lines[] = {"tap 12 7.5", "tap @bed.png", "tap @bed.png:2/0,1", "tap #101", "tap #3/0.25,1",
                           "tap @next:2/0,1"};
    // Runs parallel to the list above: entry i is the description of the place in line i, so the
    // two must grow together.
    const char* expected[] = {"12 7.5", "@bed.png", "@bed.png:2/0,1", "#101", "#3/0.25,1", "@next:2/0,1"};
    for (size_t i = 0; i < std::size(lines); ++i) {
        // No error object is passed, which the parser has to accept from a caller that doesn't
        // want the message.
        std::optional<Script> script = parseScript(lines[i], "p", nullptr);
        ASSERT_TRUE(script) << lines[i];
        EXPECT_EQ(script->commands[0].place.describe(), expected[i]) << lines[i];
    }
}

// One error object serves all three loads, so each failure has to replace the message of the one
// before.
TEST(PlayScript, UnreadableFileIsAnError)
{
    ParseError error;
    // Even the directory is missing here, so the open itself fails.
    EXPECT_FALSE(loadScript("/nonexistent/dir/x.play", &error));
    EXPECT_NE(error.message.find("cannot read"), std::string::npos) << error.message;
    // A directory opens as an empty stream: it must not pass as a script with nothing in it.
    EXPECT_FALSE(loadScript(::testing::TempDir(), &error));
    EXPECT_NE(error.message.find("is a directory"), std::string::npos) << error.message;
    // A file without end is refused after what a script can be, not read until memory runs out.
    EXPECT_FALSE(loadScript("/dev/zero", &error));
    // The device delivers zero bytes for ever and has no useful size to ask for, so the limit has
    // to hold while reading.
    EXPECT_NE(error.message.find("larger than a script can be (4 MB)"), std::string::npos) << error.message;
}

} // namespace
