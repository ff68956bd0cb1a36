#include "platform/ReadOnlyFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace quillcast {

QString readOnlyFolderMessage(const QString& dataDir)
{
    return QCoreApplication::translate(
               "quillcast::ReadOnlyFolder",
               "Quillcast cannot write to the data folder %1.\n\n"
               "Your article, registration details, site list and journal are shown as they "
               "are, but nothing can be saved there: Save & Close is refused, and the journal "
               "does not record where the article goes. Give the folder write permission, or "
               "start Quillcast with --data-dir and a folder you can write to.")
        .arg(QDir::toNativeSeparators(dataDir));
}

} // namespace quillcast
