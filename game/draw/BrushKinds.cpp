/*
 * Keeps the table of brush kinds, one row per pen with its layers, menu pictures, palette and
 * first values, together with the functions that look rows up and act on them. A chosen palette
 * entry becomes a BrushChoice, the row's maker turns that into a Brush, and brushColors later
 * reads the tints back out of the brush in slot order. The user's colour and width per kind live
 * in a PenChoices owned by the caller, reached through member pointers in the row or through a
 * spare entry. The table is built on first use and can be changed while running.
 */
#include "game/draw/BrushKinds.h"

#include "engine/base/Log.h"
#include "engine/base/Make.h"
#include "game/draw/Brush.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"
#include "game/draw/ResourcesLoader.h"

#include <algorithm>

namespace clinic::studio {
namespace {

using engine::Rgb;
using Tint = DrawPenTypeSegmentedControl;

// The brush pictures: a soft round dab, a chalk-grain dab, the light pen's glow and its core.
constexpr const char* kBrushRound = "DrawResources/brush/pen_brush_1.png";
constexpr const char* kBrushChalk = "DrawResources/brush/pen_brush_2.png";
constexpr const char* kBrushGlow = "DrawResources/brush/pen_brush_3.png";
constexpr const char* kBrushCore = "DrawResources/brush/pen_brush_4.png";

// Opacity of the light pen's glow stamps (of 255); laid once per unit of the stroke, they add up.
constexpr uint8_t kGlowOpacity = 8;
// The light pen's centre line, whatever its colour.
constexpr Rgb kLightPenCentre{255, 255, 255};

// The random-colour pen's one cell in the colour grid: a rainbow.
constexpr const char* kRandomCell = "draw_cbd.png";

const ResourcesLoader& resources() { return *Singleton<ResourcesLoader>::instance(); }

// Colour `i` of a choice, or black when the choice has fewer.
Rgb colorAt(const BrushChoice& choice, size_t i) { return i < choice.colors.size() ? choice.colors[i] : Rgb{}; }

// `Pen` is named by the caller and `Get` is deduced, so a row can pass a plain lambda taking its
// own pen class while the table stores one common signature.
template <class Pen, class Get>
std::function<PenColors(const Brush&)> colorsOf(Get get)
{
    // The cast is unchecked, so the brush passed in must really be a `Pen`. That holds as long as
    // a row's reader is used only on brushes made by the same row.
    return [get](const Brush& brush) { return get(static_cast<const Pen&>(brush)); };
}

// A maker of `Pen` brushes: `fill` gives it the choice's colours (or frame), then it takes the scale.
template <class Pen, class Fill>
std::function<Brush*(const BrushChoice&)> madeAs(Fill fill)
{
    // `fill` is captured by copy because the returned function lives on in the table, long after
    // the lambda passed in is gone. A failed allocation is passed on as null, so callers of the
    // maker must test for it.
    return [fill](const BrushChoice& choice) -> Brush* {
        Pen* pen = engine::make<Pen>();
        if (!pen) return nullptr;
        fill(*pen, choice);
        pen->setScale(choice.scale);
        return pen;
    };
}

// A palette of single colours: one entry per pen of `pens` (the catalogue's lists of one kind).
template <class Files>
std::vector<PenColors> singleColors(const Files& pens)
{
    // Entries keep the order of the catalogue, so an index into this palette is also the index of
    // the pen in its list. Each entry holds one colour, in slot 0.
    std::vector<PenColors> out;
    for (const auto& pen : pens) out.push_back({pen.color});
    return out;
}

// The order of the push_back calls matters: it becomes the table order, which pensMenuKinds,
// pensMenuKind and pensMenuIndexOf turn into menu positions.
std::list<BrushKind> makeKinds()
{
    std::list<BrushKind> kinds;

    BrushKind normal;
    normal.type = kBrushTypeNormalPen;
    normal.name = "normal";
    normal.layers = {{.picture = kBrushRound, .colorSlot = 0}};
    normal.colors = colorsOf<NormalPen>([](const NormalPen& p) { return PenColors{p.getColor()}; });
    normal.make = madeAs<NormalPen>([](NormalPen& p, const BrushChoice& c) { p.setColor(colorAt(c, 0)); });
    normal.openTitle = "Pencil";
    normal.changeTitle = "Pencil";
    normal.button = {27, "draw_uiz.png", "draw_uizd.png", {{"draw_qbicd.png", 0, Tint::kNormalColor}, {"draw_qbic.png"}}};
    normal.palette = [] { return singleColors(resources().getNormalPenFiles()); };
    normal.swatch = {{"draw_qbbc.png", 0}};
    // These are pointers to members, not values: chosenColorIndex and chooseColorIndex apply them
    // to whichever PenChoices they are given, so the row itself holds no user state.
    normal.colorChoice = &PenChoices::normalPenColorIndex;
    normal.widthChoice = &PenChoices::normalPenWidth;
    normal.firstColor = 3;
    normal.firstWidth = 1.0f;
    normal.widthAtZero = 0.5f;
    normal.widthPerSlider = 2;
    kinds.push_back(std::move(normal));

    // A core in the main colour, a faint wide glow in the shadow colour, and a thin centre line in
    // the centre colour above both. Its width is half its drawn size.
    BrushKind light;
    light.type = kBrushTypeLightPen;
    light.name = "light";
    light.layers = {{.picture = kBrushCore, .colorSlot = 0},
                    {.picture = kBrushGlow, .colorSlot = 1, .opacity = kGlowOpacity},
                    {.picture = kBrushRound, .colorSlot = 2, .inner = true}};
    // The order here must match the colour slots of the layers above: 0 main, 1 shadow, 2 centre.
    // Swapping two of them would tint the wrong layers.
    light.colors = colorsOf<LightPen>([](const LightPen& p) {
        return PenColors{p.getMainColor(), p.getShadowColor(), p.getCenterColor()};
    });
    // The palette has one colour per entry, so core and glow share it and the centre stays white.
    // A choice of {red} reads back as {red, red, white}.
    light.make = madeAs<LightPen>([](LightPen& p, const BrushChoice& c) {
        p.setMainColor(colorAt(c, 0));
        p.setShadowColor(colorAt(c, 0));
        p.setCenterColor(kLightPenCentre);
    });
    light.openTitle = "Highlighter";
    light.changeTitle = "Highlighter";
    light.button = {80, "draw_uizj.png", "draw_uizjd.png",
                    {{"draw_ygbicd.png", 0, Tint::kLightColor}, {"draw_ygbic.png"}, {"draw_ygbicg.png", 0, Tint::kLightLight}}};
    light.palette = [] { return singleColors(resources().getLightPenFiles()); };
    light.swatch = {{"draw_scb.png", 0}};
    light.swatchScale = 0.6f;   // the swatch picture is drawn large
    light.colorChoice = &PenChoices::lightPenColorIndex;
    light.widthChoice = &PenChoices::lightPenWidth;
    light.firstColor = 6;
    light.firstWidth = 0.5f;
    light.widthPerSlider = 0.5f;
    light.previewPerWidth = 2;
    kinds.push_back(std::move(light));

    // The inside colour within a line twice as wide of the outside colour; its palette is the
    // double colours (outside, inside), its width half its drawn size.
    BrushKind twoColor;
    twoColor.type = kBrushTypeDoubleColorPen;
    twoColor.name = "double_colour";
    twoColor.layers = {{.picture = kBrushRound, .scale = 2, .colorSlot = 0},
                       {.picture = kBrushRound, .colorSlot = 1, .inner = true}};
    twoColor.colors = colorsOf<DoubleColorPen>([](const DoubleColorPen& p) {
        return PenColors{p.getOutsideColor(), p.getInsideColor()};
    });
    // Index 0 is the outside and index 1 the inside, the same order as the palette and the reader.
    // A choice carrying only one colour gets a black inside from colorAt.
    twoColor.make = madeAs<DoubleColorPen>([](DoubleColorPen& p, const BrushChoice& c) {
        p.setInsideColor(colorAt(c, 1));
        p.setOutsideColor(colorAt(c, 0));
    });
    twoColor.openTitle = "Two-color pen";
    twoColor.changeTitle = "Two-color Pen";
    twoColor.button = {132, "draw_uizj.png", "draw_uizjd.png",
                       {{"draw_ssicd1.png", 0, Tint::kDoubleColor1}, {"draw_ssicd2.png", 1, Tint::kDoubleColor2}, {"draw_ssic.png"}}};
    twoColor.palette = [] {
        std::vector<PenColors> out;
        for (const DoubleColorPenFile& pen : resources().getDoubleColorPenFiles()) out.push_back({pen.outsideColor, pen.insideColor});
        return out;
    };
    twoColor.swatch = {{"draw_sscb1.png", 1}, {"draw_sscb2.png", 0}};
    twoColor.swatchDown = 2;
    twoColor.colorChoice = &PenChoices::doubleColorPenColorIndex;
    twoColor.widthChoice = &PenChoices::doubleColorPenWidth;
    twoColor.firstColor = 3;
    twoColor.firstWidth = 0.5f;
    twoColor.widthPerSlider = 0.5f;
    twoColor.previewPerWidth = 2;
    kinds.push_back(std::move(twoColor));

    BrushKind chalk;
    chalk.type = kBrushTypeChalkPen;
    chalk.name = "chalk";
    chalk.layers = {{.picture = kBrushChalk, .colorSlot = 0, .keepRotation = true}};
    chalk.spacing = BrushKind::Spacing::FractionOfWidth;
    chalk.randomRotation = true;
    chalk.colors = colorsOf<ChalkPen>([](const ChalkPen& p) { return PenColors{p.getColor()}; });
    chalk.make = madeAs<ChalkPen>([](ChalkPen& p, const BrushChoice& c) { p.setColor(colorAt(c, 0)); });
    chalk.openTitle = "Chalk";
    chalk.changeTitle = "Chalk";
    chalk.button = {184, "draw_uizj.png", "draw_uizjd.png", {{"draw_fbicd.png", 0, Tint::kChalkColor}, {"draw_fbic.png"}}};
    chalk.palette = [] { return singleColors(resources().getChalkPenFiles()); };
    chalk.swatch = {{"draw_fbbc.png", 0}};
    chalk.swatchDown = 4;
    chalk.colorChoice = &PenChoices::chalkPenColorIndex;
    chalk.widthChoice = &PenChoices::chalkPenWidth;
    chalk.firstColor = 1;
    chalk.firstWidth = 1.0f;
    kinds.push_back(std::move(chalk));

    // No colour to choose: every touch-down and move takes the next random colour.
    BrushKind randomColor;
    randomColor.type = kBrushTypeRandomColorPen;
    randomColor.name = "random_colour";
    // This row has no colour slot and no `colors` reader, so brushColors gives an empty list for
    // such a pen.
    randomColor.layers = {{.picture = kBrushRound}};
    randomColor.randomColor = true;
    randomColor.make = madeAs<RandomColorPen>([](RandomColorPen&, const BrushChoice&) {});
    randomColor.openTitle = "Color Pen";
    randomColor.changeTitle = "Color Pen";
    randomColor.button = {237, "draw_uiy.png", "draw_uiyd.png", {{"draw_sbic.png"}}};
    randomColor.loneCell = kRandomCell;
    randomColor.widthChoice = &PenChoices::randomColorPenWidth;
    randomColor.firstWidth = 1.0f;
    kinds.push_back(std::move(randomColor));

    // One picture of the stamp atlas per touch-down.
    BrushKind stamp;
    stamp.type = kBrushTypeStamp;
    stamp.name = "stamp";
    // There is no fixed picture for the layer, since it differs from stamp to stamp; the `frame`
    // function below reads the name from the brush itself.
    stamp.layers = {{.picture = nullptr}};
    stamp.spacing = BrushKind::Spacing::TouchDownOnly;
    stamp.frame = [](const Brush& brush) { return static_cast<const Stamp&>(brush).getFileName(); };
    stamp.make = madeAs<Stamp>([](Stamp& s, const BrushChoice& c) { s.setFileName(c.frame); });
    kinds.push_back(std::move(stamp));

    BrushKind eraser;
    eraser.type = kBrushTypeEraser;
    eraser.name = "eraser";
    eraser.layers = {{.picture = kBrushRound, .erase = true}};
    eraser.make = madeAs<Eraser>([](Eraser&, const BrushChoice&) {});
    kinds.push_back(std::move(eraser));

    return kinds;
}

// Being a local static, the table is built once, at the first call, whatever the order in which
// other globals are set up. A std::list keeps its elements in place, so a BrushKind pointer handed
// out stays valid while other kinds are added or removed.
std::list<BrushKind>& table()
{
    static std::list<BrushKind> kinds = makeKinds();
    return kinds;
}

// Read-only lookup: unlike otherKindFor it never takes an entry, so merely asking for a choice
// uses up no room.
const PenChoices::OtherKind* otherKindOf(const PenChoices& choices, int32_t type)
{
    for (const PenChoices::OtherKind& other : choices.otherKinds)
        if (other.brushType == type) return &other;
    return nullptr;
}

// The entry that keeps `kind`'s choice, taken (at the kind's first values) when it has none;
// null when every entry is taken.
PenChoices::OtherKind* otherKindFor(PenChoices& choices, const BrushKind& kind)
{
    // The whole array is searched for an existing entry before a free one is taken. Merging the
    // two loops could give a kind a second entry when a free one comes before its own.
    for (PenChoices::OtherKind& other : choices.otherKinds)
        if (other.brushType == kind.type) return &other;
    // A negative brushType marks a free entry, so a kind stored here needs a type of 0 or more.
    for (PenChoices::OtherKind& other : choices.otherKinds)
        if (other.brushType < 0) {
            other = {kind.type, kind.firstColor, kind.firstWidth};
            return &other;
        }
    engine::log("pens menu: no room to keep the choice of brush type %d", int(kind.type));
    return nullptr;
}

} // namespace

const std::list<BrushKind>& brushKinds() { return table(); }

// Null means the type has no row, either because it was never added or because it was removed.
const BrushKind* brushKindOf(int32_t type)
{
    for (const BrushKind& kind : table())
        if (kind.type == type) return &kind;
    return nullptr;
}

// The list is rebuilt on every call, so positions shift when a kind is added or removed. Keep the
// type rather than the position across such changes.
std::vector<const BrushKind*> pensMenuKinds()
{
    std::vector<const BrushKind*> out;
    for (const BrushKind& kind : table())
        if (kind.inPensMenu()) out.push_back(&kind);
    return out;
}

const BrushKind* pensMenuKind(int index)
{
    const std::vector<const BrushKind*> kinds = pensMenuKinds();
    // This test must come before the clamp: with no kinds the upper bound would be -1, below the
    // lower bound 0, which std::clamp does not allow. With five kinds, index 9 gives the fifth and
    // -1 the first.
    if (kinds.empty()) return nullptr;
    return kinds[size_t(std::clamp(index, 0, int(kinds.size()) - 1))];
}

// Inverse of pensMenuKind. Test for -1 before passing the result back there, as the clamp would
// turn it into the first pen.
int pensMenuIndexOf(int32_t type)
{
    const std::vector<const BrushKind*> kinds = pensMenuKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i]->type == type) return int(i);
    return -1;
}

