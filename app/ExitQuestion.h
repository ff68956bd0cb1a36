#pragma once

#include "platform/Toolkit.h"

class QWidget;

namespace quillcast {

// What holds changes that are not saved when the program is about to end.
struct UnsavedWork
{
    bool article = false;
    bool registration = false;
    bool siteList = false;
    // Pages were filled with the article's changes that are not saved.
    bool articleFilledIntoPages = false;

    bool any() const { return article || registration || siteList; }
};

// Asks once whether to save the unsaved work before Quillcast closes, over
// `owner`: Save (the default), Don't Save or Cancel. When pages were filled
// with the unsaved article, the question says so: Don't Save loses what
// those pages got.
Toolkit::Answer askAboutUnsavedWork(Toolkit& toolkit, const UnsavedWork& unsaved, QWidget* owner);

} // namespace quillcast
