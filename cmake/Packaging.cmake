# Install rules and the Debian package (CPack's DEB generator). An installed tree is
#   <prefix>/bin/pocket-clinic
#   <prefix>/share/pocket-clinic/              the assets (the game looks at ../share/pocket-clinic)
#   <prefix>/share/applications/, share/metainfo/, share/icons/hicolor/
#   <prefix>/share/doc/pocket-clinic/          LICENSE, LICENSE-ART, CHANGELOG.md, README.md
set(POCKET_APP_ID org.pocketclinic.PocketClinic)
# Installing and packaging take what is built and never build: `cmake --build` first. (So cpack
# in a test does not rebuild the tree the other tests run from.)
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

install(DIRECTORY ${POCKET_ASSETS_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pocket-clinic)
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
install(FILES LICENSE LICENSE-ART CHANGELOG.md README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pocket-clinic)
set(CPACK_PACKAGE_VENDOR "The Pocket Clinic developers")
set(CPACK_PACKAGE_CONTACT "The Pocket Clinic developers <pocket-clinic@localhost>")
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
