// The brush kinds as data: one row per kind says what its strokes stamp (its layers), how far
// apart, with what chance, how a brush of it is made from the child's choice, and how the pens
// menu, its colour grid and the top bar show it (title, button, palette, swatches, width). The
// canvas, the pens menu, the top bar, the studio and undo's replay read these rows; none of them
// knows a kind by name. A new kind is one row: without a brush class of its own it draws with a
// TintedBrush of its type.
#pragma once

#include "engine/base/Color.h"
#include "game/draw/PenChoices.h"

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace clinic::studio {

class Brush;

// The colours of one palette entry (a pen of the kind): one for most pens, outside and inside for
// the double-colour pen. They tint the brush's layers, the swatch and the button icons.
using PenColors = std::vector<engine::Rgb>;

// What a brush of a kind is made from.
struct BrushChoice {
    PenColors colors;    // the chosen palette entry's
    float scale = 1;     // the brush's size factor
    std::string frame;   // the stamp's atlas frame
};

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

// How a kind's pens-menu button (and the top bar's pen button while it is the pen) looks: its
// place, its two backgrounds and its pictures.
struct BrushButton {
    struct Icon {
        const char* frame;
        int tint = -1;     // which colour of the chosen palette entry tints it; -1: untinted
        int sprite = -1;   // the DrawPenTypeSegmentedControl::ColorSprite it is, or -1
    };
    float x = 0;
    const char* normal = nullptr;
    const char* selected = nullptr;
    std::vector<Icon> icons;
};

// A picture of a colour-grid cell, tinted with colour `tint` of the cell's palette entry.
struct SwatchIcon {
    const char* frame;
    int tint = 0;
};

struct BrushKind {
    enum class Spacing {
        EveryUnit,         // a stamp per unit of the stroke
        FractionOfWidth,   // a stamp every 1/2.5 of the first layer's drawn width
        TouchDownOnly,     // one stamp where the finger lands; moves draw nothing
    };

    int32_t type = 0;            // the value of Brush::getBrushType()
    const char* name = "";       // for logs and benchmarks ("normal", "double_colour", …)
    std::vector<BrushLayer> layers;
    Spacing spacing = Spacing::EveryUnit;
    bool randomRotation = false;   // each stamp turned to a random angle (replayed from its seed)
    bool randomColor = false;      // the first layer takes a new colour each touch-down and move
    // The brush's tints, indexed by BrushLayer::colorSlot; null: a TintedBrush's colours.
    std::function<PenColors(const Brush&)> colors;
    // The atlas frame of layers without a picture.
    std::function<std::string(const Brush&)> frame;
    // A new brush of the kind (counted by the frame, as engine::make's); null: a TintedBrush of
    // `type` with the choice's colours and scale.
    std::function<Brush*(const BrushChoice&)> make;

    // In the pens menu when it has titles: shown when the menu opens and when the kind is picked.
    const char* openTitle = nullptr;
    const char* changeTitle = nullptr;
    BrushButton button;

    // The colour grid: a cell per palette entry, its swatch pictures tinted with the entry's
    // colours, at `swatchScale`, moved down by `swatchDown` on the chosen cell's background. A kind
    // without a palette has no colour to choose: the grid shows one cell of `loneCell` (if any).
    std::function<std::vector<PenColors>()> palette;
    std::vector<SwatchIcon> swatch;
    float swatchScale = 1;
    float swatchDown = 1;
    const char* loneCell = nullptr;

    // Where the kind's choice is kept: a field of PenChoices, or (null) its otherKinds.
    int32_t PenChoices::*colorChoice = nullptr;
    float PenChoices::*widthChoice = nullptr;
    // The choice every studio visit starts from.
    int32_t firstColor = 0;
    float firstWidth = 1;
    // The width slider (0–1) sets the width to widthAtZero + widthPerSlider × its value; the
    // preview dot shows the width at previewPerWidth × it.
    float widthAtZero = 0;
    float widthPerSlider = 1;
    float previewPerWidth = 1;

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
// The pens menu's kind at `index`, or the nearest one when out of range; null when there is none.
const BrushKind* pensMenuKind(int index);
// The menu index of brush type `type`, or -1.
int pensMenuIndexOf(int32_t type);

// Adds a row (replacing one of the same type) and takes it away again; for kinds made at run
// time, such as a test's stand-in. Rows handed out before stay valid until their type is removed.
void addBrushKind(BrushKind kind);
void removeBrushKind(int32_t type);

// --- reading a row ---

// A new brush of `kind` from `choice` (null when it cannot be made).
Brush* makeBrush(const BrushKind& kind, const BrushChoice& choice);
// The tints of `brush`, a brush of `kind`, by colour slot.
PenColors brushColors(const BrushKind& kind, const Brush& brush);
// The palette entry `index` of `kind` (clamped to the palette); empty without a palette.
PenColors penColors(const BrushKind& kind, int index);

// The colour index and width chosen for `kind` (its first values until changed), and setting them.
int32_t chosenColorIndex(const PenChoices& choices, const BrushKind& kind);
float chosenWidth(const PenChoices& choices, const BrushKind& kind);
void chooseColorIndex(PenChoices& choices, const BrushKind& kind, int32_t index);
void chooseWidth(PenChoices& choices, const BrushKind& kind, float width);
// The normal pen with every kind at its first colour and width.
PenChoices firstPenChoices();

} // namespace clinic::studio
