#include "engine/render/GLRecovery.h"

#include "engine/core/SceneRunner.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

void preserveGLContents() { RenderTexture::preserveAll(); }

void recoverGLContext()
{
    // Everything made so far belongs to the old context, whatever the host told us.
    bumpGLContextGeneration();
    SceneRunner* runner = SceneRunner::instance();
    if (Renderer* renderer = runner->getRenderer()) renderer->contextRecreated();
    TextureCache::instance()->reloadAllTextures();
    // Run-time pictures (labels, render textures) live outside the cache.
    Texture::forEachLiveTexture([](Texture& texture) { texture.reload(); });
    RenderTexture::recoverAll();
    runner->setGLDefaultValues();
}

} // namespace engine
