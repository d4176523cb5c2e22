// The settings store's file format: a header line, one "KEY VALUE" line per entry (keys
// percent-escaped), and an end line with the entry count and a CRC-32 of everything before it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine::settingsfile {

// The whole file for `values`, newline-terminated.
std::string serialize(const std::map<std::string, int>& values);
// The first line of every file, newline included.
std::string_view header();
// The CRC-32 the end line carries (of every byte before the end line).
uint32_t crc32(std::string_view bytes);
// Fills `values` from a whole file. On damage returns why, in a few words, and leaves `values`
// unspecified; any bytes at all are safe to hand it.
std::optional<std::string> parse(std::string_view text, std::map<std::string, int>& values);

} // namespace engine::settingsfile
