// What the child has chosen in the pens menu: the pen kind and, for every kind, its colour and its
// width. The studio keeps one set while it is open and hands it to each pens menu it opens.
#pragma once

#include <array>
#include <cstdint>

namespace clinic::studio {

struct PenChoices {
    // The kind: an index into pensMenuKinds() (0 normal, 1 light, 2 double colour, 3 chalk,
    // 4 random colour, then any kind added since).
    int32_t penType = 0;
    // The first five kinds' colour indexes (into their palettes: the used colours, the double
    // colours for the double-colour pen) and widths (the brush scale the studio gives the pen).
    int32_t normalPenColorIndex = 0;
    int32_t lightPenColorIndex = 0;
    int32_t doubleColorPenColorIndex = 0;
    int32_t chalkPenColorIndex = 0;
    float normalPenWidth = 1;
    float lightPenWidth = 1;
    float doubleColorPenWidth = 1;
    float chalkPenWidth = 1;
    float randomColorPenWidth = 1;

    // Kinds whose row names no field above keep their choices here once the child has changed
    // them, by brush type (-1: a free entry); until then they read their row's first values.
    struct OtherKind {
        int32_t brushType = -1;
        int32_t colorIndex = 0;
        float width = 1;
        bool operator==(const OtherKind&) const = default;
    };
    static constexpr int kOtherKinds = 8;
    std::array<OtherKind, kOtherKinds> otherKinds{};

    bool operator==(const PenChoices&) const = default;
};

} // namespace clinic::studio
