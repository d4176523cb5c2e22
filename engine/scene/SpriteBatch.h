// A node that holds one texture for sprites made from it. Its children draw as usual; the renderer
// batches consecutive quads of one texture and blend function into one call whatever their parent.
#pragma once

#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

class SpriteBatch : public Node {
public:
    // Through the texture cache; `capacity` is a hint. Autoreleased; null if the file is bad.
    static SpriteBatch* create(const std::string& fileName, unsigned capacity = 29);
    static SpriteBatch* createWithTexture(Texture* texture, unsigned capacity = 29);
    ~SpriteBatch() override;

    // Strong reference.
    Texture* getTexture() const { return m_texture; }
    void setTexture(Texture* texture);

protected:
    SpriteBatch() = default;

    Texture* m_texture = nullptr; // counted by hand: retained (assignRetained), released in the destructor
};

} // namespace engine
