// Play scripts: the text the headless player runs, parsed into commands before anything is played.
//
// One command a line; `#` starts a comment at the start of a line or of a word (except `#TAG`,
// a `#` followed by an integer). Points are in design units, origin bottom-left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pocketclinic::host {

// Where a command acts: a point, or a point of a node found by name, by picture or by tag.
struct Place {
    enum class Kind { Point, Picture, Tag, Name };
    Kind kind = Kind::Point;
    float x = 0, y = 0;     // Point: design units
    std::string picture;    // Picture: file name or sprite-frame name (has a dot); Name: the node's name
    int index = 1;          // Picture, Name: 1 = topmost visible node that matches, 2 = the one below, ...
    int tag = 0;            // Tag
    float fx = 0.5f, fy = 0.5f; // node places: the point as fractions of the node's content size

    bool isNode() const { return kind != Kind::Point; }
    // As a script would write it ("120 200", "@bed.png:2/0,1", "@next", "#101").
    std::string describe() const;
};

enum class CommandKind {
    Wait, Tap, Press, Move, Release, Drag,
    Accel, Shake, KeyBack, KeyMenu, Background, Foreground, LoseContext,
    Shot, SetSetting,
    WaitScene, ExpectScene, ExpectVisible, ExpectHidden, ExpectSetting, ExpectFile, ExpectCall,
    Monkey, ExpectOnscreen, ExpectReachable, ExpectUnreachable, AnswerGate,
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;            // 1-based line of the script
    std::string source;      // the line as written, comment stripped
    Place place;             // tap, press, move, drag (from), expect visible/hidden/onscreen/reachable
    Place to;                // drag
    float seconds = 0;       // wait, move, drag, wait-scene
    float hold = 0;          // drag
    float x = 0, y = 0, z = 0; // accel, in g
    int finger = 1;          // tap, press, move, release, drag: 1..kMaxFingers
    bool background = false; // move, drag ending in '&': started without waiting for the glide
    std::string name;        // shot, setting key, scene id (or class), file, bridge method
    int value = 0;           // set/expect setting; expect call: the count (-1: at least once); monkey: events;
                             // answer-gate: 1 for a wrong answer
};

struct Script {
    std::string name;        // what messages call it (the file name)
    std::vector<Command> commands;
};

struct ParseError {
    int line = 0;
    std::string message;     // "<name>:<line>: <what is wrong>"
};

// Defaults of the commands that take an optional time.
constexpr float kDefaultMoveSeconds = 0.3f;
constexpr float kDefaultDragSeconds = 0.5f;
constexpr float kDefaultWaitSceneSeconds = 5.0f;
// Bounds that keep any script playable in bounded time and memory: the longest wait, glide or
// hold of one command (seconds), the most monkey events one command asks for, and the largest
// script file.
constexpr float kMaxStepSeconds = 600.0f;
constexpr int kMaxMonkeyEvents = 10000000;
constexpr size_t kMaxScriptBytes = size_t(4) << 20;
// Fingers a script can put down at once (`finger N`, N = 1..kMaxFingers; 1 when not written).
constexpr int kMaxFingers = 5;

// Parses the whole text; the first bad line is the error. `name` only labels messages.
// Returns the script, or sets `error` and returns nothing.
std::optional<Script> parseScript(std::string_view text, const std::string& name, ParseError* error);
// Reads and parses a file; an unreadable file is an error on line 0.
std::optional<Script> loadScript(const std::string& path, ParseError* error);

} // namespace pocketclinic::host
