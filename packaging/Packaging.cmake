# Installs Quillcast as a desktop program -- desktop entry, AppStream
# metadata and icons beside the executable -- and describes its Debian
# package for CPack (`cpack -G DEB` in the build folder).
#
# Included from the top-level CMakeLists.txt, so CMAKE_CURRENT_SOURCE_DIR is
# the project's root; paths to this folder's files use CMAKE_CURRENT_LIST_DIR.

include(GNUInstallDirs)

# The desktop entry's file name (without .desktop) and the AppStream id.
set(QUILLCAST_APP_ID "io.github.quillcast.Quillcast")
# The icon's name in the icon theme, as the desktop entry's Icon= gives it.
set(QUILLCAST_ICON_NAME "quillcast")
# The sizes the icon is rendered at, beside the scalable SVG.
set(QUILLCAST_ICON_SIZES 16 22 24 32 48 64 128 256)

set(QUILLCAST_PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(QUILLCAST_DESKTOP_FILE "${QUILLCAST_PACKAGING_DIR}/${QUILLCAST_APP_ID}.desktop")
set(QUILLCAST_METAINFO_FILE "${QUILLCAST_PACKAGING_DIR}/${QUILLCAST_APP_ID}.metainfo.xml")
set(QUILLCAST_ICON_SVG "${PROJECT_SOURCE_DIR}/resources/icons/${QUILLCAST_ICON_NAME}.svg")
set(QUILLCAST_ICON_PNG_DIR "${QUILLCAST_PACKAGING_DIR}/icons")

# --- Install rules -----------------------------------------------------------

install(FILES "${QUILLCAST_DESKTOP_FILE}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${QUILLCAST_METAINFO_FILE}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${QUILLCAST_ICON_SVG}"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
# The PNGs are rendered from the SVG ahead of time (packaging/render-icons.sh)
# and kept in the source tree, so building needs no SVG renderer.
foreach(size IN LISTS QUILLCAST_ICON_SIZES)
  install(FILES "${QUILLCAST_ICON_PNG_DIR}/${QUILLCAST_ICON_NAME}-${size}.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
          RENAME "${QUILLCAST_ICON_NAME}.png")
endforeach()

# `cmake --build <dir> --target quillcast-icons` re-renders the PNGs into the
# source tree after the SVG changed; commit what it writes.
find_program(QUILLCAST_RSVG_CONVERT rsvg-convert)
if(QUILLCAST_RSVG_CONVERT)
  add_custom_target(quillcast-icons
    COMMAND sh "${QUILLCAST_PACKAGING_DIR}/render-icons.sh"
    COMMENT "Rendering the icon's PNG sizes from ${QUILLCAST_ICON_NAME}.svg"
    VERBATIM)
endif()

# --- Debian package ----------------------------------------------------------

set(QUILLCAST_PACKAGE_MAINTAINER "Quillcast developers <maintainers@quillcast.invalid>"
    CACHE STRING "The Maintainer field of the Debian package: name <email>")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quillcast")
set(CPACK_PACKAGE_VENDOR "Quillcast developers")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${QUILLCAST_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "submit one article to many article directories")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_NAME "quillcast")
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLCAST_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "web")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The extended description; CPack puts the summary above it and indents it
# as a control file needs.
set(CPACK_PACKAGE_DESCRIPTION
"Quillcast helps an author place one article on many article-directory web
sites. The article, its summary, keywords and the author's details are
entered once; Quillcast then steps through the list of directory sites in
its built-in browser and fills in each site's sign-up and submission forms.")
# The library packages come from dpkg-shlibdeps (package dpkg-dev), which
# reads the executable's shared-library needs. Listed here are what it cannot
# see: the plugins Qt loads at run time, to draw SVG icons and to open the
# submission journal (SQLite). Snowball's stemmer (libstemmer0d), which the
# category suggestion uses, is named as well; dpkg-shlibdeps finds it too
# once the program links the shared library.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libqt6sql6-sqlite, libstemmer0d")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)

# --- Tests -------------------------------------------------------------------

if(QUILLCAST_BUILD_TESTS)
  # This file is included ahead of the top level's own enable_testing(), and
  # a folder added before that call would not get its tests written out.
  enable_testing()
  add_subdirectory("${PROJECT_SOURCE_DIR}/tests/packaging"
                   "${PROJECT_BINARY_DIR}/tests-packaging")
endif()
