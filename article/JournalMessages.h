#pragma once

#include "journal/Journal.h"

#include <QString>

namespace quillcast::JournalMessages {

// What the author is told of a journal that was set aside: why, and where
// it was kept.
QString setAside(Journal::OpenOutcome::Trouble trouble, const QString& fileName,
                 const QString& keptAs);
// A journal that can only be read: in a folder Quillcast cannot write to
// (`folderReadOnly`), or a file of its own that it cannot write to.
QString readOnly(bool folderReadOnly, const QString& path);
// Events cannot be stored, for the reason given.
QString cannotWrite(const QString& problem);

} // namespace quillcast::JournalMessages
