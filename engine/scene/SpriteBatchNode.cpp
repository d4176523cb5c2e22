/*
 * Builds a node that keeps one texture retained for its lifetime. The file-name path loads through
 * the texture cache and joins the texture path, where a null texture gives a null node.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& fileName, unsigned capacity)
{
    return createWithTexture(TextureCache::getInstance()->addImage(fileName), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity)
{
    if (!texture) return nullptr;
    auto* node = new SpriteBatchNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setTexture(texture);
    // Only reserves room; the node can still take more children than this.
    node->m_children.reserve(capacity);
    node->autorelease();
    return node;
}

SpriteBatchNode::~SpriteBatchNode()
{
    if (m_texture) m_texture->release();
}

void SpriteBatchNode::setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }

} // namespace engine
