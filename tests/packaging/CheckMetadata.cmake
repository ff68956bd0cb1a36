# cmake -DDESKTOP_FILE=... -DMETAINFO_FILE=... -DAPP_ID=... -DICON_NAME=...
#       -DEXECUTABLE=... -DVERSION=... -P CheckMetadata.cmake
# Checks that the desktop entry, the AppStream metadata and the build agree:
# software centres match the metadata to the entry by id, desktops start the
# program by Exec= and find its icon by Icon=, and the newest release listed
# must be the version being built.

set(problems "")
macro(expect what actual wanted)
  if(NOT "${actual}" STREQUAL "${wanted}")
    string(APPEND problems "\n  ${what}: \"${actual}\", expected \"${wanted}\"")
  endif()
endmacro()

# The value of a key in the [Desktop Entry] group.
function(desktop_value text key out)
  string(REGEX MATCH "\\[Desktop Entry\\]\n([^[]*)" group "${text}")
  set(group "\n${CMAKE_MATCH_1}")
  if(group MATCHES "\n${key}=([^\n]*)")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "<missing>" PARENT_SCOPE)
  endif()
endfunction()

# The text of the first element matching the pattern (a regex with one group).
function(xml_first text pattern out)
  if(text MATCHES "${pattern}")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "<missing>" PARENT_SCOPE)
  endif()
endfunction()

file(READ "${DESKTOP_FILE}" desktop)
file(READ "${METAINFO_FILE}" metainfo)

get_filename_component(desktop_name "${DESKTOP_FILE}" NAME)
expect("desktop entry file name" "${desktop_name}" "${APP_ID}.desktop")

desktop_value("${desktop}" "Exec" exec)
string(REGEX REPLACE "[ \t].*" "" exec_program "${exec}")
expect("desktop entry Exec= program" "${exec_program}" "${EXECUTABLE}")
desktop_value("${desktop}" "Icon" icon)
expect("desktop entry Icon=" "${icon}" "${ICON_NAME}")
desktop_value("${desktop}" "Name" desktop_app_name)

xml_first("${metainfo}" "<id>([^<]*)</id>" id)
expect("metainfo <id>" "${id}" "${APP_ID}")
xml_first("${metainfo}" "<launchable type=\"desktop-id\">([^<]*)</launchable>" launchable)
expect("metainfo desktop-id launchable" "${launchable}" "${desktop_name}")
xml_first("${metainfo}" "<binary>([^<]*)</binary>" binary)
expect("metainfo provided binary" "${binary}" "${EXECUTABLE}")
xml_first("${metainfo}" "<name>([^<]*)</name>" metainfo_app_name)
expect("metainfo <name> against desktop entry Name=" "${metainfo_app_name}" "${desktop_app_name}")

# Releases are listed newest first.
xml_first("${metainfo}" "(<release [^>]*>)" newest_release)
xml_first("${newest_release}" "version=\"([^\"]*)\"" newest_version)
expect("newest release in the metainfo" "${newest_version}" "${VERSION}")
xml_first("${newest_release}" "date=\"([^\"]*)\"" newest_date)
if(NOT newest_date MATCHES "^[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
  string(APPEND problems "\n  newest release's date: \"${newest_date}\", expected YYYY-MM-DD")
endif()

if(problems)
  message(FATAL_ERROR "The desktop metadata disagrees:${problems}")
endif()
message("Desktop entry and metainfo agree with the build (version ${VERSION}).")
