# Fails when the checked-in catalogue is behind the source: lupdate, run over
# a copy of it with the options the build uses, must change nothing and warn
# of nothing (a tr() it cannot read is a text no translator will see).
#
#   cmake -DLUPDATE=... -DCATALOGUE=... -DSOURCES_LIST=... -DOPTIONS=a,b
#         -DWORK_DIR=... -P CheckCatalogueCurrent.cmake

foreach(var LUPDATE CATALOGUE SOURCES_LIST WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
string(REPLACE "," ";" options "${OPTIONS}")

file(MAKE_DIRECTORY "${WORK_DIR}")
get_filename_component(name "${CATALOGUE}" NAME)
set(copy "${WORK_DIR}/${name}")
file(COPY_FILE "${CATALOGUE}" "${copy}")

execute_process(
  COMMAND "${LUPDATE}" -silent ${options} "@${SOURCES_LIST}" -ts "${copy}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed (${status}):\n${out}")
endif()
string(STRIP "${out}" out)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "lupdate warns about the source:\n${out}")
endif()

execute_process(
  COMMAND "${CMAKE_COMMAND}" -E compare_files "${CATALOGUE}" "${copy}"
  RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff -u "${CATALOGUE}" "${copy}" OUTPUT_VARIABLE diff)
  message(FATAL_ERROR
    "${CATALOGUE} is out of date with the source. Update it with\n"
    "  cmake --build build --target update_translations\n"
    "and commit it. What changes:\n${diff}")
endif()
message(STATUS "${name} is current")
