#pragma once

#include "platform/Toolkit.h"

#include <QString>

class QWidget;

namespace quillcast {

// The questions and messages of the library of articles.
namespace LibraryDialogs {

// The current article has changes that are not saved and the author asked
// for another: Save, Don't Save or Cancel.
Toolkit::Answer askSaveBeforeSwitch(Toolkit& toolkit, QWidget* owner, const QString& title);
// Whether to delete the article; No is the default.
bool askDelete(Toolkit& toolkit, QWidget* owner, const QString& title);
// A file of the library could not be written, for the reason given.
void tellNotWritten(Toolkit& toolkit, QWidget* owner, const QString& reason);
// How an article is named in lists and questions: its title, or a name
// for one without.
QString shownTitle(const QString& title);

} // namespace LibraryDialogs
} // namespace quillcast
