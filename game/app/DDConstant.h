// Process-wide constants of the user interface.
#pragma once

class DDConstant {
public:
    // UI scale factor; the drawing studio multiplies its fixed sizes (design units) by it.
    static constexpr float s_scale = 1.0f;
};
