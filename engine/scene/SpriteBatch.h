// A node that holds one texture for sprites made from it. Its children draw as usual; the renderer
// batches consecutive quads of one texture and blend function into one call whatever their parent.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

class SpriteBatch : public Node {
public:
    SpriteBatch() = default;
    // A picture through the texture cache, or a texture; `capacity` is a hint. Refuses a bad file
    // or a null texture.
    bool init(const std::string& fileName, unsigned capacity = 29);
    bool init(Texture* texture, unsigned capacity = 29);
    using Node::init;
    ~SpriteBatch() override;

    // Strong reference.
    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);

protected:
    Texture* m_texture = nullptr; // counted by hand: retained (assignRetained), released in the destructor
};

} // namespace engine
