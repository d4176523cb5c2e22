// Small helpers for engine tests: files of tests/engine/data/, and what a node draws, read back.
#pragma once

#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"

#include <string>

namespace testdata {

// A file of tests/engine/data/.
inline std::string file(const std::string& name)
{
    return std::string(POCKET_TEST_DATA_DIR) + "/" + name;
}

// Draws `node` (by its own transform) into a cleared width × height render texture (one pixel per
// design unit) and reads it back: rows top-down, premultiplied RGBA. Autoreleased; null without GL.
inline engine::Image* drawToImage(engine::Node* node, int width, int height)
{
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (!target) return nullptr;
    target->beginWithClear(0, 0, 0, 0);
    target->visitNode(node);
    target->end();
    return target->newImage();
}

} // namespace testdata
