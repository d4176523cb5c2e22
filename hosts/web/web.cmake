# The browser build (emscripten): the same engine, game and play-script player, with the browser
# standing in for the desktop's libraries. PNG decoding and encoding (libspng's calls, served by
# hosts/web/shim/spng.h), label text (a canvas FontRasterizer), XML property lists (a tiny reader
# behind pugixml's calls, hosts/web/shim/pugixml.hpp), sound (Web Audio) and the GL context (WebGL)
# come from hosts/web; the desktop build never sees these files.
# The page starts the program with --assets at this folder of its file system.
set(POCKET_WEB_ASSETS "/assets")
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/hosts/web/shim/web_charconv.h")
add_link_options(-fexceptions)

# The native build's source lists (cmake/SourceLists.cmake), less the engine's desktop backends.
set(WEB_ENGINE_SOURCES ${POCKET_ENGINE_SOURCES})
list(REMOVE_ITEM WEB_ENGINE_SOURCES ${POCKET_ENGINE_DESKTOP_BACKENDS})
file(GLOB WEB_HOST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/web/*.cpp)

add_executable(pocket-clinic-web ${WEB_ENGINE_SOURCES} ${POCKET_GAME_SOURCES} ${POCKET_HOST_COMMON_SOURCES}
               ${POCKET_HOST_HEADLESS_SOURCES} ${WEB_HOST_SOURCES})
set_source_files_properties(${CMAKE_SOURCE_DIR}/game/app/GameVersion.cpp PROPERTIES
                            COMPILE_DEFINITIONS POCKET_VERSION="${PROJECT_VERSION}")
# The maker's page "more apps" opens; empty: the button is hidden.
set(POCKET_MAKER_PAGE "" CACHE STRING "The maker's web page that \"more apps\" opens (http:// or https://)")
set_source_files_properties(${CMAKE_SOURCE_DIR}/hosts/common/MakerPage.cpp PROPERTIES
                            COMPILE_DEFINITIONS "POCKET_MAKER_PAGE=\"${POCKET_MAKER_PAGE}\"")
target_include_directories(pocket-clinic-web PRIVATE ${CMAKE_SOURCE_DIR}/hosts/web/shim ${CMAKE_SOURCE_DIR})
set_target_properties(pocket-clinic-web PROPERTIES OUTPUT_NAME pocket-clinic SUFFIX .js
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_link_options(pocket-clinic-web PRIVATE
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web -sINVOKE_RUN=0
  # Nothing is evaluated from strings: the page runs under script-src 'self' 'wasm-unsafe-eval'.
  -sDYNAMIC_EXECUTION=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,ccall,cwrap,callMain,UTF8ToString,stringToUTF8,lengthBytesUTF8
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/hosts/web/library_pocket.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${POCKET_WEB_ASSETS}"
  # The desktop's and the home screen's icons are files of the site, not of the game.
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/icons/*"
  # The play scripts, for the page's ?script= runs.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/play@/scripts")
set_property(TARGET pocket-clinic-web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/hosts/web/library_pocket.js)
