/*
 * Holds a picture as RGBA bytes and converts it to and from PNG. Decoding checks the header before
 * allocating room for pixels, hands the bytes to libspng, then multiplies colour by alpha if
 * asked. Encoding runs the other way: pngRow() undoes the multiplication, encodePNG() compresses
 * the rows in memory and saveToFile() writes the result. m_premultiplied tells pngRow() which form
 * the pixels are in, so code that fills the buffer through getData() has to set the flag to match.
 */
#include "engine/render/Image.h"

#include "engine/base/Log.h"
#include "engine/platform/FilePaths.h"

#include <spng.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace engine {
namespace {

// Blank images (render targets, read-backs) larger than this are refused rather than allocated.
constexpr size_t kMaxPixels = size_t(8192) * 8192;
constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

#if defined(__GLIBC__)
// Pixel buffers of a megabyte and more (a 4x background is 10 MB) always get pages of their own,
// which go back to the system when freed. glibc otherwise raises its threshold past the size of
// the first such buffer freed, and later ones, decoded on the loader's worker, stay in its arena
// after they are uploaded: a whole chain at 1080 x 1920 peaked at 233 MB that way, 186 MB this way.
const bool g_ownPagesForPictures = mallopt(M_MMAP_THRESHOLD, 1 << 20) == 1;
#endif

// Each byte is widened to unsigned before its shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. The bytes 0, 0, 4, 0 give 1024.
uint32_t bigEndian(const uint8_t* at) { return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]; }

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using ContextPtr = std::unique_ptr<spng_ctx, ContextDeleter>;

// Adding 127 rounds to the nearest value instead of down: 150 at alpha 100 is 15000 / 255 = 58.8,
// and (15000 + 127) / 255 gives 59.
uint8_t mul255(unsigned a, unsigned b) { return uint8_t((a * b + 127) / 255); }

} // namespace

bool Image::init(int width, int height)
{
    // The factors are widened before multiplying so that the product cannot overflow an int. Only
    // the area is limited here, so 16384 x 4096 passes just as 8192 x 8192 does. A refused call
    // leaves the picture as it was.
    if (width <= 0 || height <= 0 || size_t(width) * size_t(height) > kMaxPixels) return false;
    m_width = width;
    m_height = height;
    m_pixels.assign(size_t(width) * size_t(height) * 4, 0);
    m_premultiplied = true;
    return true;
}

bool Image::readPNGSize(const std::string& path, int* width, int* height)
{
    // Signature (8 bytes), then the IHDR chunk: length (4), "IHDR", width and height (4 each, big-endian).
    uint8_t head[kPNGHeaderBytes] = {};
    std::ifstream in(path, std::ios::binary);
    // A file shorter than the header fails here, because read() reports failure when it gets fewer
    // bytes than it asked for.
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
        log("image: cannot read %s", path.c_str());
        return false;
    }
    const std::string why = checkPNGHeader(head, sizeof head, width, height);
    if (!why.empty()) {
        log("image: %s is %s", path.c_str(), why.c_str());
        return false;
    }
    return true;
}

std::string Image::checkPNGHeader(const uint8_t* data, size_t size, int* width, int* height)
{
    // The length test has to come first: the comparisons and the size fields below read as far as
    // byte 23.
    if (size < kPNGHeaderBytes || memcmp(data, kSignature, sizeof kSignature) != 0 || memcmp(data + 12, "IHDR", 4) != 0)
        return "not a PNG";
    const uint32_t w = bigEndian(data + 16), h = bigEndian(data + 20);
    if (w == 0 || h == 0) return "a PNG of no size";
    // The sides are tested before the product, which keeps the multiplication small. 4096 x 4096 x
    // 4 is exactly 64 MB and passes. Sides within the limit also fit the int casts below.
    if (w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide) || size_t(w) * h * 4 > kMaxPictureBytes)
        return "a PNG of " + std::to_string(w) + " x " + std::to_string(h) + ", over the largest picture (" +
               std::to_string(kMaxPictureSide) + " on a side, " + std::to_string(kMaxPictureBytes >> 20) + " MB)";
    if (width) *width = int(w);
    if (height) *height = int(h);
    return "";
}

