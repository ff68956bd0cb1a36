#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillcast {

// Plain-text data files: every value is written followed by CR LF. A line
// ends at CR LF, at CR or at LF, so files edited by hand with any of the
// usual line ends read the same. Files are written as UTF-8 without
// byte-order mark. Reading keeps every well-formed UTF-8 sequence and reads
// each byte that belongs to none as Windows-1252 (what Windows systems in
// the Western code page write), so a stray byte changes only itself: a line
// of UTF-8 text with one Windows-1252 letter reads as both meant.
namespace TextFile {

// Splits decoded text into lines. A line ends at CR LF, CR or LF; a final
// terminator starts no further line; empty text has no lines.
QStringList splitLines(const QString& text);

// Decodes one line's bytes: each well-formed UTF-8 sequence as UTF-8, every
// other byte as Windows-1252.
QString decode(const QByteArray& bytes);

// The lines of a file's bytes, each decoded on its own. A byte-order mark
// at the start of the file is not part of the first line.
QStringList decodeLines(const QByteArray& bytes);
// How many lines decodeLines() finds in the bytes, without decoding them.
qsizetype countLines(const QByteArray& bytes);

// The bytes writeValues() puts into the file: each value as UTF-8 followed
// by CR LF, and a byte-order mark first only when the first value starts
// with U+FEFF (which would otherwise read as one).
QByteArray encodeValues(const QStringList& values);

// The file's bytes; nothing when it cannot be opened or read.
std::optional<QByteArray> readBytes(const QString& path);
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
