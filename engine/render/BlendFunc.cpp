/*
 * Defines three ready-made pairs of GL source and destination factors; GL_ONE with GL_ZERO
 * overwrites the destination.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

namespace engine {

const BlendFunc BlendFunc::kPremultiplied{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kStraight{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::kDisable{GL_ONE, GL_ZERO};

} // namespace engine
