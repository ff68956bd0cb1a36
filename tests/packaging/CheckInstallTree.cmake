# cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DAPP_ID=... -DICON_NAME=...
#       -DICON_SIZES=16,22,... -DEXECUTABLE=... -DDESKTOP_FILE=...
#       -DMETAINFO_FILE=... -DSVG=... -DAPPSTREAMCLI=... -P CheckInstallTree.cmake
# Installs the build with prefix /usr into a staging folder (DESTDIR), as a
# distribution package does, and checks that every file a desktop needs is
# there: the program, its desktop entry, its AppStream metadata, the scalable
# icon and each PNG size, the PNGs really being of the size their folder says.
# Nothing else may be installed: a test program or tool of the build that got
# an install rule would otherwise end up in the Debian package. Then has
# appstreamcli check the installed tree as a whole: the metainfo
# together with the desktop entry it names.

file(REMOVE_RECURSE "${STAGE_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "DESTDIR=${STAGE_DIR}"
          "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (exit status ${status}); is quillcast built?")
endif()

set(root "${STAGE_DIR}/usr")
set(problems "")
set(expected "")

# The program: an executable ELF file.
set(program "${root}/bin/${EXECUTABLE}")
list(APPEND expected "usr/bin/${EXECUTABLE}")
if(NOT EXISTS "${program}")
  string(APPEND problems "\n  missing: /usr/bin/${EXECUTABLE}")
else()
  file(READ "${program}" magic LIMIT 4 HEX)
  if(NOT magic STREQUAL "7f454c46")
    string(APPEND problems "\n  /usr/bin/${EXECUTABLE} is not an ELF executable")
  endif()
  execute_process(COMMAND test -x "${program}" RESULT_VARIABLE not_executable)
  if(NOT not_executable EQUAL 0)
    string(APPEND problems "\n  /usr/bin/${EXECUTABLE} is not executable")
  endif()
endif()

# Files installed as they are in the source tree.
foreach(pair
    "share/applications/${APP_ID}.desktop|${DESKTOP_FILE}"
    "share/metainfo/${APP_ID}.metainfo.xml|${METAINFO_FILE}"
    "share/icons/hicolor/scalable/apps/${ICON_NAME}.svg|${SVG}")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 relative)
  list(GET pair 1 source)
  list(APPEND expected "usr/${relative}")
  if(NOT EXISTS "${root}/${relative}")
    string(APPEND problems "\n  missing: /usr/${relative}")
  else()
    execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${root}/${relative}" "${source}"
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND problems "\n  /usr/${relative} differs from ${source}")
    endif()
  endif()
endforeach()

# The PNG sizes: each a PNG whose header gives the folder's width and height.
string(REPLACE "," ";" sizes "${ICON_SIZES}")
if(NOT sizes)
  string(APPEND problems "\n  no icon sizes given")
endif()
foreach(size IN LISTS sizes)
  set(relative "share/icons/hicolor/${size}x${size}/apps/${ICON_NAME}.png")
  set(png "${root}/${relative}")
  list(APPEND expected "usr/${relative}")
  if(NOT EXISTS "${png}")
    string(APPEND problems "\n  missing: /usr/${relative}")
    continue()
  endif()
  # Signature (8 bytes), IHDR length and type (8), then width and height.
  file(READ "${png}" header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 24 8 chunk)
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT chunk STREQUAL "49484452")
    string(APPEND problems "\n  /usr/${relative} is not a PNG file")
    continue()
  endif()
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT width EQUAL size OR NOT height EQUAL size)
    string(APPEND problems "\n  /usr/${relative} is ${width}x${height}, expected ${size}x${size}")
  endif()
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGE_DIR}" "${STAGE_DIR}/*")
list(REMOVE_ITEM installed ${expected})
foreach(extra IN LISTS installed)
  string(APPEND problems "\n  installed but not expected: /${extra} (if it belongs in the "
                         "package, add it to the files this test expects)")
endforeach()

if(NOT APPSTREAMCLI)
  string(APPEND problems "\n  appstreamcli was not found when the build was configured: "
                         "install the Debian package appstream and configure again")
else()
  execute_process(COMMAND "${APPSTREAMCLI}" validate-tree --no-net --explain "${STAGE_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${out}")
  if(NOT status EQUAL 0)
    string(APPEND problems "\n  appstreamcli validate-tree rejected the installed tree")
  endif()
endif()

if(problems)
  message(FATAL_ERROR "The installed tree in ${STAGE_DIR} is not as expected:${problems}")
endif()
message("Installed tree complete: program, desktop entry, metainfo, scalable icon "
        "and PNG sizes ${ICON_SIZES}.")
