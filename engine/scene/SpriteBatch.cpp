/*
 * Holds one counted texture reference for a node and reserves room for its children; a null
 * texture, such as a failed load passed on by the file overload, makes init return false.
 */
#include "engine/scene/SpriteBatch.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

bool SpriteBatch::init(const std::string& fileName, unsigned capacity)
{
    return init(TextureCache::instance()->addImage(fileName), capacity);
}

bool SpriteBatch::init(Texture* texture, unsigned capacity)
{
    if (!texture || !Node::init()) return false;
    setTexture(texture);
    m_children.reserve(capacity);
    return true;
}

SpriteBatch::~SpriteBatch()
{
    if (m_texture) m_texture->release();
}

void SpriteBatch::setTexture(Texture* texture) { assignRetained(m_texture, texture); }

} // namespace engine
