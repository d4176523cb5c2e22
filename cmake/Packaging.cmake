# Install rules and the Debian package (CPack's DEB generator). An installed tree is
#   <prefix>/games/pocket-clinic                (POCKET_INSTALL_BINDIR)
#   <prefix>/share/pocket-clinic/              the assets (the game looks at ../share/pocket-clinic)
#   <prefix>/share/pocket-clinic-4x/           the 4x picture set, rendered by the build
#   <prefix>/share/applications/, share/metainfo/, share/icons/hicolor/
#   <prefix>/share/man/man6/pocket-clinic.6.gz
#   <prefix>/share/doc/pocket-clinic/          README (the player's), copyright (both licences, in
#                                              Debian's format), changelog.gz, CHANGELOG.md
# The package's maintainer is POCKET_MAINTAINER; the binary is stripped in the package
# (`cmake --install --strip` strips it in a tree).
set(POCKET_APP_ID org.pocketclinic.PocketClinic)
set(POCKET_MAINTAINER "The Pocket Clinic developers <maintainers@pocketclinic.org>" CACHE STRING
    "The package's maintainer and upstream contact: Name <address>")
set(POCKET_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/pocket-clinic)
# Installing and packaging take what is built and never build: `cmake --build` first. (So cpack
# in a test does not rebuild the tree the other tests run from.)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(DIRECTORY ${POCKET_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pocket-clinic)
if(POCKET_HAVE_PICTURES_4X)
  install(DIRECTORY ${POCKET_PICTURES_4X_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pocket-clinic-4x)
endif()
install(FILES data/${POCKET_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(data/${POCKET_APP_ID}.metainfo.xml.in ${CMAKE_BINARY_DIR}/data/${POCKET_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${POCKET_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icons rendered from assets-src/ui/icon.svg by the asset pipeline; the window's own icon is
# read from the assets' icons/ folder.
foreach(size 16 24 32 48 64 128 256 512)
  install(FILES ${POCKET_ASSETS_DIR}/icons/pocket-clinic-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${POCKET_APP_ID}.png)
endforeach()
install(FILES ${POCKET_ASSETS_DIR}/icons/pocket-clinic.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${POCKET_APP_ID}.svg)

# The documents: what a player needs, not the developers' README.
# copyright: both licences in Debian's machine-readable format, each line of a licence indented.
function(pocket_copyright_text file out)
  file(READ ${file} text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REGEX REPLACE "\n" "\n " text "${text}")
  set(${out} " ${text}" PARENT_SCOPE)
endfunction()
pocket_copyright_text(${CMAKE_SOURCE_DIR}/LICENSE POCKET_LICENSE_CODE)
pocket_copyright_text(${CMAKE_SOURCE_DIR}/LICENSE-ART POCKET_LICENSE_ART)
set(POCKET_VERSION ${PROJECT_VERSION})
configure_file(data/debian/copyright.in ${CMAKE_BINARY_DIR}/data/copyright @ONLY)
# changelog.gz, dated by the version's heading in CHANGELOG.md ("## 0.2.0 — 2026-12-25") so that
# every build makes the same file, and the manual page, both compressed as Debian wants them
# (gzip -9n: no name, no time stamp).
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md release ENCODING UTF-8 REGEX "^## ${PROJECT_VERSION} .* [0-9]+-[0-9]+-[0-9]+")
if(release MATCHES "([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])")
  set(y ${CMAKE_MATCH_1})
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  # The day of the week (Sakamoto's method), which the changelog's date line carries.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${m} - 1")
  list(GET offsets ${index} offset)
  set(yy ${y})
  if(m LESS 3)
    math(EXPR yy "${y} - 1")
  endif()
  math(EXPR weekday "(${yy} + ${yy} / 4 - ${yy} / 100 + ${yy} / 400 + ${offset} + ${d}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} day)
  list(GET months ${index} month)
  set(POCKET_CHANGELOG_DATE "${day}, ${CMAKE_MATCH_3} ${month} ${y} 12:00:00 +0000")
else()
  # Not released yet: today (or SOURCE_DATE_EPOCH's day).
  string(TIMESTAMP POCKET_CHANGELOG_DATE "%a, %d %b %Y 12:00:00 +0000" UTC)
endif()
configure_file(data/debian/changelog.in ${CMAKE_BINARY_DIR}/data/changelog @ONLY)
configure_file(data/pocket-clinic.6 ${CMAKE_BINARY_DIR}/data/pocket-clinic.6 @ONLY)
foreach(page changelog pocket-clinic.6)
  execute_process(COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/data/${page}
                  OUTPUT_FILE ${CMAKE_BINARY_DIR}/data/${page}.gz RESULT_VARIABLE gzipped)
  if(NOT gzipped EQUAL 0)
    message(FATAL_ERROR "gzip ${page}: ${gzipped}")
  endif()
endforeach()
install(FILES ${CMAKE_BINARY_DIR}/data/pocket-clinic.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES data/README.user DESTINATION ${POCKET_DOCDIR} RENAME README)
install(FILES ${CMAKE_BINARY_DIR}/data/copyright ${CMAKE_BINARY_DIR}/data/changelog.gz CHANGELOG.md
        DESTINATION ${POCKET_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocket-clinic)
set(CPACK_PACKAGE_VENDOR "The Pocket Clinic developers")
set(CPACK_PACKAGE_CONTACT "${POCKET_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "doctor role-play game for small children")
set(CPACK_PACKAGE_DESCRIPTION "Pick one of four young patients, find what is wrong and treat them\nin short touch-and-drag scenes: a cold, a splinter, a dog bite or a tummy ache.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY pocket-clinic)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts the labels use: the studio's hand font, the fallback, and the Japanese one.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comic-neue, fonts-dejavu-core, fonts-vlgothic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs")
# Only the game: the install rules of other components (none today) stay out of the package.
set(CPACK_COMPONENTS_ALL Unspecified)
include(CPack)
