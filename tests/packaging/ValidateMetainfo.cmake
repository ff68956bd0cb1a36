# cmake -DTOOL=<appstreamcli> -DFILE=<metainfo.xml> -P ValidateMetainfo.cmake
# appstreamcli exits non-zero on errors and warnings; informational and
# pedantic notes pass. --no-net keeps the check off the network.

if(NOT TOOL)
  message(FATAL_ERROR
    "appstreamcli was not found when the build was configured. "
    "Install the Debian package appstream and configure again.")
endif()

execute_process(COMMAND "${TOOL}" validate --no-net --explain "${FILE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "appstreamcli rejected ${FILE} (exit status ${status})")
endif()
