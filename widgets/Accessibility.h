#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quillcast {

// A caption as a screen reader should say it: without access-key marks
// ("&&" stays one ampersand) and without the colon that ends it on screen.
QString spokenCaption(const QString& caption);

// Ties a box to the caption beside it: the caption becomes the box's buddy,
// so screen readers find the label-for relation, and the box is named with
// the caption's spoken text ("Article Title", not "Article Title:").
void nameAfterCaption(QLabel* caption, QWidget* box);

// What a top-level window is to a screen reader. A plain QWidget window reads
// as a featureless "filler"; a window says which it is, and is announced by
// its title.
enum class WindowRole
{
    Window, // the program's main window (a frame)
    Dialog  // a window that ends in Save & Close, Cancel or OK
};
void setAccessibleWindowRole(QWidget* window, WindowRole role);

// Lets screen readers into the pages of the embedded browser. Qt WebEngine
// on Linux builds Chromium's accessibility tree only when this is asked for
// before the browser starts, and then only while an assistive technology is
// active, so it costs nothing for everybody else. Call it before the first
// browser profile is created.
void enablePageAccessibility();

} // namespace quillcast
