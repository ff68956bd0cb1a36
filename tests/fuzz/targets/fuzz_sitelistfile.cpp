// The line reader and the site-list file: any bytes read as lines the way a
// plain byte split says, each line decoded on its own (its valid UTF-8 as
// UTF-8, its other bytes as Windows-1252), and what is read
// writes back and reads back unchanged; the list puts the lines in the order
// Qt's case-ignoring comparison gives, equal lines as they came.

#include "FuzzSupport.h"
#include "models/SiteListFile.h"
#include "models/SiteListOrder.h"
#include "platform/TextFile.h"

#include <algorithm>

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// The lines' bytes by a second, simpler rule: every line end becomes LF
// before the split.
QList<QByteArray> rawLines(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bytes.replace("\r\n", "\n");
    bytes.replace('\r', '\n');
    QList<QByteArray> lines = bytes.split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// One line's text, read from its bytes from the start: each sequence of
// one to four bytes that is valid UTF-8 for one character is that
// character, and every other byte is one character of its own, ASCII
// unchanged and any other byte a character outside ASCII (Windows-1252).
bool decodedFrom(const QString& line, const QByteArray& raw)
{
    qsizetype at = 0;
    qsizetype i = 0;
    while (i < raw.size()) {
        qsizetype taken = 0;
        for (qsizetype length = 1; length <= 4 && i + length <= raw.size(); ++length) {
            const QByteArray sequence = raw.mid(i, length);
            const QString character = utf8Text(sequence);
            if (!isValidUtf8(sequence) || character.toUcs4().size() != 1)
                continue;
            if (line.mid(at, character.size()) != character)
                return false;
            at += character.size();
            taken = length;
            break;
        }
        if (taken == 0) {
            const auto byte = static_cast<unsigned char>(raw.at(i));
            if (at >= line.size())
                return false;
            const char16_t c = line.at(at).unicode();
            if (byte < 0x80 ? c != byte : (c < 0x80 || c == 0xFFFD))
                return false;
            ++at;
            taken = 1;
        }
        i += taken;
    }
    return at == line.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = bytesOf(data, size);
    const QStringList lines = TextFile::decodeLines(bytes);

    const QList<QByteArray> raw = rawLines(bytes);
    FUZZ_CHECK(lines.size() == raw.size());
    FUZZ_CHECK(TextFile::countLines(bytes) == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(!lines.at(i).contains(QLatin1Char('\r')));
        FUZZ_CHECK(!lines.at(i).contains(QLatin1Char('\n')));
        FUZZ_CHECK(decodedFrom(lines.at(i), raw.at(i)));
    }
    // Splitting decoded text gives the same lines when the whole file is
    // one encoding.
    if (isValidUtf8(bytes) && !bytes.startsWith("\xEF\xBB\xBF"))
        FUZZ_CHECK(TextFile::splitLines(utf8Text(bytes)) == lines);

    QStringList ordered = lines;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    FUZZ_CHECK(sortedForSiteList(lines) == ordered);

    // Written and read back in memory: the same lines, as UTF-8 with CR LF.
    const QByteArray written = TextFile::encodeValues(lines);
    FUZZ_CHECK(TextFile::decodeLines(written) == lines);
    FUZZ_CHECK(isValidUtf8(written));

    // The same through the site-list file on disk.
    const QString path = scratchDir().filePath(SiteListFile::kFileName);
    FUZZ_CHECK(writeFile(path, bytes));
    FUZZ_CHECK(SiteListFile::read(path) == std::optional<QStringList>(lines));
    FUZZ_CHECK(SiteListFile::write(path, lines));
    FUZZ_CHECK(readFile(path) == written);
    FUZZ_CHECK(SiteListFile::read(path) == std::optional<QStringList>(lines));
    return 0;
}
