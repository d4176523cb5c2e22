# The 4x picture set: the same drawings as assets/ rendered at 4 pixels per design unit, made in
# the build (not committed) beside the assets' place, as share/pocket-clinic-4x/. The game uses it
# on screens of about 2.5 pixels per unit and more and falls back to assets/ for anything it lacks,
# so a build without the asset tools (rsvg-convert) plays on the 2x set alone.
find_program(POCKET_RSVG rsvg-convert)
find_program(POCKET_PYTHON3_FOR_ASSETS python3)
set(POCKET_PICTURES_4X_DIR ${CMAKE_BINARY_DIR}/share/pocket-clinic-4x)
# The browser build packs the 2x set alone (docs/pictures.md).
if(POCKET_RSVG AND POCKET_PYTHON3_FOR_ASSETS AND NOT EMSCRIPTEN)
  file(GLOB_RECURSE pocket_picture_sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets-src/*.svg ${CMAKE_SOURCE_DIR}/assets-src/*.py)
  file(GLOB pocket_picture_tools CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/*.py)
  set(stamp ${CMAKE_BINARY_DIR}/pictures-4x.stamp)
  # Rendered into a scratch folder and moved in place whole, so an interrupted build never leaves
  # half a set that the game would take for a whole one.
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${POCKET_PICTURES_4X_DIR}.new
    COMMAND ${POCKET_PYTHON3_FOR_ASSETS} ${CMAKE_SOURCE_DIR}/tools/assets/build.py
            --scale 4 --out ${POCKET_PICTURES_4X_DIR}.new --quiet
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${POCKET_PICTURES_4X_DIR}
    COMMAND ${CMAKE_COMMAND} -E rename ${POCKET_PICTURES_4X_DIR}.new ${POCKET_PICTURES_4X_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${pocket_picture_sources} ${pocket_picture_tools} ${CMAKE_SOURCE_DIR}/assets-src/manifest.txt
    COMMENT "Rendering the 4x picture set"
    VERBATIM)
  add_custom_target(pictures_4x ALL DEPENDS ${stamp})
  set(POCKET_HAVE_PICTURES_4X ON)
else()
  if(NOT EMSCRIPTEN)
    message(STATUS "rsvg-convert not found: no 4x picture set (the game uses the 2x set alone)")
  endif()
  set(POCKET_HAVE_PICTURES_4X OFF)
endif()
