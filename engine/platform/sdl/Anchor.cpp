// Keeps engine_sdl a valid library before any SDL backend exists.
