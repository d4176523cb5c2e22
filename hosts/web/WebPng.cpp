// The browser's PNG codec behind hosts/web/shim/spng.h.
#include "spng.h"

#include "hosts/web/WebBridge.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// One context is a decoder or an encoder for its whole life. `png` only borrows the caller's
// buffer, which must stay alive until decoding is done, while `encoded` owns its bytes. `ihdr` is
// filled by parsing in a decoder and by spng_set_ihdr in an encoder.
struct spng_ctx {
    bool encoder = false;
    uint32_t maxWidth = 0xFFFFFFFFu, maxHeight = 0xFFFFFFFFu;
    const uint8_t* png = nullptr;
    size_t pngSize = 0;
    spng_ihdr ihdr{};
    bool haveHeader = false;
    std::vector<uint8_t> encoded;
    bool encodedReady = false;
};

namespace {

// PNG numbers are stored highest byte first: 00 00 01 00 reads as 256. The casts keep a top byte
// of 0x80 or more out of a signed int's sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

} // namespace

spng_ctx* spng_ctx_new(int flags)
{
    auto* ctx = new spng_ctx;
    ctx->encoder = (flags & SPNG_CTX_ENCODER) != 0;
    return ctx;
}

void spng_ctx_free(spng_ctx* ctx) { delete ctx; }

int spng_set_image_limits(spng_ctx* ctx, uint32_t width, uint32_t height)
{
    if (!ctx) return SPNG_EINVAL;
    ctx->maxWidth = width;
    ctx->maxHeight = height;
    return SPNG_OK;
}

// The sizes are ignored, as IHDR is the one chunk read here.
int spng_set_chunk_limits(spng_ctx* ctx, size_t, size_t) { return ctx ? SPNG_OK : SPNG_EINVAL; }

int spng_set_png_buffer(spng_ctx* ctx, const void* buffer, size_t size)
{
    if (!ctx || !buffer || ctx->encoder) return SPNG_EINVAL;
    ctx->png = static_cast<const uint8_t*>(buffer);
    ctx->pngSize = size;
    return SPNG_OK;
}

// A decoder parses the header on the first successful call and answers later ones from the
// context, so the functions below can call this freely.
int spng_get_ihdr(spng_ctx* ctx, spng_ihdr* ihdr)
{
    if (!ctx || !ihdr) return SPNG_EINVAL;
    if (!ctx->encoder && !ctx->haveHeader) {
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        // 33 bytes hold the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, CRC
        // 4. This keeps the fixed offsets below in bounds.
        if (!ctx->png || ctx->pngSize < 33 || memcmp(ctx->png, kSignature, 8) != 0) return SPNG_ESIGNATURE;
        const uint8_t* chunk = ctx->png + 8;
        if (be32(chunk) != 13 || memcmp(chunk + 4, "IHDR", 4) != 0) return SPNG_EIHDR;
        spng_ihdr h{};
        // The chunk's data starts at offset 8, after its length and type.
        h.width = be32(chunk + 8);
        h.height = be32(chunk + 12);
        h.bit_depth = chunk[16];
        h.color_type = chunk[17];
        h.compression_method = chunk[18];
        h.filter_method = chunk[19];
        h.interlace_method = chunk[20];
        // Checked before anything is stored, so a rejected header is never cached.
        if (h.width == 0 || h.height == 0 || h.width > ctx->maxWidth || h.height > ctx->maxHeight) return SPNG_EIHDR;
        ctx->ihdr = h;
        ctx->haveHeader = true;
    }
    *ihdr = ctx->ihdr;
    return SPNG_OK;
}

// Always 4 bytes a pixel, whatever the file's own colour type: 100 × 50 gives 20000.
int spng_decoded_image_size(spng_ctx* ctx, int format, size_t* size)
{
    spng_ihdr h;
    if (format != SPNG_FMT_RGBA8 || !size) return SPNG_EINVAL;
    if (int error = spng_get_ihdr(ctx, &h)) return error;
    *size = size_t(h.width) * h.height * 4;
    return SPNG_OK;
}

int spng_decode_image(spng_ctx* ctx, void* out, size_t size, int format, int)
{
    size_t needed = 0;
    // Sizing also parses the header, which fills the ctx->ihdr used below.
    if (int error = spng_decoded_image_size(ctx, format, &needed)) return error;
    if (!out || size < needed) return SPNG_EINVAL;
    if (!pocket_web_png_decode(ctx->png, ctx->pngSize, int(ctx->ihdr.width), int(ctx->ihdr.height),
                               static_cast<uint8_t*>(out)))
        return SPNG_ENOTDECODED;
    return SPNG_OK;
}

const char* spng_strerror(int error)
{
    switch (error) {
    case SPNG_OK: return "success";
    case SPNG_EINVAL: return "invalid argument";
    case SPNG_ESIGNATURE: return "not a PNG signature";
    case SPNG_EIHDR: return "bad IHDR";
    case SPNG_ENOTDECODED: return "the page has no decoded pixels for this picture";
    case SPNG_EENCODE: return "the browser could not encode the picture";
    default: return "PNG error";
    }
}

int spng_set_option(spng_ctx* ctx, int option, int) { return ctx && option == SPNG_ENCODE_TO_BUFFER ? SPNG_OK : SPNG_EINVAL; }

int spng_set_ihdr(spng_ctx* ctx, spng_ihdr* ihdr)
{
    if (!ctx || !ihdr || !ctx->encoder) return SPNG_EINVAL;
    ctx->ihdr = *ihdr;
    ctx->haveHeader = true;
    return SPNG_OK;
}

int spng_encode_image(spng_ctx* ctx, const void* image, size_t size, int format, int)
{
    if (!ctx || !ctx->encoder || !ctx->haveHeader || format != SPNG_FMT_PNG || !image) return SPNG_EINVAL;
    const spng_ihdr& h = ctx->ihdr;
    // Other colour types give 0 channels and are refused. An RGB picture of 100 × 50 needs at
    // least 15000 bytes.
    const int channels = h.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA ? 4 : h.color_type == SPNG_COLOR_TYPE_TRUECOLOR ? 3 : 0;
    if (channels == 0 || h.bit_depth != 8 || size < size_t(h.width) * h.height * channels) return SPNG_EINVAL;
    size_t length = 0;
    uint8_t* png = pocket_web_png_encode(static_cast<const uint8_t*>(image), int(h.width), int(h.height), channels, &length);
    if (!png) return SPNG_EENCODE;
    // The page's buffer is malloc'd and ours to free once copied.
    ctx->encoded.assign(png, png + length);
    free(png);
    ctx->encodedReady = true;
    return SPNG_OK;
}

void* spng_get_png_buffer(spng_ctx* ctx, size_t* size, int* error)
{
    if (!ctx || !ctx->encodedReady) {
        if (error) *error = SPNG_EINVAL;
        return nullptr;
    }
    // The caller gets a malloc'd copy to free itself. The context keeps its own, so it may be
    // freed first or asked again.
    void* out = malloc(ctx->encoded.size());
    if (!out) {
        if (error) *error = SPNG_EMEM;
        return nullptr;
    }
    memcpy(out, ctx->encoded.data(), ctx->encoded.size());
    *size = ctx->encoded.size();
    if (error) *error = SPNG_OK;
    return out;
}
