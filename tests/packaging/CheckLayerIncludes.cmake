# Fails when a file of a layer includes what that layer must not use, so
# that each library links only what it needs: the address rules in web/ and
# the category suggestion in category/ use Qt Core alone, the operating system's services in platform/ no widget and
# no browser, and the widgets in widgets/ no browser. A header counts by the Qt module that ships it, or by
# the folder of this program it lives in.
#
#   cmake -DSOURCE_DIR=<source tree> -DQT_HEADERS=<Qt's include folder>
#         -P CheckLayerIncludes.cmake

foreach(variable SOURCE_DIR QT_HEADERS)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "${variable} is not set")
  endif()
endforeach()

# Every name a module's headers are included by: <QLabel>, <qlabel.h>,
# <QtWidgets/QLabel> and <QtWidgets>.
function(module_headers out glob)
  file(GLOB modules LIST_DIRECTORIES true "${QT_HEADERS}/${glob}")
  set(names)
  foreach(module_dir ${modules})
    if(NOT IS_DIRECTORY "${module_dir}")
      continue()
    endif()
    get_filename_component(module "${module_dir}" NAME)
    list(APPEND names "${module}")
    file(GLOB headers LIST_DIRECTORIES false RELATIVE "${module_dir}" "${module_dir}/*")
    foreach(header ${headers})
      list(APPEND names "${header}" "${module}/${header}")
    endforeach()
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "No headers of ${glob} under ${QT_HEADERS}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

module_headers(widget_headers "Qt*Widgets")
module_headers(webengine_headers "QtWebEngine*")
module_headers(gui_headers "QtGui")
module_headers(network_headers "QtNetwork")

# Checks every file of `folder` for a Qt header out of `forbidden` or a
# header of one of the program's `forbidden_folders`.
set(found "")
function(check folder forbidden forbidden_folders)
  file(GLOB files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  if(NOT files)
    message(FATAL_ERROR "No sources in ${SOURCE_DIR}/${folder}")
  endif()
  foreach(file ${files})
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" name "${line}")
      set(bad FALSE)
      list(FIND ${forbidden} "${name}" at)
      if(NOT at EQUAL -1)
        set(bad TRUE)
      endif()
      foreach(other ${forbidden_folders})
        if(name MATCHES "^${other}/")
          set(bad TRUE)
        endif()
      endforeach()
      if(bad)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        string(APPEND found "\n  ${shown}: ${name}")
      endif()
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
endfunction()

set(beyond_core ${gui_headers} ${network_headers} ${widget_headers} ${webengine_headers})
check(web beyond_core
      "category;platform;widgets;browser;about;app;article;automation;journal;models;registration;sitecheck")
check(category beyond_core
      "web;platform;widgets;browser;about;app;article;automation;journal;models;registration;sitecheck")
set(widgets_or_browser ${widget_headers} ${webengine_headers})
check(platform widgets_or_browser "widgets;browser")
# The windows show the models and reach the rest of the program through
# the hooks they are given: none of them includes the wiring in app/.
set(nothing "")
foreach(window_folder article mainwindow registration about records accounts)
  check(${window_folder} nothing "app")
endforeach()
# The author's data: no widget, no browser, no window of the program.
check(models widgets_or_browser "widgets;browser;about;accounts;app;article;automation;mainwindow;registration;sitecheck")
check(widgets webengine_headers "browser")

if(found)
  message(FATAL_ERROR "Included across a layer's bounds:${found}")
endif()
