// What the pen canvas draws with: a small reference-counted value naming the pen kind in use, with
// its colours (or stamp frame) and a size factor. Brushes are replaced, never changed in place,
// once handed to a canvas. The canvas dispatches on getBrushType(), never on the dynamic type.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <cstdint>
#include <string>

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

    // Autoreleased new brush of a kind.
    template <class T>
    static T* make()
    {
        T* brush = new T();
        brush->autorelease();
        return brush;
    }

private:
    float m_scale = 1.0f;
    int32_t m_brushType;
};

class NormalPen : public Brush {
public:
    static NormalPen* create() { return make<NormalPen>(); }   // autoreleased
    virtual engine::Rgb getColor() const { return m_obColor; }
    virtual void setColor(engine::Rgb color) { m_obColor = color; }

protected:
    friend class Brush;
    NormalPen() : Brush(kBrushTypeNormalPen) {}

private:
    engine::Rgb m_obColor;
};

// A glowing pen: a core in the main colour, a faint wide glow in the shadow colour, and a thin
// centre line in the centre colour drawn above both.
class LightPen : public Brush {
public:
    static LightPen* create() { return make<LightPen>(); }   // autoreleased
    virtual engine::Rgb getMainColor() const { return m_obMainColor; }
    virtual void setMainColor(engine::Rgb color) { m_obMainColor = color; }
    virtual engine::Rgb getShadowColor() const { return m_obShadowColor; }
    virtual void setShadowColor(engine::Rgb color) { m_obShadowColor = color; }
    virtual engine::Rgb getCenterColor() const { return m_obCenterColor; }
    virtual void setCenterColor(engine::Rgb color) { m_obCenterColor = color; }

protected:
    friend class Brush;
    LightPen() : Brush(kBrushTypeLightPen) {}

private:
    engine::Rgb m_obMainColor;
    engine::Rgb m_obShadowColor;
    engine::Rgb m_obCenterColor;
};

// A line of the inside colour within a line twice as wide of the outside colour.
class DoubleColorPen : public Brush {
public:
    static DoubleColorPen* create() { return make<DoubleColorPen>(); }   // autoreleased
    virtual engine::Rgb getOutsideColor() const { return m_obOutsideColor; }
    virtual void setOutsideColor(engine::Rgb color) { m_obOutsideColor = color; }
    virtual engine::Rgb getInsideColor() const { return m_obInsideColor; }
    virtual void setInsideColor(engine::Rgb color) { m_obInsideColor = color; }

protected:
    friend class Brush;
    DoubleColorPen() : Brush(kBrushTypeDoubleColorPen) {}

private:
    engine::Rgb m_obOutsideColor;
    engine::Rgb m_obInsideColor;
};

class ChalkPen : public Brush {
public:
    static ChalkPen* create() { return make<ChalkPen>(); }   // autoreleased
    virtual engine::Rgb getColor() const { return m_obColor; }
    virtual void setColor(engine::Rgb color) { m_obColor = color; }

protected:
    friend class Brush;
    ChalkPen() : Brush(kBrushTypeChalkPen) {}

private:
    engine::Rgb m_obColor;
};

// Takes a new colour of the random-colour table on every touch-down and every move.
class RandomColorPen : public Brush {
public:
    static RandomColorPen* create() { return make<RandomColorPen>(); }   // autoreleased

protected:
    friend class Brush;
    RandomColorPen() : Brush(kBrushTypeRandomColorPen) {}
};

// Places one picture (a frame of the stamp atlas) per touch-down.
class Stamp : public Brush {
public:
    static Stamp* create() { return make<Stamp>(); }   // autoreleased
    // Sprite-frame name, e.g. "stamp_3.png".
    virtual std::string getFileName() const { return m_fileName; }
    virtual void setFileName(const std::string& fileName) { m_fileName = fileName; }

protected:
    friend class Brush;
    Stamp() : Brush(kBrushTypeStamp) {}

private:
    std::string m_fileName;
};

// Cuts transparent holes into the canvas.
class Eraser : public Brush {
public:
    static Eraser* create() { return make<Eraser>(); }   // autoreleased

protected:
    friend class Brush;
    Eraser() : Brush(kBrushTypeEraser) {}
};

} // namespace clinic::studio
