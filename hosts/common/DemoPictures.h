// Pictures the demo scene draws itself (no asset files): made once into the texture cache under
// the names below, so play scripts can name them (@demo/ball.png).
#pragma once

namespace engine {
class Texture;
}

namespace pocketclinic::host::demo {

inline constexpr const char* kBall = "demo/ball.png";
inline constexpr const char* kStar = "demo/star.png";
inline constexpr const char* kButton = "demo/button.png";
inline constexpr const char* kButtonPressed = "demo/button_pressed.png";
inline constexpr const char* kItem = "demo/item.png";
inline constexpr const char* kItemPressed = "demo/item_pressed.png";

// The cached texture of one of the names above, made on first use. Owned by the texture cache.
engine::Texture* pictureTexture(const char* name);

} // namespace pocketclinic::host::demo
