/*
 * Reads an XML property list with pugixml and copies it into a tree of PlistValue nodes that no
 * longer depends on the XML document. parsePropertyList finds the root element and readValue
 * descends from there, calling itself for dicts and arrays. Lookups and conversions then work on
 * the finished tree, falling back to the caller's default when a value cannot be used. The point
 * and rectangle parsers are separate: they take text already pulled from such a tree and share
 * readNumbers.
 */
#include "engine/render/PropertyList.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// Bounds the recursion of readValue, so deep nesting is refused before it can use up the stack.
// The root is at depth 0, so a value at depth 64 is still read and one at 65 fails the parse.
constexpr int kMaxDepth = 64;

// Fills `out` from one element and its descendants. Any false travels up through all levels, so
// one bad value fails the whole parse; `out` may then hold what was read before it.
bool readValue(const pugi::xml_node& node, PlistValue& out, int depth)
{
    if (depth > kMaxDepth) return false;
    const char* name = node.name();
    if (!strcmp(name, "dict")) {
        out.type = PlistValue::Type::Dict;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            // Keys and values alternate as siblings inside a dict, so an element found here must
            // be a key. A key with no element after it fails below.
            if (strcmp(child.name(), "key") != 0) return false;
            std::string key = child.text().get();
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode) return false;
            PlistValue value;
            if (!readValue(valueNode, value, depth + 1)) return false;
            out.dict.push_back(PlistEntry{std::move(key), std::move(value)});
            // Steps onto the value just read, so the loop's next_sibling moves on to the following
            // key.
            child = valueNode;
        }
        return true;
    }
    if (!strcmp(name, "array")) {
        out.type = PlistValue::Type::Array;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            PlistValue value;
            if (!readValue(child, value, depth + 1)) return false;
            out.array.push_back(std::move(value));
        }
        return true;
    }
    if (!strcmp(name, "string") || !strcmp(name, "data") || !strcmp(name, "date")) {
        // The names are already known to match, so single letters tell them apart: "data" and
        // "date" differ only in the fourth.
        out.type = name[0] == 's' ? PlistValue::Type::String
                 : name[1] == 'a' && name[2] == 't' && name[3] == 'a' ? PlistValue::Type::Data
                                                                   : PlistValue::Type::Date;
        out.text = node.text().get();
        return true;
    }
    if (!strcmp(name, "integer") || !strcmp(name, "real")) {
        out.type = name[0] == 'i' ? PlistValue::Type::Integer : PlistValue::Type::Real;
        out.text = node.text().get();
        // Text that does not start with a number gives 0. The literal stays in `text`, which
        // matters for integers above 2^53 that a double cannot hold exactly.
        out.number = strtod(out.text.c_str(), nullptr);
        return true;
    }
    if (!strcmp(name, "true") || !strcmp(name, "false")) {
        out.type = PlistValue::Type::Boolean;
        out.number = name[0] == 't' ? 1 : 0;
        return true;
    }
    return false;
}

// Reads the numbers of a brace-and-comma string ("{{1,2},{3,4}}") into `values`.
bool readNumbers(const std::string& text, float* values, int count)
{
    // Braces, commas and whitespace all serve as separators, and reading stops once `count`
    // numbers are found.
    int found = 0;
    const char* p = text.c_str();
    while (*p && found < count) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            values[found++] = strtof(p, &end);
            // A lone "-" or "." looks like the start of a number, but strtof consumes nothing.
            if (end == p) return false;
            p = end;
        } else if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
            ++p;
        } else {
            return false;
        }
    }
    while (*p == '}' || *p == ' ') ++p;
    // Only closing braces and spaces may follow the last number. "{{1,2},{3,4}}" passes for a
    // count of 4; for a count of 2 the scan stops at the comma after "2}" and the text is refused.
    return found == count && *p == '\0';
}

} // namespace

PlistValue::PlistValue() = default;
PlistValue::PlistValue(const PlistValue&) = default;
// The noexcept move lets a growing vector move its elements instead of copying whole subtrees.
PlistValue::PlistValue(PlistValue&&) noexcept = default;
PlistValue& PlistValue::operator=(const PlistValue&) = default;
PlistValue& PlistValue::operator=(PlistValue&&) noexcept = default;
PlistValue::~PlistValue() = default;

const PlistValue* PlistValue::find(const std::string& key) const
{
    // A linear search in which the first of duplicate keys wins. Values other than dicts have no
    // entries and give null. The pointer leads into this tree, so it lasts only while the dict is
    // unchanged.
    for (const auto& [k, v] : dict)
        if (k == key) return &v;
    return nullptr;
}

double PlistValue::asNumber(double fallback) const
{
    switch (type) {
    case Type::Integer:
    case Type::Real:
    case Type::Boolean: return number;
    case Type::String: {
        char* end = nullptr;
        const double v = strtod(text.c_str(), &end);
        // Leading digits are enough: "12px" gives 12, while "px" consumes nothing and gives the
        // fallback.
        return end != text.c_str() ? v : fallback;
    }
    default: return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const
{
    switch (type) {
    case Type::Boolean:
    case Type::Integer:
    case Type::Real: return number != 0;
    // The match is exact and case-sensitive. Any other string, "yes" included, is false and does
    // not give the fallback.
    case Type::String: return text == "true" || text == "1" || text == "YES";
    default: return fallback;
    }
}

double PlistValue::numberAt(const std::string& key, double fallback) const
{
    const PlistValue* v = find(key);
    return v ? v->asNumber(fallback) : fallback;
}

bool parsePropertyList(const char* xml, size_t size, PlistValue& root)
{
    // Empties a reused root; readValue appends to dict and array and would otherwise add to old
    // entries.
    root = PlistValue();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml, size, pugi::parse_default, pugi::encoding_utf8)) return false;
    pugi::xml_node top = doc.child("plist");
    if (!top) top = doc.document_element();   // a bare <dict> is accepted too
    else top = top.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) return false;
    return readValue(top, root, 0);
}

bool parsePlistPoint(const std::string& text, float& x, float& y)
{
    // Parsed into a local array first, so x and y keep their values when the text is refused.
    float v[2];
    if (!readNumbers(text, v, 2)) return false;
    x = v[0];
    y = v[1];
    return true;
}

bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h)
{
    float v[4];
    if (!readNumbers(text, v, 4)) return false;
    x = v[0]; y = v[1]; w = v[2]; h = v[3];
    return true;
}

} // namespace engine
