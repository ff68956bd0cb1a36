#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillcast::SiteListFile {

inline const QString kFileName = QStringLiteral("ADConfig.dll");
// The sites the author removed from the list, which the feed does not add
// again; beside the list, in the same format.
inline const QString kRemovedFileName = QStringLiteral("removed-sites.txt");

// The file's lines, one entry each; nothing when it cannot be read.
std::optional<QStringList> read(const QString& path);
// Writes one line per entry, each ended by CR LF (an empty list gives an
// empty file), replacing the file atomically.
bool write(const QString& path, const QStringList& entries, QString* error = nullptr);
// Whether two lists hold the same entries in any order: a file put in
// order by hand is no change of the author's.
bool sameEntries(QStringList a, QStringList b);

} // namespace quillcast::SiteListFile
