#include "platform/TextFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quillcast::TextFile {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; unassigned bytes map
// to the C1 control of the same value, as Windows itself does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar cp1252Char(unsigned char b)
{
    return (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
}

// The length of the well-formed UTF-8 sequence that starts at `p`, and its
// code point in *codePoint; 0 when the bytes there are no such sequence
// (a stray continuation byte, a sequence cut short, an overlong form, a
// surrogate or a code point past U+10FFFF).
int utf8Sequence(const unsigned char* p, const unsigned char* end, char32_t* codePoint)
{
    const unsigned char lead = *p;
    int length = 0;
    char32_t cp = 0;
    // The second byte's range, which rules out overlong forms, surrogates
    // and code points past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        const unsigned char b = p[i];
        if (i == 1 ? (b < low || b > high) : (b < 0x80 || b > 0xBF))
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    *codePoint = cp;
    return length;
}

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

} // namespace

QString decode(const QByteArray& bytes)
{
    // Every well-formed UTF-8 sequence is its character; each byte that is
    // not part of one is Windows-1252. A byte-order mark inside the bytes is
    // text (U+FEFF); only decodeLines() drops the ones that start a file.
    // No character takes more UTF-16 units than it had bytes.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const unsigned char* const end = p + bytes.size();
    while (p != end) {
        if (*p < 0x80) {
            *out++ = QLatin1Char(char(*p++));
            continue;
        }
        char32_t codePoint = 0;
        const int length = utf8Sequence(p, end, &codePoint);
        if (length == 0) {
            *out++ = cp1252Char(*p++);
            continue;
        }
        if (QChar::requiresSurrogates(codePoint)) {
            *out++ = QChar(QChar::highSurrogate(codePoint));
            *out++ = QChar(QChar::lowSurrogate(codePoint));
        } else {
            *out++ = QChar(char16_t(codePoint));
        }
        p += length;
    }
    text.truncate(out - text.constData());
    return text;
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

namespace {

// Calls lineFound(start, length) for each line of the bytes, as
// decodeLines() splits them.
template <typename LineFound> void forEachLine(QByteArrayView bytes, LineFound lineFound)
{
    const qsizetype n = bytes.size();
    qsizetype start = bytes.startsWith(kUtf8Bom) ? 3 : 0;
    // CR and LF are single bytes in both encodings and never occur inside a
    // UTF-8 sequence, so the bytes can be split before they are decoded.
    for (qsizetype i = start; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lineFound(start, i - start);
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lineFound(start, n - start);
}

// A line of ASCII reads the same in both encodings; most lines are such, and
// Latin-1 conversion is far quicker than a UTF-8 decoder made per line.
QString decodeLine(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return decode(bytes.toByteArray());
    }
    return QString::fromLatin1(bytes);
}

} // namespace

QStringList decodeLines(const QByteArray& bytes)
{
    QStringList lines;
    // Room for every line at once when lines end in LF, as most files'
    // do: a long list then never moves its strings to a larger array.
    lines.reserve(std::count(bytes.cbegin(), bytes.cend(), '\n') + 1);
    const QByteArrayView view(bytes);
    forEachLine(view, [&](qsizetype start, qsizetype length) {
        lines.append(decodeLine(view.sliced(start, length)));
    });
    return lines;
}

qsizetype countLines(const QByteArray& bytes)
{
    qsizetype count = 0;
    forEachLine(bytes, [&count](qsizetype, qsizetype) { ++count; });
    return count;
}

QByteArray encodeValues(const QStringList& values)
{
    // A first value that starts with U+FEFF would read as a byte-order mark
    // and be lost: a byte-order mark in front of it keeps it.
    QByteArray bytes;
    // Room for ASCII values at once: a long list then grows its buffer once.
    qsizetype size = 3;
    for (const QString& value : values)
        size += value.size() + 2;
    bytes.reserve(size);
    if (!values.isEmpty() && values.first().startsWith(QChar(0xFEFF)))
        bytes += kUtf8Bom;
    for (const QString& value : values) {
        bytes += value.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

std::optional<QByteArray> readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

std::optional<QStringList> readLines(const QString& path)
{
    const std::optional<QByteArray> bytes = readBytes(path);
    if (!bytes)
        return std::nullopt;
    return decodeLines(*bytes);
}

bool writeValues(const QString& path, const QStringList& values, QString* error, Access access)
{
    const QByteArray bytes = encodeValues(values);
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok && access == Access::OwnerOnly)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Qt reports a large write that the disk refused as "Unknown error";
    // the system's own reason is taken right after the call that failed.
    int systemError = 0;
    const auto step = [&](bool done) {
        if (!done)
            systemError = errno;
        return done;
    };
    if (ok)
        ok = step(file.write(bytes) == bytes.size());
    // commit() does not report a write the disk refused; flush() does.
    if (ok)
        ok = step(file.flush());
    if (ok)
        ok = step(file.commit());
    if (!ok) {
        if (error) {
            *error = file.errorString();
            if (systemError != 0 && (error->isEmpty() || *error == QLatin1String("Unknown error")))
                *error = QString::fromLocal8Bit(std::strerror(systemError));
        }
        file.cancelWriting();
    }
    return ok;
}

} // namespace quillcast::TextFile
