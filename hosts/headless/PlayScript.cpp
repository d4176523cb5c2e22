// Play-script parser: words, places, and the argument shapes of each command.
#include "hosts/headless/PlayScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pocketclinic::host {

namespace {

// Looks no further than the first digit: "#note" and a lone "#" are not tags, while "#12abc"
// passes here and is refused later by nodePlace as a bad tag.
bool isTagWord(std::string_view word)
{
    // "#101", "#-3", "#101/0.5,1"
    if (word.size() < 2 || word[0] != '#') return false;
    size_t i = 1;
    if (word[i] == '-') ++i;
    return i < word.size() && word[i] >= '0' && word[i] <= '9';
}

// Splits a line into words; a word starting with '#' that is not a tag starts a comment.
std::vector<std::string> splitWords(std::string_view line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        // Blanks at the end of the line leave no word to take; without this the word below would
        // be empty and have no first character.
        if (i >= line.size()) break;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        std::string_view word = line.substr(start, i - start);
        // A '#' inside a word does not start a comment. One followed directly by a digit does not
        // either: "#2 later" is kept as two words and parsed.
        if (word[0] == '#' && !isTagWord(word)) break;
        words.emplace_back(word);
    }
    return words;
}

// Succeeds when the whole text is one finite number, and writes *out only then, so a caller's
// value survives a failure. from_chars takes no leading plus, hence the strip, and ignores the
// locale, so the decimal sign is a point.
bool parseFloat(std::string_view text, float* out)
{
    if (text.empty()) return false;
    if (text[0] == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

bool parseInt(std::string_view text, int* out)
{
    if (text.empty()) return false;
    if (text[0] == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for an int is reported through ec instead of wrapping, and a leftover
    // such as the ".5" of "2.5" shows as end stopping early.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

// A stream's default format gives six significant digits and no trailing zeros: 360 stays "360",
// and 0.1234567 becomes "0.123457".
std::string formatNumber(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Thrown inside the parser only, turned into a ParseError at the line.
struct BadLine {
    std::string message;
};

// Walks the words of one line from left to right. The reading methods consume what they need and
// throw BadLine when it is missing or malformed, so parseCommand needs no checks of its own but
// must call them in the order the words are written.
class LineParser {
public:
    explicit LineParser(std::vector<std::string> words) : m_words(std::move(words)) {}

    bool atEnd() const { return m_next >= m_words.size(); }
    // Does not check for the end, so atEnd() must be known to be false before the call.
    const std::string& peek() const { return m_words[m_next]; }

    std::string word(const char* what)
    {
        if (atEnd()) throw BadLine{std::string("missing ") + what};
        return m_words[m_next++];
    }

    float number(const char* what)
    {
        std::string text = word(what);
        float value = 0;
        if (!parseFloat(text, &value)) throw BadLine{std::string(what) + " must be a number, not '" + text + "'"};
        return value;
    }

    float seconds(const char* what)
    {
        float value = number(what);
        if (value < 0) throw BadLine{std::string(what) + " must not be negative"};
        // Every frame of a touch's glide is planned when it starts; a step is kept playable.
        if (!(value <= kMaxStepSeconds))
            throw BadLine{std::string(what) + " must be at most " + std::to_string(int(kMaxStepSeconds)) + " (" +
                          std::to_string(int(kMaxStepSeconds * 60)) + " frames)"};
        return value;
    }

    // An optional time ends where the touch suffix (`finger N`, `&`) starts.
    float optionalSeconds(const char* what, float fallback)
    {
        // Any other word must be a valid time: `move 10 20 soon` is an error about the seconds,
        // not a use of the fallback.
        if (atEnd() || peek() == "finger" || peek() == "&") return fallback;
        return seconds(what);
    }

    // The optional `finger N` of a touch command, then, where `allowBackground`, an optional `&`.
    void touchSuffix(Command& c, bool allowBackground)
    {
        // The order is fixed: after `& finger 2` the finger words are left unread, and end()
        // refuses the line. Without a finger word, c.finger keeps the value Command gave it.
        if (!atEnd() && peek() == "finger") {
            ++m_next;
            c.finger = integer("finger number");
            if (c.finger < 1 || c.finger > kMaxFingers)
                throw BadLine{"finger must be 1 to " + std::to_string(kMaxFingers) + ", not " + std::to_string(c.finger)};
        }
        if (!atEnd() && peek() == "&") {
            if (!allowBackground) throw BadLine{"only move and drag can end in '&'"};
            ++m_next;
            c.background = true;
        }
    }

    int integer(const char* what)
    {
        std::string text = word(what);
        int value = 0;
        if (!parseInt(text, &value)) throw BadLine{std::string(what) + " must be an integer, not '" + text + "'"};
        return value;
    }

    Place place(const char* what)
    {
        if (atEnd()) throw BadLine{std::string("missing ") + what};
        const std::string& first = peek();
        // The first character decides: '@' or '#' means one word naming a node, anything else
        // means two words, x and y. splitWords yields no empty words, so there is a character to
        // look at.
        if (first[0] == '@' || first[0] == '#') return nodePlace(word(what));
        Place p;
        p.kind = Place::Kind::Point;
        p.x = number("x");
        p.y = number("y");
        return p;
    }

    Place nodePlace(const char* what)
    {
        if (atEnd()) throw BadLine{std::string("missing ") + what};
        // Used by the expectations, which ask about a node, so a bare point like `10 20` is
        // refused. The word is peeked at first so that the message can quote it.
        if (peek()[0] != '@' && peek()[0] != '#')
            throw BadLine{std::string(what) + " must be a node (@NAME, @PICTURE or #TAG), not '" + peek() + "'"};
        return nodePlace(word(what));
    }

    // Words left over refuse the line instead of being ignored: `shake 3` fails with "unexpected
    // '3'".
    void end()
    {
        if (!atEnd()) throw BadLine{"unexpected '" + peek() + "'"};
    }

private:
    // Peels the text from the back: the point, then the index, then the name. "@ui/a.png:2/0.5,1"
    // gives the point 0.5,1, the index 2 and the picture "ui/a.png".
    static Place nodePlace(std::string text)
    {
        Place p;
        // A trailing "/FX,FY" is a point of the node; picture names may contain '/' themselves.
        size_t slash = text.rfind('/');
        if (slash != std::string::npos) {
            std::string_view suffix = std::string_view(text).substr(slash + 1);
            size_t comma = suffix.find(',');
            float fx = 0, fy = 0;
            // Only two numbers around a comma make a point. In "@ui/a.png" the part after the
            // slash has no comma, so the text stays whole; a tag has no other use for a slash, so
            // there it is an error. Both numbers are parsed into locals, leaving p untouched if
            // the second fails.
            if (comma != std::string_view::npos && parseFloat(suffix.substr(0, comma), &fx) &&
                parseFloat(suffix.substr(comma + 1), &fy)) {
                p.fx = fx;
                p.fy = fy;
                // The suffix is a view into this string and must not be used after the erase.
                text.erase(slash);
            } else if (text[0] == '#') {
                throw BadLine{"bad node point '/" + std::string(suffix) + "' (want /FX,FY)"};
            }
        }
        if (text[0] == '#') {
            p.kind = Place::Kind::Tag;
            // Tags return before the index is looked for, so "#5:2" is a bad tag.
            if (!parseInt(std::string_view(text).substr(1), &p.tag)) throw BadLine{"bad tag '" + text + "'"};
            return p;
        }
        size_t colon = text.rfind(':');
        if (colon != std::string::npos) {
            int index = 0;
            // A colon counts as an index only when a whole integer follows it; otherwise it stays
            // part of the name, as in "@a:b".
            if (parseInt(std::string_view(text).substr(colon + 1), &index)) {
                if (index < 1) throw BadLine{"node index must be 1 or more in '" + text + "'"};
                p.index = index;
                text.erase(colon);
            }
        }
        p.picture = text.substr(1);
        // Catches a bare "@" and also "@:2", which is empty once its index has been removed.
        if (p.picture.empty()) throw BadLine{"missing node name or picture after '@'"};
        // Picture files and frames always carry their extension; node names never have a dot.
        p.kind = p.picture.find('.') == std::string::npos ? Place::Kind::Name : Place::Kind::Picture;
        return p;
    }

    std::vector<std::string> m_words;
    size_t m_next = 0;
};

// The verb picks the branch, and each branch reads its arguments in the order they are written.
// Fields a branch does not set keep the values Command starts with, and the end() call at the
// bottom covers all branches.
Command parseCommand(LineParser& in)
{
    Command c;
    std::string verb = in.word("command");
    if (verb == "wait") {
        c.kind = CommandKind::Wait;
        c.seconds = in.seconds("seconds");
    } else if (verb == "tap" || verb == "press") {
        c.kind = verb == "tap" ? CommandKind::Tap : CommandKind::Press;
        c.place = in.place("place");
        in.touchSuffix(c, false);
    } else if (verb == "move") {
        c.kind = CommandKind::Move;
        c.place = in.place("place");
        c.seconds = in.optionalSeconds("seconds", kDefaultMoveSeconds);
        in.touchSuffix(c, true);
    } else if (verb == "release") {
        c.kind = CommandKind::Release;
        in.touchSuffix(c, false);
    } else if (verb == "drag") {
        c.kind = CommandKind::Drag;
        c.place = in.place("start place");
        c.to = in.place("end place");
        // The first number is the duration and the second the hold: `drag 0 0 100 0 1` lasts one
        // second with no hold, so a hold can be given only after a duration.
        c.seconds = in.optionalSeconds("seconds", kDefaultDragSeconds);
        c.hold = in.optionalSeconds("hold seconds", 0);
        in.touchSuffix(c, true);
    } else if (verb == "accel") {
        c.kind = CommandKind::Accel;
        c.x = in.number("x");
        c.y = in.number("y");
        c.z = in.number("z");
    } else if (verb == "shake") {
        c.kind = CommandKind::Shake;
    } else if (verb == "key") {
        std::string key = in.word("key (back or menu)");
        if (key == "back") c.kind = CommandKind::KeyBack;
        else if (key == "menu") c.kind = CommandKind::KeyMenu;
        else throw BadLine{"unknown key '" + key + "' (back or menu)"};
    } else if (verb == "answer-gate") {
        c.kind = CommandKind::AnswerGate;
        if (!in.atEnd()) {
            if (in.word("answer-gate's kind") != "wrong") throw BadLine{"answer-gate takes nothing or 'wrong'"};
            c.value = 1;
        }
    } else if (verb == "background") {
        c.kind = CommandKind::Background;
    } else if (verb == "foreground") {
        c.kind = CommandKind::Foreground;
    } else if (verb == "lose-context") {
        c.kind = CommandKind::LoseContext;
    } else if (verb == "shot") {
        c.kind = CommandKind::Shot;
        c.name = in.word("shot name");
        // A slash or a directory name would turn the shot name into a path; dots elsewhere, as in
        // "end.1", are accepted.
        if (c.name.find('/') != std::string::npos || c.name == "." || c.name == "..")
            throw BadLine{"shot name must be a plain file name, not '" + c.name + "'"};
    } else if (verb == "set") {
        std::string what = in.word("what to set (setting)");
        if (what != "setting") throw BadLine{"can only set a setting, not '" + what + "'"};
        c.kind = CommandKind::SetSetting;
        c.name = in.word("setting key");
        c.value = in.integer("setting value");
    } else if (verb == "monkey") {
        c.kind = CommandKind::Monkey;
        c.value = in.integer("number of events");
        if (c.value < 0) throw BadLine{"number of events must not be negative"};
        if (c.value > kMaxMonkeyEvents)
            throw BadLine{"number of events must be at most " + std::to_string(kMaxMonkeyEvents)};
    } else if (verb == "wait-scene") {
        c.kind = CommandKind::WaitScene;
        c.name = in.word("scene id");
        c.seconds = in.optionalSeconds("seconds", kDefaultWaitSceneSeconds);
    } else if (verb == "expect") {
        std::string what = in.word("what to expect");
        if (what == "scene") {
            c.kind = CommandKind::ExpectScene;
            c.name = in.word("scene id");
        } else if (what == "visible" || what == "hidden") {
            c.kind = what == "visible" ? CommandKind::ExpectVisible : CommandKind::ExpectHidden;
            c.place = in.nodePlace("node");
        } else if (what == "onscreen" || what == "reachable") {
            // Visible and wholly inside the window (nothing of it cut by an edge), or visible with
            // the place's point inside the window (where a finger takes a tool lying over an edge).
            c.kind = what == "onscreen" ? CommandKind::ExpectOnscreen : CommandKind::ExpectReachable;
            c.place = in.nodePlace("node");
        } else if (what == "unreachable") {
            // No finger can take it: no such node, hidden, or the place's point off the window
            // (in a letter-boxed window's bars).
            c.kind = CommandKind::ExpectUnreachable;
            c.place = in.nodePlace("node");
        } else if (what == "setting") {
            c.kind = CommandKind::ExpectSetting;
            c.name = in.word("setting key");
            c.value = in.integer("setting value");
        } else if (what == "file") {
            c.kind = CommandKind::ExpectFile;
            c.name = in.word("file name");
        } else if (what == "call") {
            c.kind = CommandKind::ExpectCall;
            c.name = in.word("bridge method");
            // Stands for "no count given". A written count must be 0 or more, so the two cannot be
            // confused, and `expect call NAME 0` differs from leaving the count out.
            c.value = -1;
            if (!in.atEnd()) {
                c.value = in.integer("call count");
                if (c.value < 0) throw BadLine{"call count must not be negative"};
            }
        } else {
            throw BadLine{"unknown expectation '" + what + "'"};
        }
    } else {
        throw BadLine{"unknown command '" + verb + "'"};
    }
    in.end();
    return c;
}

// Gives the line back with single spaces and without its comment; parseScript keeps this as the
// command's source text.
std::string joinWords(const std::vector<std::string>& words)
{
    std::string out;
    for (const auto& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

} // namespace

// Writes the place in the syntax the parser reads: picture "a.png" with index 2 and point 0.5,1
// becomes "@a.png:2/0.5,1". Index 1 and the middle point are left out.
std::string Place::describe() const
{
    std::string out;
    switch (kind) {
    case Kind::Point:
        // Returns at once, because the fraction suffix added at the end applies to nodes only.
        return formatNumber(x) + " " + formatNumber(y);
    case Kind::Picture:
    case Kind::Name:
        out = "@" + picture;
        if (index != 1) out += ":" + std::to_string(index);
        break;
    case Kind::Tag:
        out = "#" + std::to_string(tag);
        break;
    }
    if (fx != 0.5f || fy != 0.5f) out += "/" + formatNumber(fx) + "," + formatNumber(fy);
    return out;
}

// The first bad line ends the parse and the commands read so far are dropped. A text with nothing
// but blanks and comments gives a script without commands. The error pointer may be null.
std::optional<Script> parseScript(std::string_view text, const std::string& name, ParseError* error)
{
    Script script;
    script.name = name;
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int lineNumber = 0;
    size_t pos = 0;
    // With "a\nb", of size 3, pos goes 0, 2, 4: the second pass takes "b", which has no newline,
    // and 4 ends the loop. Text ending in a newline gets one more, empty line, which is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the one an editor shows.
        ++lineNumber;
        std::vector<std::string> words = splitWords(line);
        if (words.empty()) continue;
        // Must come before the words are moved into the parser on the next line.
        std::string source = joinWords(words);
        LineParser in(std::move(words));
        try {
            Command c = parseCommand(in);
            c.line = lineNumber;
            c.source = std::move(source);
            script.commands.push_back(std::move(c));
        } catch (const BadLine& bad) {
            if (error) *error = {lineNumber, name + ":" + std::to_string(lineNumber) + ": " + bad.message};
            return std::nullopt;
        }
    }
    return script;
}

std::optional<Script> loadScript(const std::string& path, ParseError* error)
{
    // A directory opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    // This overload reports through ec instead of throwing. A missing path gives false here and is
    // caught when the stream fails to open.
    if (std::filesystem::is_directory(path, ec)) {
        if (error) *error = {0, path + ": is a directory, not a script"};
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    // Read no more than a script can be: /dev/zero or a huge file is refused, not read whole.
    std::string text(kMaxScriptBytes + 1, '\0');
    if (in) in.read(text.data(), std::streamsize(text.size()));
    // A script shorter than the buffer sets the fail bit together with the end-of-file bit, which
    // is the normal case; a failed open sets the fail bit alone.
    if (!in && !in.eof()) {
        if (error) *error = {0, path + ": cannot read the script"};
        return std::nullopt;
    }
    // Cuts off the zero padding that was not read into; an empty file leaves an empty text.
    text.resize(size_t(in.gcount()));
    // The one extra byte in the buffer tells a script of exactly kMaxScriptBytes, which is
    // accepted, from a longer one.
    if (text.size() > kMaxScriptBytes) {
        if (error)
            *error = {0, path + ": larger than a script can be (" + std::to_string(kMaxScriptBytes >> 20) + " MB)"};
        return std::nullopt;
    }
    // The path serves as the script's name, so parse errors start with it.
    return parseScript(text, path, error);
}

} // namespace pocketclinic::host
