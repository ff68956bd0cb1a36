# cmake -DTOOL=<desktop-file-validate> -DFILE=<desktop entry> -P ValidateDesktopEntry.cmake
# Fails on any error or warning; hints pass.

if(NOT TOOL)
  message(FATAL_ERROR
    "desktop-file-validate was not found when the build was configured. "
    "Install the Debian package desktop-file-utils and configure again.")
endif()

execute_process(COMMAND "${TOOL}" "${FILE}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate rejected ${FILE} (exit status ${status})")
endif()
if(out MATCHES ": (error|warning): ")
  message(FATAL_ERROR "desktop-file-validate reported errors or warnings for ${FILE}")
endif()
