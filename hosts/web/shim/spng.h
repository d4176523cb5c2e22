// The PNG calls the engine's Image makes, answered by the browser, for the browser build only (the
// desktop links the real library). Decoding reads the header itself and takes the pixels the page
// decoded before the game started (the packaged pictures, matched by content); encoding draws the
// pixels on a canvas and takes its PNG.
#pragma once

#include <cstddef>
#include <cstdint>

struct spng_ctx;

struct spng_ihdr {
    uint32_t width;
    uint32_t height;
    uint8_t bit_depth;
    uint8_t color_type;
    uint8_t compression_method;
    uint8_t filter_method;
    uint8_t interlace_method;
};

enum { SPNG_CTX_ENCODER = 2 };
enum { SPNG_FMT_RGBA8 = 1, SPNG_FMT_PNG = 256 };
enum { SPNG_DECODE_TRNS = 1 };
enum { SPNG_ENCODE_FINALIZE = 2 };
enum { SPNG_ENCODE_TO_BUFFER = 12 };
// Compression choices the browser's encoder does not take (spng_set_option refuses them).
enum { SPNG_IMG_COMPRESSION_LEVEL = 2, SPNG_FILTER_CHOICE = 10 };
enum { SPNG_FILTER_CHOICE_UP = 32 };
enum { SPNG_COLOR_TYPE_TRUECOLOR = 2, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA = 6 };
enum { SPNG_OK = 0, SPNG_EINVAL = 1, SPNG_EMEM = 2, SPNG_ESIGNATURE = 19, SPNG_EIHDR = 20,
       SPNG_ENOTDECODED = 90, SPNG_EENCODE = 91 };

spng_ctx* spng_ctx_new(int flags);
void spng_ctx_free(spng_ctx* ctx);
int spng_set_image_limits(spng_ctx* ctx, uint32_t width, uint32_t height);
int spng_set_chunk_limits(spng_ctx* ctx, size_t chunkSize, size_t cacheSize);
int spng_set_png_buffer(spng_ctx* ctx, const void* buffer, size_t size);
int spng_get_ihdr(spng_ctx* ctx, spng_ihdr* ihdr);
int spng_decoded_image_size(spng_ctx* ctx, int format, size_t* size);
int spng_decode_image(spng_ctx* ctx, void* out, size_t size, int format, int flags);
const char* spng_strerror(int error);

int spng_set_option(spng_ctx* ctx, int option, int value);
int spng_set_ihdr(spng_ctx* ctx, spng_ihdr* ihdr);
int spng_encode_image(spng_ctx* ctx, const void* image, size_t size, int format, int flags);
// The encoded file, allocated with malloc: the caller frees it.
void* spng_get_png_buffer(spng_ctx* ctx, size_t* size, int* error);
