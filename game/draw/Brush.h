// What the pen canvas draws with: a small reference-counted value naming the pen kind in use, with
// its colours (or stamp frame) and a size factor. Brushes are replaced, never changed in place,
// once handed to a canvas. The canvas dispatches on getBrushType(), never on the dynamic type.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace clinic::studio {

// Values of Brush::getBrushType().
enum BrushType : int32_t {
    kBrushTypeNormalPen = 0,
    kBrushTypeLightPen = 1,
    kBrushTypeDoubleColorPen = 2,
    kBrushTypeChalkPen = 3,
    kBrushTypeRandomColorPen = 4,
    kBrushTypeStamp = 5,
    kBrushTypeEraser = 6,
};

class Brush : public engine::Ref {
public:
    // Size factor applied to every brush sprite; 1.0 when made.
    virtual float getScale() const { return m_scale; }
    virtual void setScale(float scale) { m_scale = scale; }
    virtual int32_t getBrushType() const { return m_brushType; }

protected:
    explicit Brush(int32_t type) : m_brushType(type) {}

private:
    float m_scale = 1.0f;
    int32_t m_brushType;
};

class NormalPen : public Brush {
public:
    NormalPen() : Brush(kBrushTypeNormalPen) {}

    virtual engine::Rgb getColor() const { return m_color; }
    virtual void setColor(engine::Rgb color) { m_color = color; }

private:
    engine::Rgb m_color;
};

// A glowing pen: a core in the main colour, a faint wide glow in the shadow colour, and a thin
// centre line in the centre colour drawn above both.
class LightPen : public Brush {
public:
    LightPen() : Brush(kBrushTypeLightPen) {}

    virtual engine::Rgb getMainColor() const { return m_mainColor; }
    virtual void setMainColor(engine::Rgb color) { m_mainColor = color; }
    virtual engine::Rgb getShadowColor() const { return m_shadowColor; }
    virtual void setShadowColor(engine::Rgb color) { m_shadowColor = color; }
    virtual engine::Rgb getCenterColor() const { return m_centerColor; }
    virtual void setCenterColor(engine::Rgb color) { m_centerColor = color; }

private:
    engine::Rgb m_mainColor;
    engine::Rgb m_shadowColor;
    engine::Rgb m_centerColor;
};

// A line of the inside colour within a line twice as wide of the outside colour.
class DoubleColorPen : public Brush {
public:
    DoubleColorPen() : Brush(kBrushTypeDoubleColorPen) {}

    virtual engine::Rgb getOutsideColor() const { return m_outsideColor; }
    virtual void setOutsideColor(engine::Rgb color) { m_outsideColor = color; }
    virtual engine::Rgb getInsideColor() const { return m_insideColor; }
    virtual void setInsideColor(engine::Rgb color) { m_insideColor = color; }

private:
    engine::Rgb m_outsideColor;
    engine::Rgb m_insideColor;
};

class ChalkPen : public Brush {
public:
    ChalkPen() : Brush(kBrushTypeChalkPen) {}

    virtual engine::Rgb getColor() const { return m_color; }
    virtual void setColor(engine::Rgb color) { m_color = color; }

private:
    engine::Rgb m_color;
};

// Takes a new colour of the random-colour table on every touch-down and every move.
class RandomColorPen : public Brush {
public:
    RandomColorPen() : Brush(kBrushTypeRandomColorPen) {}
};

// Places one picture (a frame of the stamp atlas) per touch-down.
class Stamp : public Brush {
public:
    Stamp() : Brush(kBrushTypeStamp) {}

    // Sprite-frame name, e.g. "stamp_3.png".
    virtual std::string getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& fileName) { m_fileName = fileName; }

private:
    std::string m_fileName;
};

// Cuts transparent holes into the canvas.
class Eraser : public Brush {
public:
    Eraser() : Brush(kBrushTypeEraser) {}
};

// A brush of a kind that is only a row of BrushKinds (no class of its own): its type and the
// tints of its layers, by colour slot.
class TintedBrush : public Brush {
public:
    explicit TintedBrush(int32_t type) : Brush(type) {}

    virtual const std::vector<engine::Rgb>& getColors() const { return m_colors; }
    virtual void setColors(std::vector<engine::Rgb> colors) { m_colors = std::move(colors); }

private:
    std::vector<engine::Rgb> m_colors;
};

} // namespace clinic::studio
