// A picture in memory: 8-bit RGBA pixels, rows top-down. PNG in and out through libspng.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image : public Ref {
public:
    // The largest picture a file may hold: no side over kMaxPictureSide pixels and no more than
    // kMaxPictureBytes decoded (RGBA), far above what the game ships (1024 on a side).
    static constexpr int kMaxPictureSide = 4096;
    static constexpr size_t kMaxPictureBytes = size_t(64) << 20;
    // The bytes that hold a PNG's size: the signature and the IHDR chunk's width and height.
    static constexpr size_t kPNGHeaderBytes = 24;
    // "" when the first bytes of `data` are a PNG header of an acceptable size (given back through
    // `width` and `height`, each optional); otherwise why not, in a few words. Reads nothing else.
    static std::string checkPNGHeader(const uint8_t* data, size_t size, int* width, int* height);
    // The size a PNG file says in its header, without decoding it; false when the file cannot be
    // read or does not start as a PNG of a size this class takes.
    static bool readPNGSize(const std::string& path, int* width, int* height);

    // A width × height picture, every pixel transparent black; refuses a size <= 0.
    bool init(int width, int height);
    // `premultiply`: multiply colour by alpha as the pixels are decoded (what textures want).
    // Decodes a PNG file (absolute path, or as given); refuses (with a log line) a file that is
    // missing, damaged or truncated.
    bool init(const std::string& path, bool premultiply = true);
    bool initWithPNGData(const uint8_t* data, size_t size, bool premultiply = true);
    // Copies `width * height * 4` bytes of RGBA, rows top-down.
    bool initWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    // width * height * 4 bytes, row 0 at the top. Valid while the image lives.
    uint8_t* getData() { return m_pixels.data(); }
    const uint8_t* getData() const { return m_pixels.data(); }
    size_t getDataSize() const { return m_pixels.size(); }
    // Whether colour channels are multiplied by alpha.
    bool isPremultiplied() const { return m_premultiplied; }
    void setPremultiplied(bool premultiplied) { m_premultiplied = premultiplied; }
    // Every alpha byte is 255.
    bool isOpaque() const;

    // (x, y) from the top-left corner; out-of-range reads give transparent black.
    Rgba getPixel(int x, int y) const;
    void setPixel(int x, int y, Rgba color);
    // Reverses the row order (GL read-backs come bottom-up).
    void flipVertically();

    // How hard a PNG is compressed: Small (the encoder's default), or Fast for a large picture
    // written while the game plays (a window-sized photo: several times quicker, a larger file).
    enum class PngSpeed { Small, Fast };
    // Writes a PNG: `withAlpha` false drops the alpha channel (RGB, the colour as it stands, i.e.
    // a premultiplied picture composited over black); true writes straight (un-premultiplied) RGBA.
    // Written whole or not at all (FilePaths::writeFile). Returns false (and logs) when the file
    // cannot be written.
    bool saveToFile(const std::string& path, bool withAlpha, PngSpeed speed = PngSpeed::Small) const;
    // The same, into memory.
    bool encodePNG(std::vector<uint8_t>& out, bool withAlpha, PngSpeed speed = PngSpeed::Small) const;
    // Row `y` as a PNG stores it, into `out` (width × 3 or × 4 bytes): RGB, or straight RGBA when
    // `withAlpha`. For encoders that take a picture a row at a time.
    void pngRow(int y, bool withAlpha, uint8_t* out) const;

    // Empty (0 × 0); for images on the stack, which live by scope rather than by count.
    Image() = default;

private:
    int m_width = 0;
    int m_height = 0;
    bool m_premultiplied = false;
    std::vector<uint8_t> m_pixels;
};

} // namespace engine
