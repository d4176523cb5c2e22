// What the page does for the web host: the functions of hosts/web/library_pocket.js, called from
// C++, and the entries the page calls back (exported from WebHost.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// PNG: pixels of a picture the page prepared before start, matched by its bytes (RGBA, straight
// alpha, rows top-down, width × height × 4 bytes into `out`); 0 when the page has none.
int pocket_web_png_decode(const uint8_t* png, size_t size, int width, int height, uint8_t* out);
// An encoded PNG of `channels` (3 or 4) × width × height bytes, malloc'd (the caller frees), or null.
uint8_t* pocket_web_png_encode(const uint8_t* pixels, int width, int height, int channels, size_t* length);

// Text: renders `utf8` in the font for `fontName` at `pixelSize`; `align` 0 left, 1 centre, 2 right.
// `metrics` gets width, height, line height, ascender, line count; the coverage (width × height
// bytes) is returned malloc'd (null for empty text or when nothing could be drawn: see metrics[0]).
uint8_t* pocket_web_text(const char* utf8, const char* fontName, float pixelSize, int align, int* metrics);
// Line height and ascender of the font at a size.
void pocket_web_text_metrics(const char* fontName, float pixelSize, int* metrics);

// Sound (Web Audio). Paths are files of the page's file system.
void pocket_web_audio_preload(const char* path);
void pocket_web_audio_unload(const char* path);
void pocket_web_audio_music(const char* path, int loop);
void pocket_web_audio_music_stop();
void pocket_web_audio_music_pause();
void pocket_web_audio_music_resume();
int pocket_web_audio_music_playing();
void pocket_web_audio_music_volume(float volume);
void pocket_web_audio_effect(unsigned id, const char* path, int loop);
void pocket_web_audio_effect_stop(unsigned id);
void pocket_web_audio_effects_stop();
void pocket_web_audio_effects_volume(float volume);

// The platform's services: the page answers the album through pocket_web_album_answer().
void pocket_web_album(const char* path);
void pocket_web_mail(const char* path);
// The player answered the exit question with "leave".
void pocket_web_leave();
void pocket_web_loading(int shown);
}
