/*
 * Turns a map of integer settings into checksummed text and back, working purely on memory and
 * leaving disk access to the caller. Writing escapes each key, joins the entries under the header,
 * then seals them with a count and checksum. Reading goes the other way: it proves the frame and
 * checksum first and only then decodes entries, so a damaged text is reported as a short reason
 * instead of being half trusted.
 */
#include "engine/platform/SettingsFile.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>

// File format, one entry per line, keys percent-escaped so they hold no space, newline or '%':
//     pocket-clinic-settings 1
//     CAKE_PICTURE 3
//     Doctor_Game_Start_Times 5
//     end 2 1a2b3c4d
// The last line counts the entries and gives the CRC-32 (hex) of every byte before it; the file
// ends with its newline. Anything else is damage.

namespace engine::settingsfile {
namespace {

constexpr std::string_view kHeader = "pocket-clinic-settings 1\n";

} // namespace

uint32_t crc32(std::string_view bytes)
{
    // Built once, on the first call; initialisation of a function-local static is thread-safe, so
    // concurrent first callers share one table.
    static const auto table = [] {
        std::array<uint32_t, 256> entries {};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes) crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string_view header() { return kHeader; }

namespace {

std::string escapeKey(const std::string& key)
{
    std::string out;
    for (unsigned char c : key) {
        // The unsigned type matters: bytes from 0x80 up, such as UTF-8, compare above the space
        // and pass unescaped. The key "a b%" becomes "a%20b%25".
        if (c <= ' ' || c == '%' || c == 0x7F) {
            char buffer[4];
            snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescapeKey(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow the '%': "%2" gives 0 + 2 >= 2 and fails, while "%20" gives 2 >=
        // 3 and goes on.
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
    }
    return out;
}

template <class T>
bool parseNumber(std::string_view text, T& value, int base = 10)
{
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end check;
    // an out-of-range value sets the error.
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

std::string serialize(const std::map<std::string, int>& values)
{
    std::string text(kHeader);
    for (const auto& [key, value] : values) text += escapeKey(key) + ' ' + std::to_string(value) + '\n';
    char end[64];
    snprintf(end, sizeof end, "end %zu %08" PRIx32 "\n", values.size(), crc32(text));
    return text + end;
}

std::optional<std::string> parse(std::string_view text, std::map<std::string, int>& values)
{
    if (text.empty()) return "the file is empty";
    if (text.back() != '\n') return "the file is cut short";
    if (!text.starts_with(kHeader)) return "unknown header";
    // The end line is the last one; the header's newline may be the one before it.
    size_t bodySize = text.rfind('\n', text.size() - 2) + 1;
    if (bodySize < kHeader.size()) return "the end line is missing";
    std::string_view body = text.substr(0, bodySize);
    std::string_view endLine = text.substr(bodySize, text.size() - bodySize - 1);
    if (!endLine.starts_with("end ")) return "the end line is missing";

    std::string_view fields = endLine.substr(4);
    size_t space = fields.find(' ');
    size_t count = 0;
    uint32_t checksum = 0;
    if (space == std::string_view::npos || !parseNumber(fields.substr(0, space), count)
        || fields.size() - space - 1 != 8 || !parseNumber(fields.substr(space + 1), checksum, 16))
        return "the end line is malformed";
    // Up to here the caller's map is untouched; later failures can leave it partly filled.
    if (checksum != crc32(body)) return "checksum mismatch";

    values.clear();
    for (size_t at = kHeader.size(); at < body.size();) {
        // Always found, because the body ends with a newline.
        size_t newline = body.find('\n', at);
        std::string_view line = body.substr(at, newline - at);
        at = newline + 1;
        size_t split = line.find(' ');
        int value = 0;
        if (split == std::string_view::npos || !parseNumber(line.substr(split + 1), value))
            return "malformed entry";
        std::optional<std::string> key = unescapeKey(line.substr(0, split));
        // Keys are compared after decoding, so "a" and "%61" count as a repeat.
        if (!key || !values.emplace(std::move(*key), value).second) return "malformed or repeated key";
    }
    if (values.size() != count) return "entry count mismatch";
    return std::nullopt;
}

} // namespace engine::settingsfile
