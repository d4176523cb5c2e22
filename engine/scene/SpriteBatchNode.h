// A node that holds one texture for sprites made from it. Its children draw as usual; the renderer
// batches consecutive quads of one texture and blend function into one call whatever their parent.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteBatchNode : public Node {
public:
    // Through the texture cache; `capacity` is a hint. Autoreleased; null if the file is bad.
    static SpriteBatchNode* create(const std::string& fileName, unsigned capacity = 29);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = 29);
    ~SpriteBatchNode() override;

    // Strong reference.
    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);

protected:
    SpriteBatchNode() = default;

    Texture2D* m_texture = nullptr; // counted by hand: retained (assignRetained), released in the destructor
};

} // namespace engine
