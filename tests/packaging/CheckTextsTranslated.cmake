# Fails when a text the author reads is given as a bare literal instead of
# going through tr() (or QCoreApplication::translate), where no translator
# would see it. It looks at the calls that put text on screen: setters of
# Qt's widgets, constructors of labels and buttons, the windows' own
# label/button helpers and the message boxes.
#
#   cmake -DSOURCES_LIST=file-with-one-path-a-line -P CheckTextsTranslated.cmake

if(NOT DEFINED SOURCES_LIST)
  message(FATAL_ERROR "SOURCES_LIST is not set")
endif()
file(STRINGS "${SOURCES_LIST}" sources)
list(FILTER sources EXCLUDE REGEX "^-I") # lupdate's include path

# A literal with a letter in it; numbers ("0") need no translation.
set(text [[QStringLiteral\("[^"]*[A-Za-z][^"]*"\)]])
set(patterns
  "(->|\\.)(setText|setWindowTitle|setToolTip|setLabelText|setPlaceholderText|setStatusTip|setWhatsThis|setAccessibleName|setAccessibleDescription|setCancelButtonText|setTitle|addAction|addItem|addMenu)\\(${text}"
  "new (QPushButton|QLabel|QCheckBox|QRadioButton|QGroupBox|QProgressDialog|QAction|QMenu|LinkLabel|FittedLabel|CaptionButton|WrappingCheckBox)\\(${text}"
  "[^A-Za-z_](QPushButton|QLabel|QCheckBox|QProgressDialog) [A-Za-z_]+\\(${text}"
  "[^A-Za-z_](label|button|wrappedLabel|row|textRow)\\((this, )?\"[^\"]*\", ${text}"
  "make(Label|Link)\\(QStringLiteral\\(\"[^\"]*\"\\), ${text}"
  "(messageBox\\(\\{|[^A-Za-z_]tell\\(toolkit, |[^A-Za-z_]ask\\(|saveFileName\\(|getSaveFileName\\([a-z]+, )${text}"
  "QMessageBox::(warning|critical|information|question)\\([^,]+, ${text}")
# Names stay as they are in every language.
set(names [[QStringLiteral\("(Quillcast|Hollowby)"\)]])

set(found "")
foreach(source ${sources})
  file(READ "${source}" content)
  # One line per statement's worth: calls spread over lines match too.
  string(REGEX REPLACE "\n[ \t]*" " " content "${content}")
  foreach(pattern ${patterns})
    string(REGEX MATCHALL "${pattern}" hits "${content}")
    foreach(hit ${hits})
      if(NOT hit MATCHES "${names}$")
        string(APPEND found "\n  ${source}: ${hit}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "Texts shown without tr(), which translators never see:${found}")
endif()
list(LENGTH sources count)
message(STATUS "${count} source files: every shown text goes through tr()")
