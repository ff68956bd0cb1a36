#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quillcast {

// Plain-text data files: every value is written followed by CR LF; lines end
// at CR or at CR LF. Files are written as UTF-8 without byte-order mark and
// read as UTF-8, or as Windows-1252 when they are not valid UTF-8 (files
// written by Windows systems in the Western code page).
namespace TextFile {

// Splits decoded text into lines. A line ends at CR or CR LF; a final
// terminator starts no further line; empty text has no lines.
QStringList splitLines(const QString& text);

// Decodes file bytes: UTF-8 when valid, Windows-1252 otherwise.
QString decode(const QByteArray& bytes);

// Reads every line of the file; nothing when it cannot be opened or read.
std::optional<QStringList> readLines(const QString& path);

enum class Access
{
    Shared,
    OwnerOnly
};

// Writes each value followed by CR LF, replacing the file atomically: when
// anything fails the previous file stays whole. On failure returns false and
// puts a readable reason into *error.
bool writeValues(const QString& path, const QStringList& values, QString* error = nullptr,
                 Access access = Access::Shared);

} // namespace TextFile
} // namespace quillcast
