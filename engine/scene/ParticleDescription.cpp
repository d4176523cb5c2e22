/*
 * Turns the XML text of a property list into a ParticleDescription, or into an error message. The
 * top-level dictionary is first flattened to a map of text values, and numbers of whatever plist
 * type then go through one strict parser. Three tables of member pointers route plain keys to
 * their fields, while keys with a limited range or set of values are checked one by one in parse.
 * A missing optional key keeps the struct's default; a malformed number under a key that is read
 * rejects the whole description.
 */
#include "engine/scene/ParticleDescription.h"

#include "engine/render/PropertyList.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>

namespace engine {
namespace {

using D = ParticleDescription;

// Plain number keys and the fields they fill.
struct FloatKey {
    const char* name;
    // A member pointer lets one loop in parse fill these fields, so another plain number needs
    // just a new row in the table.
    float D::*field;
};
const FloatKey kFloatKeys[] = {
    {"duration", &D::duration},
    {"particleLifespan", &D::life},
    {"particleLifespanVariance", &D::lifeVar},
    {"angle", &D::angle},
    {"angleVariance", &D::angleVar},
    {"speed", &D::speed},
    {"speedVariance", &D::speedVar},
    {"radialAcceleration", &D::radialAccel},
    {"radialAccelVariance", &D::radialAccelVar},
    {"tangentialAcceleration", &D::tangentialAccel},
    {"tangentialAccelVariance", &D::tangentialAccelVar},
    {"maxRadius", &D::startRadius},
    {"maxRadiusVariance", &D::startRadiusVar},
    {"minRadius", &D::endRadius},
    {"minRadiusVariance", &D::endRadiusVar},
    {"rotatePerSecond", &D::rotatePerSecond},
    {"rotatePerSecondVariance", &D::rotatePerSecondVar},
    {"startParticleSize", &D::startSize},
    {"startParticleSizeVariance", &D::startSizeVar},
    {"finishParticleSize", &D::endSize},
    {"finishParticleSizeVariance", &D::endSizeVar},
    {"rotationStart", &D::startSpin},
    {"rotationStartVariance", &D::startSpinVar},
    {"rotationEnd", &D::endSpin},
    {"rotationEndVariance", &D::endSpinVar},
};

struct VecKey {
    const char* name;
    Vec2 D::*field;
    // Applied after `field`: parse writes (d.*field).*component, so "gravityx" ends up in
    // d.gravity.x.
    float Vec2::*component;
};
const VecKey kVecKeys[] = {
    {"gravityx", &D::gravity, &Vec2::x},
    {"gravityy", &D::gravity, &Vec2::y},
    {"sourcePositionx", &D::sourcePosition, &Vec2::x},
    {"sourcePositiony", &D::sourcePosition, &Vec2::y},
    {"sourcePositionVariancex", &D::sourcePositionVar, &Vec2::x},
    {"sourcePositionVariancey", &D::sourcePositionVar, &Vec2::y},
};

struct ColorKey {
    // Not a complete key: parse appends Red, Green, Blue and Alpha, so "startColor" stands for
    // startColorRed to startColorAlpha.
    const char* prefix;
    RgbaF D::*field;
};
const ColorKey kColorKeys[] = {
    {"startColor", &D::startColor},
    {"startColorVariance", &D::startColorVar},
    {"finishColor", &D::endColor},
    {"finishColorVariance", &D::endColorVar},
};

// GL blend factors a description may name.
bool isBlendFactor(long v)
{
    // 770 (0x0302) passes; 2 and 0x0309 do not.
    return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308) || (v >= 0x8001 && v <= 0x8004);
}

bool fail(std::string* error, std::string message)
{
    // A caller that wants no message passes null.
    if (error) *error = std::move(message);
    return false;
}

// "  12.5 " → 12.5; anything but one finite number is rejected.
bool parseNumber(std::string_view text, double& value)
{
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus sign, so it is dropped here; a lone "+" then fails
    // the empty check.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    // from_chars ignores the locale and stops at the first character that does not fit. Comparing
    // `end` with the end of the text therefore rejects "12px", and isfinite rejects "inf" and
    // "nan", which from_chars reads. `value` may have been written even when the result is false,
    // so callers must test the result first.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Values must fit a float: the fields are floats.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
           std::fabs(value) <= std::numeric_limits<float>::max();
}

// The top-level dictionary as key → value text ("1"/"0" for true/false).
void readDictionary(const PlistValue& dict, std::map<std::string, std::string>& values, bool& hasData)
{
    for (const auto& [key, value] : dict.dict) {
        switch (value.type) {
        case PlistValue::Type::Real:
        case PlistValue::Type::Integer:
        // Numbers stay text here, so a number written as a string element is read just like a real
        // or an integer.
        case PlistValue::Type::String: values[key] = value.text; break;
        case PlistValue::Type::Boolean: values[key] = value.number != 0 ? "1" : "0"; break;
        // Or-ing keeps the flag set when other data entries follow.
        case PlistValue::Type::Data: hasData = hasData || key == "textureImageData"; break;
        default: break;   // nested dictionaries and arrays carry nothing a particle needs
        }
    }
}

} // namespace

