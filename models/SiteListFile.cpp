#include "models/SiteListFile.h"

#include "platform/TextFile.h"

namespace quillcast::SiteListFile {

std::optional<QStringList> read(const QString& path)
{
    return TextFile::readLines(path);
}

bool write(const QString& path, const QStringList& entries, QString* error)
{
    return TextFile::writeValues(path, entries, error);
}

} // namespace quillcast::SiteListFile