bool Image::init(const std::string& path, bool premultiply)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log("image: cannot open %s", path.c_str());
        return false;
    }
    // The header first: a picture too large to keep is refused before anything is read or allocated.
    uint8_t header[kPNGHeaderBytes] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    // gcount() is the number of bytes that really arrived, so a short file is refused by its
    // length and the zeros left in the array are not taken for data.
    if (std::string why = checkPNGHeader(header, size_t(in.gcount()), nullptr, nullptr); !why.empty()) {
        log("image: %s is %s", path.c_str(), why.c_str());
        return false;
    }
    // The stream now stands just past the header, so those bytes go in front of the rest to give
    // the decoder the file from its start.
    std::vector<uint8_t> bytes(header, header + sizeof header);
    bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!initWithPNGData(bytes.data(), bytes.size(), premultiply)) {
        log("image: %s is not a readable PNG", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithPNGData(const uint8_t* data, size_t size, bool premultiply)
{
    if (!data || size == 0) return false;
    ContextPtr ctx(spng_ctx_new(0));
    if (!ctx) return false;
    // Callers can come here directly with bytes in memory, so the size limits are checked here as
    // well as in the file version of init().
    if (std::string why = checkPNGHeader(data, size, nullptr, nullptr); !why.empty()) {
        log("image: %s", why.c_str());
        return false;
    }
    spng_set_image_limits(ctx.get(), uint32_t(kMaxPictureSide), uint32_t(kMaxPictureSide));
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    if (spng_set_png_buffer(ctx.get(), data, size) != 0) return false;

    spng_ihdr header{};
    int error = spng_get_ihdr(ctx.get(), &header);
    if (error != 0) {
        log("image: bad PNG header (%s)", spng_strerror(error));
        return false;
    }
    size_t decodedSize = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedSize) != 0) return false;
    // Decoding goes into a local buffer, and the members change only once it has succeeded, so a
    // failed decode leaves the earlier picture whole.
    std::vector<uint8_t> pixels(decodedSize);
    // SPNG_DECODE_TRNS applies a tRNS chunk; without it, palette or RGB files that keep their
    // transparency there would come out opaque.
    error = spng_decode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (error != 0) {
        log("image: PNG decode failed (%s)", spng_strerror(error));
        return false;
    }
    m_width = int(header.width);
    m_height = int(header.height);
    m_pixels = std::move(pixels);
    m_premultiplied = false;
    if (premultiply) {
        for (size_t i = 0; i < m_pixels.size(); i += 4) {
            const unsigned a = m_pixels[i + 3];
            // Multiplying by 255 / 255 changes nothing, so opaque pixels are skipped.
            if (a == 255) continue;
            m_pixels[i] = mul255(m_pixels[i], a);
            m_pixels[i + 1] = mul255(m_pixels[i + 1], a);
            m_pixels[i + 2] = mul255(m_pixels[i + 2], a);
        }
        m_premultiplied = true;
    }
    return true;
}

bool Image::initWithRGBA(const uint8_t* pixels, int width, int height, bool premultiplied)
{
    // init() sizes m_pixels to width * height * 4, and the copy below reads that many bytes from
    // `pixels`.
    if (!pixels || !init(width, height)) return false;
    memcpy(m_pixels.data(), pixels, m_pixels.size());
    // Set after init(), which turns the flag on for its blank picture.
    m_premultiplied = premultiplied;
    return true;
}

bool Image::isOpaque() const
{
    // Alpha is the fourth byte of each pixel, hence the start at 3. An empty picture has no alpha
    // to fail on and counts as opaque.
    for (size_t i = 3; i < m_pixels.size(); i += 4)
        if (m_pixels[i] != 255) return false;
    return true;
}

Rgba Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    // Four bytes a pixel, row after row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3)
    // * 4 = 92.
    const uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Rgba c)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(size_t(y) * m_width + x) * 4];
    p[0] = c.r; p[1] = c.g; p[2] = c.b; p[3] = c.a;
}