std::optional<ParticleDescription> ParticleDescription::parse(std::string_view xml, const std::string& directory,
                                                              std::string* error)
{
    PlistValue root;
    if (!parsePropertyList(xml.data(), xml.size(), root)) {
        fail(error, "not a well-formed property list");
        return std::nullopt;
    }
    if (root.type != PlistValue::Type::Dict) {
        fail(error, "no dictionary at the top");
        return std::nullopt;
    }

    std::map<std::string, std::string> values;
    ParticleDescription d;
    readDictionary(root, values, d.hasEmbeddedImage);

    std::string badKey;
    // Returns false both for a missing key and for bad text; only the second sets badKey. Callers
    // that must tell the two apart look there.
    auto number = [&](const std::string& key, double& out) {
        auto it = values.find(key);
        if (it == values.end()) return false;
        if (!parseNumber(it->second, out)) {
            badKey = key;
            return false;
        }
        return true;
    };
    auto numberOr = [&](const std::string& key, float& field) {
        double v;
        // On failure the field keeps its default, and a bad number is left for the badKey check
        // near the end of parse.
        if (number(key, v)) field = static_cast<float>(v);
    };

    double v = 0;
    if (!number("maxParticles", v)) {
        // This is the first number read, so an empty badKey can only mean that the key is absent.
        fail(error, badKey.empty() ? "maxParticles missing" : "maxParticles is not a number");
        return std::nullopt;
    }
    // Tested before the cast to int, so the conversion cannot overflow. 0.5 is refused, and 12.7
    // passes and is cut to 12.
    if (v < 1 || v > kMaxParticlesLimit) {
        fail(error, "maxParticles out of range: " + values["maxParticles"]);
        return std::nullopt;
    }
    d.maxParticles = static_cast<int>(v);

    for (const FloatKey& key : kFloatKeys) numberOr(key.name, d.*key.field);
    for (const VecKey& key : kVecKeys) numberOr(key.name, (d.*key.field).*key.component);
    for (const ColorKey& key : kColorKeys) {
        std::string prefix = key.prefix;
        RgbaF& c = d.*key.field;
        numberOr(prefix + "Red", c.r);
        numberOr(prefix + "Green", c.g);
        numberOr(prefix + "Blue", c.b);
        numberOr(prefix + "Alpha", c.a);
    }
    if (number("emitterType", v)) {
        // Compared as a double, so 0.5 is refused instead of being cut to 0.
        if (v != 0 && v != 1) {
            fail(error, "emitterType unknown: " + values["emitterType"]);
            return std::nullopt;
        }
        d.mode = v == 0 ? EmitterMode::Gravity : EmitterMode::Radius;
    }
    if (number("positionType", v)) {
        if (v != 0 && v != 1 && v != 2) {
            fail(error, "positionType unknown: " + values["positionType"]);
            return std::nullopt;
        }
        // The cast relies on the enum's values being the numbers used in the description, 0 to 2.
        d.positionType = static_cast<ParticlePositionType>(static_cast<int>(v));
    }
    // Each pair holds a pointer into d.blend, so a missing key leaves that factor at its default.
    for (auto [key, factor] : {std::pair{"blendFuncSource", &d.blend.src}, {"blendFuncDestination", &d.blend.dst}}) {
        if (!number(key, v)) continue;
        // The range test comes first so that the cast to long is valid, and the floor test refuses
        // fractions such as 770.5.
        if (v < 0 || v > 0xFFFF || v != std::floor(v) || !isBlendFactor(static_cast<long>(v))) {
            fail(error, std::string(key) + " is not a blend factor: " + values[key]);
            return std::nullopt;
        }
        *factor = static_cast<uint32_t>(v);
    }
    // Catches bad numbers met by any of the reads above. Each one overwrites badKey, so with
    // several bad values the message names the last one read.
    if (!badKey.empty()) {
        fail(error, badKey + " is not a number: \"" + values[badKey] + "\"");
        return std::nullopt;
    }

    if (auto it = values.find("textureFileName"); it != values.end() && !it->second.empty()) {
        d.textureFileName = it->second;
        bool absolute = d.textureFileName.front() == '/';
        // "drop.png" with directory "fx" gives "fx/drop.png"; "/pics/drop.png" stays as it is.
        d.texturePath = absolute || directory.empty() ? d.textureFileName : directory + "/" + d.textureFileName;
    }
    // Has to follow the key loops, which set life. 100 particles with a life of 2.5 give 40 per
    // second; lifeVar plays no part.
    d.emissionRate = d.life > 0 ? static_cast<float>(d.maxParticles) / d.life : 0.f;
    return d;
}

} // namespace engine
