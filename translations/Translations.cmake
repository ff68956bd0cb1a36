# The program's texts in other languages.
#
# quillcast_en.ts is the catalogue of every text the author reads, kept by
# lupdate (`cmake --build build --target update_translations`). A translator
# adds quillcast_<language>.ts beside it (see the README). Every catalogue is
# compiled by lrelease and built into the program under :/i18n.
#
# The pseudo-locale (LANGUAGE=en_XA) is made from the catalogue at build time
# by quillcast-pseudolocale: accented texts about 40 % longer, for seeing the
# layout hold up in a long language.

find_package(Qt6 REQUIRED COMPONENTS LinguistTools)

set(QUILLCAST_TRANSLATED_FOLDERS
  app about accounts article automation browser journal platform records registration sitecheck mainwindow
  models web
  widgets)
quillcast_folder_sources(QUILLCAST_TRANSLATED_SOURCES ${QUILLCAST_TRANSLATED_FOLDERS})
file(GLOB QUILLCAST_TS_FILES CONFIGURE_DEPENDS
     ${CMAKE_CURRENT_SOURCE_DIR}/translations/quillcast_*.ts)
set(QUILLCAST_SOURCE_CATALOGUE ${CMAKE_CURRENT_SOURCE_DIR}/translations/quillcast_en.ts)
# Without line numbers the catalogue changes only when a text does.
set(QUILLCAST_LUPDATE_OPTIONS -locations none -no-obsolete -source-language en)

qt_add_translations(quillcast_platform
  TS_FILES ${QUILLCAST_TS_FILES}
  SOURCES ${QUILLCAST_TRANSLATED_SOURCES}
  LUPDATE_OPTIONS ${QUILLCAST_LUPDATE_OPTIONS}
  QM_FILES_OUTPUT_VARIABLE QUILLCAST_QM_FILES)

# The sources lupdate reads, one a line, for the checks in tests/packaging.
# The include path lets lupdate see the namespace a class is declared in.
string(REPLACE ";" "\n" sources_lines "${QUILLCAST_TRANSLATED_SOURCES}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/translations/translated-sources.lst
     "-I${CMAKE_CURRENT_SOURCE_DIR}\n${sources_lines}\n")
set(QUILLCAST_TRANSLATED_SOURCES_LIST
    ${CMAKE_CURRENT_BINARY_DIR}/translations/translated-sources.lst)

add_library(quillcast_pseudotext STATIC translations/PseudoText.cpp translations/PseudoText.h)
target_include_directories(quillcast_pseudotext PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quillcast_pseudotext PUBLIC Qt6::Core)

add_executable(quillcast-pseudolocale translations/pseudolocale.cpp)
target_link_libraries(quillcast-pseudolocale PRIVATE quillcast_pseudotext)

set(QUILLCAST_PSEUDO_LANGUAGE en_XA)
set(pseudo_ts ${CMAKE_CURRENT_BINARY_DIR}/translations/quillcast_${QUILLCAST_PSEUDO_LANGUAGE}.ts)
set(pseudo_qm ${CMAKE_CURRENT_BINARY_DIR}/quillcast_${QUILLCAST_PSEUDO_LANGUAGE}.qm)
add_custom_command(OUTPUT ${pseudo_ts}
  COMMAND quillcast-pseudolocale ${QUILLCAST_SOURCE_CATALOGUE} ${QUILLCAST_PSEUDO_LANGUAGE}
          ${pseudo_ts}
  DEPENDS quillcast-pseudolocale ${QUILLCAST_SOURCE_CATALOGUE}
  COMMENT "Making the pseudo-locale ${QUILLCAST_PSEUDO_LANGUAGE}"
  VERBATIM)
add_custom_command(OUTPUT ${pseudo_qm}
  COMMAND Qt6::lrelease -silent ${pseudo_ts} -qm ${pseudo_qm}
  DEPENDS Qt6::lrelease ${pseudo_ts}
  VERBATIM)
list(APPEND QUILLCAST_QM_FILES ${pseudo_qm})

qt_add_resources(quillcast_platform quillcast_translations
  PREFIX /i18n
  BASE ${CMAKE_CURRENT_BINARY_DIR}
  FILES ${QUILLCAST_QM_FILES})
