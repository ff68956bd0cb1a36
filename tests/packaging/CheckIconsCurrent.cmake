# cmake -DSVG=<quillcast.svg> -DPNG_DIR=<packaging/icons> -P CheckIconsCurrent.cmake
# The PNG icons are rendered from the SVG by packaging/render-icons.sh, which
# records the SVG's SHA-256 beside them; a different SVG now means the PNGs
# show an old drawing.

set(stamp "${PNG_DIR}/rendered-from.sha256")
if(NOT EXISTS "${stamp}")
  message(FATAL_ERROR "${stamp} is missing: run packaging/render-icons.sh and commit its output")
endif()
file(READ "${stamp}" recorded)
string(STRIP "${recorded}" recorded)
file(SHA256 "${SVG}" current)
if(NOT recorded STREQUAL current)
  message(FATAL_ERROR
    "The PNGs in ${PNG_DIR} were rendered from another version of ${SVG} "
    "(recorded ${recorded}, now ${current}). Run packaging/render-icons.sh "
    "(needs librsvg2-bin) and commit the new PNGs.")
endif()
message("The icon PNGs were rendered from the current SVG.")