void Image::flipVertically()
{
    const size_t stride = size_t(m_width) * 4;
    std::vector<uint8_t> row(stride);
    // The two rows close in on the middle: with 5 rows, 0 swaps with 4 and 1 with 3, while 2
    // stays. An empty picture starts with bottom at -1 and swaps nothing.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &m_pixels[size_t(top) * stride];
        uint8_t* b = &m_pixels[size_t(bottom) * stride];
        memcpy(row.data(), a, stride);
        memcpy(a, b, stride);
        memcpy(b, row.data(), stride);
    }
}

// `y` is not checked, and `out` needs room for the whole row.
void Image::pngRow(int y, bool withAlpha, uint8_t* out) const
{
    const int channels = withAlpha ? 4 : 3;
    const uint8_t* in = &m_pixels[size_t(y) * size_t(m_width) * 4];
    for (int x = 0; x < m_width; ++x, in += 4, out += channels) {
        uint8_t r = in[0], g = in[1], b = in[2];
        const uint8_t a = in[3];
        // Divides colour by alpha, rounding to nearest: 100 at alpha 128 becomes (25500 + 64) /
        // 128 = 199, which mul255() takes back to 100. Alpha 0 is handled apart to avoid dividing
        // by zero, and the cap at 255 catches a colour larger than its alpha, such as 200 at alpha
        // 100.
        if (withAlpha && m_premultiplied && a != 255) {
            // PNG stores straight alpha.
            if (a == 0) {
                r = g = b = 0;
            } else {
                r = uint8_t(std::min(255u, (r * 255u + a / 2) / a));
                g = uint8_t(std::min(255u, (g * 255u + a / 2) / a));
                b = uint8_t(std::min(255u, (b * 255u + a / 2) / a));
            }
        }
        out[0] = r;
        out[1] = g;
        out[2] = b;
        if (withAlpha) out[3] = a;
    }
}

bool Image::encodePNG(std::vector<uint8_t>& out, bool withAlpha, PngSpeed speed) const
{
    // Cleared first, so `out` is empty after any failure below.
    out.clear();
    if (m_width <= 0 || m_height <= 0) return false;
    const size_t stride = size_t(m_width) * (withAlpha ? 4 : 3);
    std::vector<uint8_t> rows(stride * m_height);
    for (int y = 0; y < m_height; ++y) pngRow(y, withAlpha, rows.data() + size_t(y) * stride);

    ContextPtr ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return false;
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (speed == PngSpeed::Fast) {
        // One filter for every row and light deflate: most of the encoder's time is in trying
        // filters and in deflate's search.
        spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_UP);
        spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 2);
    }
    spng_ihdr header{};
    header.width = uint32_t(m_width);
    header.height = uint32_t(m_height);
    header.bit_depth = 8;
    header.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &header);
    // SPNG_FMT_PNG says the rows are already laid out as the header describes, so their stride
    // must agree with color_type. Finalizing writes the closing chunk that completes the file.
    int error = spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (error != 0) {
        log("image: PNG encode failed (%s)", spng_strerror(error));
        return false;
    }
    size_t length = 0;
    // libspng hands this buffer over to the caller, which is why it is copied and then freed here.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    if (!buffer) return false;
    out.assign(static_cast<uint8_t*>(buffer), static_cast<uint8_t*>(buffer) + length);
    free(buffer);
    return true;
}

bool Image::saveToFile(const std::string& path, bool withAlpha, PngSpeed speed) const
{
    std::vector<uint8_t> png;
    if (!encodePNG(png, withAlpha, speed)) return false;
    // Through a temporary file and a rename: a full disk never leaves a truncated picture. The
    // path is taken as given (a relative one from the current directory, as fopen would).
    std::error_code error;
    std::string absolute = path.empty() || path.front() == '/' ? path : std::filesystem::absolute(path, error).string();
    return FilePaths::instance()->writeFile(absolute, png);
}

} // namespace engine
