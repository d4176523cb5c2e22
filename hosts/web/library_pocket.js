// The C++ side's calls into the page (declared in WebBridge.h). Each hands over to the page's own
// code in site/main.js (Module.pocket), which is plain JavaScript kept outside the build.
mergeInto(LibraryManager.library, {
  pocket_web_png_decode: function (png, size, width, height, out) {
    return Module.pocket.pngDecode(png, size, width, height, out);
  },
  pocket_web_png_encode: function (pixels, width, height, channels, length) {
    return Module.pocket.pngEncode(pixels, width, height, channels, length);
  },
  pocket_web_text: function (text, font, size, align, metrics) {
    return Module.pocket.text(UTF8ToString(text), UTF8ToString(font), size, align, metrics);
  },
  pocket_web_text_metrics: function (font, size, metrics) {
    Module.pocket.textMetrics(UTF8ToString(font), size, metrics);
  },
  pocket_web_audio_preload: function (path) { Module.pocket.audio.preload(UTF8ToString(path)); },
  pocket_web_audio_unload: function (path) { Module.pocket.audio.unload(UTF8ToString(path)); },
  pocket_web_audio_music: function (path, loop) { Module.pocket.audio.music(UTF8ToString(path), !!loop); },
  pocket_web_audio_music_stop: function () { Module.pocket.audio.musicStop(); },
  pocket_web_audio_music_pause: function () { Module.pocket.audio.musicPause(); },
  pocket_web_audio_music_resume: function () { Module.pocket.audio.musicResume(); },
  pocket_web_audio_music_playing: function () { return Module.pocket.audio.musicPlaying() ? 1 : 0; },
  pocket_web_audio_music_volume: function (v) { Module.pocket.audio.musicVolume(v); },
  pocket_web_audio_effect: function (id, path, loop) { Module.pocket.audio.effect(id >>> 0, UTF8ToString(path), !!loop); },
  pocket_web_audio_effect_stop: function (id) { Module.pocket.audio.effectStop(id >>> 0); },
  pocket_web_audio_effects_stop: function () { Module.pocket.audio.effectsStop(); },
  pocket_web_audio_effects_volume: function (v) { Module.pocket.audio.effectsVolume(v); },
  pocket_web_album: function (path) { Module.pocket.album(UTF8ToString(path)); },
  pocket_web_mail: function (path) { Module.pocket.mail(UTF8ToString(path)); },
  pocket_web_leave: function () { Module.pocket.leave(); },
  pocket_web_loading: function (shown) { Module.pocket.loading(!!shown); },
  pocket_web_open_page: function (url) { window.open(UTF8ToString(url), '_blank', 'noopener'); },
});
