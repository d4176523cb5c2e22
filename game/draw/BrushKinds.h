// The brush kinds as data: one row per kind says what its strokes stamp (its layers), how far
// apart, with what chance, and how the pens menu shows it (title, button, icons). The canvas, the
// pens menu and undo's replay read these rows; none of them knows a kind by name. A new kind is a
// Brush subclass with a type value of its own plus one row.
#pragma once

#include "engine/base/Color.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace clinic::studio {

class Brush;

// One brush sprite of a kind, stamped at every stamp point, in row order.
struct BrushLayer {
    // The picture; null takes the atlas frame the brush names (BrushKind::frame).
    const char* picture = nullptr;
    float scale = 1;              // times the brush's own scale
    int colorSlot = -1;           // which of BrushKind::colors tints it; -1 leaves it untinted
    bool erase = false;           // cuts holes instead of painting over
    bool inner = false;           // drawn into the stroke's aux texture, above its outer layers
    uint8_t opacity = 255;
    bool keepRotation = false;    // a new brush keeps the sprite's rotation (it is turned anyway)
};

// How a kind's pens-menu button looks: its place, its two backgrounds and its pictures.
struct BrushButton {
    struct Icon {
        const char* frame;
        int tintSlot;   // a DrawPenTypeSegmentedControl::ColorSprite, or -1 for an untinted icon
    };
    float x = 0;
    const char* normal = nullptr;
    const char* selected = nullptr;
    std::vector<Icon> icons;
};

struct BrushKind {
    enum class Spacing {
        EveryUnit,         // a stamp per unit of the stroke
        FractionOfWidth,   // a stamp every 1/2.5 of the first layer's drawn width
        TouchDownOnly,     // one stamp where the finger lands; moves draw nothing
    };

    int32_t type = 0;   // the value of Brush::getBrushType()
    std::vector<BrushLayer> layers;
    Spacing spacing = Spacing::EveryUnit;
    bool randomRotation = false;   // each stamp turned to a random angle (replayed from its seed)
    bool randomColor = false;      // the first layer takes a new colour each touch-down and move
    // The brush's tints, indexed by BrushLayer::colorSlot.
    std::function<std::vector<engine::Rgb>(const Brush&)> colors;
    // The atlas frame of layers without a picture.
    std::function<std::string(const Brush&)> frame;

    // In the pens menu when it has titles: shown when the menu opens and when the kind is picked.
    const char* openTitle = nullptr;
    const char* changeTitle = nullptr;
    BrushButton button;

    bool inPensMenu() const { return openTitle != nullptr; }
};

// At most this many layers per kind (the canvas keeps one sprite each).
constexpr int kMaxBrushLayers = 3;

// Every kind, the pens menu's in menu order first.
const std::list<BrushKind>& brushKinds();
// The row of a brush type; null for a type without one.
const BrushKind* brushKindOf(int32_t type);
// The pens menu's kinds, in order: a menu index is an index here.
std::vector<const BrushKind*> pensMenuKinds();

// Adds a row (replacing one of the same type) and takes it away again; for kinds made at run
// time, such as a test's stand-in. Rows handed out before stay valid until their type is removed.
void addBrushKind(BrushKind kind);
void removeBrushKind(int32_t type);

} // namespace clinic::studio
