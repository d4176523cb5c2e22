// A plain drawn picture for a button whose pictures cannot be loaded, so that a damaged install
// never takes away a button a game needs to go on.
#pragma once

#include <string>

namespace engine {

class Sprite;

// Pixels of a side when not even the file's header says how large the picture was.
constexpr int kStandInPixels = 96;

// A plain button face (a light box with a dark edge, darker when `pressed`) of the size the PNG
// header of `file` gives when that can be read, else kStandInPixels square, at the pixels per
// unit of pictures from files (so of the size the picture would have had). Its texture is cached
// under "stand-in/<file>", so the player finds it by the picture's name. Autoreleased; never null
// while a GL context is current.
Sprite* makeStandInPicture(const std::string& file, bool pressed);

} // namespace engine
