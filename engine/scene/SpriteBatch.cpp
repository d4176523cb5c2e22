#include "engine/scene/SpriteBatch.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatch* SpriteBatch::create(const std::string& fileName, unsigned capacity)
{
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), capacity);
}

SpriteBatch* SpriteBatch::createWithTexture(Texture* texture, unsigned capacity)
{
    if (!texture) return nullptr;
    auto* node = new SpriteBatch();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setTexture(texture);
    node->m_children.reserve(capacity);
    node->autorelease();
    return node;
}

SpriteBatch::~SpriteBatch()
{
    if (m_texture) m_texture->release();
}

void SpriteBatch::setTexture(Texture* texture) { assignRetained(m_texture, texture); }

} // namespace engine
