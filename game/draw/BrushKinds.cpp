#include "game/draw/BrushKinds.h"

#include "game/draw/Brush.h"
#include "game/draw/DrawPenTypeSegmentedControl.h"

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

template <class Pen, class Get>
std::function<std::vector<Rgb>(const Brush&)> colorsOf(Get get)
{
    return [get](const Brush& brush) { return get(static_cast<const Pen&>(brush)); };
}

std::list<BrushKind> makeKinds()
{
    std::list<BrushKind> kinds;

    BrushKind normal;
    normal.type = kBrushTypeNormalPen;
    normal.layers = {{.picture = kBrushRound, .colorSlot = 0}};
    normal.colors = colorsOf<NormalPen>([](const NormalPen& p) { return std::vector<Rgb>{p.getColor()}; });
    normal.openTitle = "Pencil";
    normal.changeTitle = "Pencil";
    normal.button = {27, "draw_uiz.png", "draw_uizd.png", {{"draw_qbicd.png", Tint::kNormalColor}, {"draw_qbic.png", -1}}};
    kinds.push_back(std::move(normal));

    // A core in the main colour, a faint wide glow in the shadow colour, and a thin centre line in
    // the centre colour above both.
    BrushKind light;
    light.type = kBrushTypeLightPen;
    light.layers = {{.picture = kBrushCore, .colorSlot = 0},
                    {.picture = kBrushGlow, .colorSlot = 1, .opacity = kGlowOpacity},
                    {.picture = kBrushRound, .colorSlot = 2, .inner = true}};
    light.colors = colorsOf<LightPen>([](const LightPen& p) {
        return std::vector<Rgb>{p.getMainColor(), p.getShadowColor(), p.getCenterColor()};
    });
    light.openTitle = "Highlighter";
    light.changeTitle = "Highlighter";
    light.button = {80, "draw_uizj.png", "draw_uizjd.png",
                    {{"draw_ygbicd.png", Tint::kLightColor}, {"draw_ygbic.png", -1}, {"draw_ygbicg.png", Tint::kLightLight}}};
    kinds.push_back(std::move(light));

    // The inside colour within a line twice as wide of the outside colour.
    BrushKind twoColor;
    twoColor.type = kBrushTypeDoubleColorPen;
    twoColor.layers = {{.picture = kBrushRound, .scale = 2, .colorSlot = 0},
                       {.picture = kBrushRound, .colorSlot = 1, .inner = true}};
    twoColor.colors = colorsOf<DoubleColorPen>([](const DoubleColorPen& p) {
        return std::vector<Rgb>{p.getOutsideColor(), p.getInsideColor()};
    });
    twoColor.openTitle = "Two-color pen";
    twoColor.changeTitle = "Two-color Pen";
    twoColor.button = {132, "draw_uizj.png", "draw_uizjd.png",
                       {{"draw_ssicd1.png", Tint::kDoubleColor1}, {"draw_ssicd2.png", Tint::kDoubleColor2}, {"draw_ssic.png", -1}}};
    kinds.push_back(std::move(twoColor));

    BrushKind chalk;
    chalk.type = kBrushTypeChalkPen;
    chalk.layers = {{.picture = kBrushChalk, .colorSlot = 0, .keepRotation = true}};
    chalk.spacing = BrushKind::Spacing::FractionOfWidth;
    chalk.randomRotation = true;
    chalk.colors = colorsOf<ChalkPen>([](const ChalkPen& p) { return std::vector<Rgb>{p.getColor()}; });
    chalk.openTitle = "Chalk";
    chalk.changeTitle = "Chalk";
    chalk.button = {184, "draw_uizj.png", "draw_uizjd.png", {{"draw_fbicd.png", Tint::kChalkColor}, {"draw_fbic.png", -1}}};
    kinds.push_back(std::move(chalk));

    BrushKind randomColor;
    randomColor.type = kBrushTypeRandomColorPen;
    randomColor.layers = {{.picture = kBrushRound}};
    randomColor.randomColor = true;
    randomColor.openTitle = "Color Pen";
    randomColor.changeTitle = "Color Pen";
    randomColor.button = {237, "draw_uiy.png", "draw_uiyd.png", {{"draw_sbic.png", -1}}};
    kinds.push_back(std::move(randomColor));

    // One picture of the stamp atlas per touch-down.
    BrushKind stamp;
    stamp.type = kBrushTypeStamp;
    stamp.layers = {{.picture = nullptr}};
    stamp.spacing = BrushKind::Spacing::TouchDownOnly;
    stamp.frame = [](const Brush& brush) { return static_cast<const Stamp&>(brush).getFileName(); };
    kinds.push_back(std::move(stamp));

    BrushKind eraser;
    eraser.type = kBrushTypeEraser;
    eraser.layers = {{.picture = kBrushRound, .erase = true}};
    kinds.push_back(std::move(eraser));

    return kinds;
}

std::list<BrushKind>& table()
{
    static std::list<BrushKind> kinds = makeKinds();
    return kinds;
}

} // namespace

const std::list<BrushKind>& brushKinds() { return table(); }

const BrushKind* brushKindOf(int32_t type)
{
    for (const BrushKind& kind : table())
        if (kind.type == type) return &kind;
    return nullptr;
}

std::vector<const BrushKind*> pensMenuKinds()
{
    std::vector<const BrushKind*> out;
    for (const BrushKind& kind : table())
        if (kind.inPensMenu()) out.push_back(&kind);
    return out;
}

void addBrushKind(BrushKind kind)
{
    for (BrushKind& old : table())
        if (old.type == kind.type) {
            old = std::move(kind);
            return;
        }
    table().push_back(std::move(kind));
}

void removeBrushKind(int32_t type)
{
    table().remove_if([type](const BrushKind& kind) { return kind.type == type; });
}

} // namespace clinic::studio
