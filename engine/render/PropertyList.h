// XML property lists (atlases, particle descriptions) read into a small value tree.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

struct PlistEntry;

struct PlistValue {
    enum class Type { None, String, Integer, Real, Boolean, Dict, Array, Data, Date };
    Type type = Type::None;
    std::string text;     // String, Data (base64 as written), Date; the literal of Integer/Real
    double number = 0;    // Integer, Real, Boolean (0/1)
    std::vector<PlistEntry> dict;   // in file order
    std::vector<PlistValue> array;

    // Out of line: the members hold PlistValue, which is incomplete inside its own definition.
    PlistValue();
    PlistValue(const PlistValue&);
    PlistValue(PlistValue&&) noexcept;
    PlistValue& operator=(const PlistValue&);
    PlistValue& operator=(PlistValue&&) noexcept;
    ~PlistValue();

    // Dict member by key, or null.
    const PlistValue* find(const std::string& key) const;
    // Lenient readers: numbers from strings and booleans, "true"/"1" as true; `fallback` otherwise.
    double asNumber(double fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const std::string& asString() const { return text; }
    // Shortcuts on dict members.
    double numberAt(const std::string& key, double fallback = 0) const;
};

struct PlistEntry {
    std::string key;
    PlistValue value;
};

// Parses the XML text of a property list; false when it is not well-formed or has no root value.
bool parsePropertyList(const char* xml, size_t size, PlistValue& root);

// "{x,y}" and "{{x,y},{w,h}}" strings of atlases; false when the text does not have that shape.
bool parsePlistPoint(const std::string& text, float& x, float& y);
bool parsePlistRect(const std::string& text, float& x, float& y, float& w, float& h);

} // namespace engine
