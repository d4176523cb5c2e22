# The source lists of the engine, the game and the shared hosts, for every build: the native one
# (engine/, game/, hosts/ make libraries of them) and the browser's (hosts/web/web.cmake makes one
# executable of them).
set(POCKET_ENGINE_DIR ${CMAKE_SOURCE_DIR}/engine)
file(GLOB_RECURSE POCKET_ENGINE_ALL_SOURCES CONFIGURE_DEPENDS ${POCKET_ENGINE_DIR}/*.cpp)
# Backends under a `sdl/` folder need SDL: engine_sdl, which only the desktop host links.
set(POCKET_ENGINE_SOURCES ${POCKET_ENGINE_ALL_SOURCES})
list(FILTER POCKET_ENGINE_SOURCES EXCLUDE REGEX "/sdl/")
set(POCKET_ENGINE_SDL_SOURCES ${POCKET_ENGINE_ALL_SOURCES})
list(FILTER POCKET_ENGINE_SDL_SOURCES INCLUDE REGEX "/sdl/")
# Engine backends over desktop libraries (EGL, FreeType) that the browser host replaces.
set(POCKET_ENGINE_DESKTOP_BACKENDS ${POCKET_ENGINE_DIR}/render/gles2/HeadlessGLContext.cpp
    ${POCKET_ENGINE_DIR}/render/FontRasterizer.cpp)

file(GLOB_RECURSE POCKET_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
file(GLOB POCKET_HOST_COMMON_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/common/*.cpp)
file(GLOB POCKET_HOST_HEADLESS_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/headless/*.cpp)
