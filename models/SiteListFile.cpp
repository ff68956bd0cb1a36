#include "models/SiteListFile.h"

#include <algorithm>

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

bool sameEntries(QStringList a, QStringList b)
{
    if (a.size() != b.size())
        return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace quillcast::SiteListFile
