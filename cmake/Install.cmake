# Installing Torello like a desktop game, and its Debian package (CPack).
#
#   <prefix>/games/torello                               the game
#   <prefix>/share/games/torello/assets/                 tables and texts (found from the game's folder)
#   <prefix>/share/games/torello/screenshots/            the screenshots the metainfo shows
#   <prefix>/share/applications/com.quillon.torello.desktop
#   <prefix>/share/metainfo/com.quillon.torello.metainfo.xml
#   <prefix>/share/icons/hicolor/NxN/apps/torello.png    16 to 512, drawn by the game's art code
#   <prefix>/share/man/man6/torello.6.gz
#   <prefix>/share/doc/torello/copyright
#
# The icons and the screenshots are made at build time by programs of this build (torello_icons and
# the game itself playing packaging/screenshots.script), so they always show the game as it is.

set(TORELLO_APP_ID "com.quillon.torello")
set(TORELLO_INSTALL_BINDIR "games" CACHE STRING "Folder of the game below the prefix")
set(TORELLO_INSTALL_DATADIR "share/games/torello" CACHE STRING "Folder of the game's data below the prefix")
set(TORELLO_HOMEPAGE_URL "https://play.google.com/store/apps/details?id=com.quillon.torello"
    CACHE STRING "The game's page, named in the metainfo and the package")
# Software centres fetch screenshots from the web: the release publishes the files of
# share/games/torello/screenshots/ at this address.
set(TORELLO_SCREENSHOTS_URL "https://quillon.example/torello/screenshots" CACHE STRING
    "Where the published screenshots live (the metainfo's screenshot addresses)")

# The game looks for its assets relative to its own folder, so any prefix works.
file(RELATIVE_PATH torello_assets_from_bin "/${TORELLO_INSTALL_BINDIR}" "/${TORELLO_INSTALL_DATADIR}/assets")
target_compile_definitions(torello PRIVATE TORELLO_INSTALLED_ASSETS_DIR="${torello_assets_from_bin}")

# --- Files made at build time --------------------------------------------------------------------

set(TORELLO_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(torello_icon_root "${CMAKE_BINARY_DIR}/desktop/icons/hicolor")
set(torello_icons)
foreach(size IN LISTS TORELLO_ICON_SIZES)
  list(APPEND torello_icons "${torello_icon_root}/${size}x${size}/apps/torello.png")
endforeach()

add_executable(torello_icons tools/icons/MakeIcons.cpp)
target_link_libraries(torello_icons PRIVATE torello_game torello_warnings)
add_custom_command(
  OUTPUT ${torello_icons}
  COMMAND torello_icons "${torello_icon_root}" ${TORELLO_ICON_SIZES}
  DEPENDS torello_icons
  COMMENT "Drawing the game's icons"
  VERBATIM)

# Screenshots: the game itself, headless, from a fresh data folder, at a fixed step and seed.
set(torello_shots_dir "${CMAKE_BINARY_DIR}/desktop/screenshots")
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/desktop")
set(torello_shots "${torello_shots_dir}/main-menu.png" "${torello_shots_dir}/items.png"
                  "${torello_shots_dir}/stage.png")
add_custom_command(
  OUTPUT ${torello_shots}
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${torello_shots_dir}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${torello_shots_dir}"
  COMMAND ${CMAKE_COMMAND} -E env LANG=en_US.UTF-8 LC_ALL= LC_MESSAGES= $<TARGET_FILE:torello>
          --headless --data-dir "${CMAKE_BINARY_DIR}/desktop/screenshot-data" --fixed-dt 0.0166666667
          --seed 7 --script "${CMAKE_SOURCE_DIR}/packaging/screenshots.script"
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${CMAKE_BINARY_DIR}/desktop/screenshot-data"
  WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/desktop"
  DEPENDS torello "${CMAKE_SOURCE_DIR}/packaging/screenshots.script"
  COMMENT "Taking the metainfo's screenshots with the game"
  VERBATIM)

# The game's screenshots are of the 720 by 1280 reference screen.
set(TORELLO_SHOT_WIDTH 720)
set(TORELLO_SHOT_HEIGHT 1280)
set(TORELLO_VERSION "${PROJECT_VERSION}")
set(TORELLO_RELEASE_DATE "2026-12-24")
set(torello_metainfo "${CMAKE_BINARY_DIR}/desktop/${TORELLO_APP_ID}.metainfo.xml")
configure_file(packaging/${TORELLO_APP_ID}.metainfo.xml.in "${torello_metainfo}" @ONLY)

# Debian wants manual pages compressed, and reproducibly (no name or time in the header).
set(torello_man "${CMAKE_BINARY_DIR}/desktop/torello.6.gz")
add_custom_command(
  OUTPUT "${torello_man}"
  COMMAND gzip -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/torello.6" > "${torello_man}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/torello.6"
  COMMENT "Compressing the manual page")

add_custom_target(torello_desktop_files ALL DEPENDS ${torello_icons} ${torello_shots} "${torello_man}")

# --- What `cmake --install` puts where ------------------------------------------------------------

install(TARGETS torello RUNTIME DESTINATION "${TORELLO_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/assets/" DESTINATION "${TORELLO_INSTALL_DATADIR}/assets")
install(FILES ${torello_shots} DESTINATION "${TORELLO_INSTALL_DATADIR}/screenshots")
install(FILES "packaging/${TORELLO_APP_ID}.desktop" DESTINATION share/applications)
install(FILES "${torello_metainfo}" DESTINATION share/metainfo)
install(DIRECTORY "${torello_icon_root}/" DESTINATION share/icons/hicolor)
install(FILES "${torello_man}" DESTINATION share/man/man6)
install(FILES packaging/copyright DESTINATION share/doc/torello)

# `make package` builds only what it installs, not the tests and benchmarks of the tree.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# --- The Debian package ----------------------------------------------------------------------------

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME torello)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Quillon")
set(CPACK_PACKAGE_CONTACT "Quillon")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade puzzle game of falling rings")
set(CPACK_PACKAGE_DESCRIPTION
    "Rings of several colours fall into a row of buckets. Slide the mover under a bucket, pull its
bottom ring down or push the mover's top ring up, and clear rows of one colour for points, chains
and gold. Three difficulties, items, quests and a daily reward; texts in eleven languages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TORELLO_HOMEPAGE_URL}")
# The libraries come from dpkg-shlibdeps; the fonts are read at run time, so they are named here:
# DejaVu and Noto for the Latin, Cyrillic and Thai texts, Noto CJK for Korean, Japanese and Chinese.
# libcurl is opened on the first download, not linked, so it is named here too (7.85 brought the
# protocol lists the HTTP client sets).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.85.0), fonts-dejavu-core, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