void addBrushKind(BrushKind kind)
{
    for (BrushKind& old : table())
        if (old.type == kind.type) {
            // Assigning into the old row keeps its place in the menu order and keeps pointers to
            // it valid, though they now see the new contents. A kind with a new type goes to the
            // end instead.
            old = std::move(kind);
            return;
        }
    table().push_back(std::move(kind));
}

// Pointers to the removed row dangle afterwards, including those in lists from pensMenuKinds.
// Removing an unknown type does nothing.
void removeBrushKind(int32_t type)
{
    table().remove_if([type](const BrushKind& kind) { return kind.type == type; });
}

// A row without its own maker gets a TintedBrush holding all the colours of the choice, so colour
// `i` serves slot `i`. The result may be null on either path.
Brush* makeBrush(const BrushKind& kind, const BrushChoice& choice)
{
    if (kind.make) return kind.make(choice);
    TintedBrush* brush = engine::make<TintedBrush>(kind.type);
    if (!brush) return nullptr;
    brush->setColors(choice.colors);
    brush->setScale(choice.scale);
    return brush;
}

// `kind` must be the row of this brush's type, because the row's reader casts without checking.
// The fallback does check, and gives an empty list for a brush that carries no tints.
PenColors brushColors(const BrushKind& kind, const Brush& brush)
{
    if (kind.colors) return kind.colors(brush);
    if (auto* tinted = dynamic_cast<const TintedBrush*>(&brush)) return tinted->getColors();
    return {};
}

