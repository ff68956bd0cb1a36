#pragma once

#include "models/ArticleRecords.h"

#include <QList>

class QProgressDialog;
class QWidget;

namespace quillcast {

class Toolkit;

// The dialogs the journal's work shows over the windows.
namespace JournalDialogs {

// "Upgrading the journal...": application-modal (nothing is to be started
// meanwhile, the windows still repaint), shown only when the upgrade takes
// long enough to be seen. Deletes itself when closed.
QProgressDialog* upgradeProgress(QWidget* owner);
// "Exporting the journal...", over the editor, which goes on meanwhile.
QProgressDialog* showExportProgress(QWidget* editor);

// Asks which of the entries Remove Dead Sites takes, after a confirmation
// that names how many, and once more when most checked sites look dead,
// over `owner` (the editor while it is shown, else null);
// the entries to remove, none when the author keeps them. Says so when no
// entry was found dead.
QList<int> askDeadSitesToRemove(Toolkit& toolkit, QWidget* owner,
                                const ArticleRecords::DeadSites& found);

// After a save changed the title or the body of an article with records,
// asks whether it is a new article (No is the default): true when the
// author answered No, and the corrected text keeps the record.
bool askCorrectionKeepsRecord(Toolkit& toolkit, QWidget* owner);

} // namespace JournalDialogs
} // namespace quillcast
