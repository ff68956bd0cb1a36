# Checks that the program's own C++ files are as clang-format lays them out
# with the repository's .clang-format, or, with FIX=ON, lays them out so.
# Fails naming the files that are not, and when clang-format is missing.
#
#   cmake -DSOURCE_DIR=<source tree> -DCLANG_FORMAT=<clang-format>
#         [-DFIX=ON] -P CheckFormat.cmake

foreach(variable SOURCE_DIR CLANG_FORMAT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()
if(NOT CLANG_FORMAT OR NOT EXISTS "${CLANG_FORMAT}")
  message(FATAL_ERROR "clang-format was not found (on Debian the package clang-format)")
endif()

set(folders app about article automation browser category journal models platform
            registration sitecheck web widgets simulator tests bench)
set(files)
foreach(folder ${folders})
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.h")
  list(APPEND files ${found})
endforeach()
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "No C++ files under ${SOURCE_DIR}")
endif()

if(FIX)
  execute_process(COMMAND "${CLANG_FORMAT}" -i --style=file ${files}
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "clang-format failed (${result})")
  endif()
  return()
endif()

# One file at a time, so that the message names every file that is off.
set(unformatted "")
foreach(file ${files})
  execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file "${file}"
                  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_VARIABLE complaints)
  if(NOT result EQUAL 0)
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    string(APPEND unformatted "\n  ${shown}")
  endif()
endforeach()
if(unformatted)
  message(FATAL_ERROR "Not laid out as .clang-format says (the format target fixes them):"
                      "${unformatted}")
endif()
list(LENGTH files count)
message(STATUS "${count} files laid out as .clang-format says")