// An index past the end, such as one kept from a longer palette, falls back to the last entry, and
// a negative one to the first. Empty means the kind has no colours to choose.
PenColors penColors(const BrushKind& kind, int index)
{
    if (!kind.palette) return {};
    const std::vector<PenColors> entries = kind.palette();
    if (entries.empty()) return {};
    return entries[size_t(std::clamp(index, 0, int(entries.size()) - 1))];
}

int32_t chosenColorIndex(const PenChoices& choices, const BrushKind& kind)
{
    if (kind.colorChoice) return choices.*kind.colorChoice;
    const PenChoices::OtherKind* other = otherKindOf(choices, kind.type);
    return other ? other->colorIndex : kind.firstColor;
}

float chosenWidth(const PenChoices& choices, const BrushKind& kind)
{
    if (kind.widthChoice) return choices.*kind.widthChoice;
    const PenChoices::OtherKind* other = otherKindOf(choices, kind.type);
    return other ? other->width : kind.firstWidth;
}

// When no entry is left for a kind without its own field, the change is logged and dropped, and
// chosenColorIndex goes on giving the kind's first colour.
void chooseColorIndex(PenChoices& choices, const BrushKind& kind, int32_t index)
{
    if (kind.colorChoice)
        choices.*kind.colorChoice = index;
    else if (PenChoices::OtherKind* other = otherKindFor(choices, kind))
        other->colorIndex = index;
}

// If this is the first choice stored for a kind in otherKinds, the new entry starts with the
// kind's first colour, so setting the width alone leaves the colour as it was read before.
void chooseWidth(PenChoices& choices, const BrushKind& kind, float width)
{
    if (kind.widthChoice)
        choices.*kind.widthChoice = width;
    else if (PenChoices::OtherKind* other = otherKindFor(choices, kind))
        other->width = width;
}

PenChoices firstPenChoices()
{
    PenChoices choices;
    choices.penType = 0;
    // Kinds kept in otherKinds read their first values until changed: nothing to write for them.
    for (const BrushKind& kind : table()) {
        // Colour and width are tested apart because a row may have just one of them: the
        // random-colour pen sets a width field but no colour field.
        if (kind.colorChoice) choices.*kind.colorChoice = kind.firstColor;
        if (kind.widthChoice) choices.*kind.widthChoice = kind.firstWidth;
    }
    return choices;
}

} // namespace clinic::studio
