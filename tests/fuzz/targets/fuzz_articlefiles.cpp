// The article parts: whatever a part's file holds, the text read has only
// the line breaks the part allows, and saving it unchanged writes the same
// lines with CR LF and adds none.

#include "FuzzSupport.h"
#include "models/ArticleFiles.h"

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// Every CR is followed by LF and every LF follows a CR.
bool onlyCrLfBreaks(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool cr = text.at(i) == QLatin1Char('\r');
        const bool lf = text.at(i) == QLatin1Char('\n');
        if (cr && (i + 1 == text.size() || text.at(i + 1) != QLatin1Char('\n')))
            return false;
        if (lf && (i == 0 || text.at(i - 1) != QLatin1Char('\r')))
            return false;
    }
    return true;
}

} // namespace

// The first byte chooses the part; the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const ArticlePart part = kArticleParts[data[0] % kArticleParts.size()];
    const QByteArray bytes = bytesOf(data + 1, size - 1);
    const QString path = scratchDir().filePath(ArticleFiles::fileName(part));
    FUZZ_CHECK(writeFile(path, bytes));

    const std::optional<QString> text = ArticleFiles::read(path, part);
    FUZZ_CHECK(text.has_value());
    if (ArticleFiles::isMultiLine(part))
        FUZZ_CHECK(onlyCrLfBreaks(*text));
    else
        FUZZ_CHECK(!text->contains(QLatin1Char('\r')) && !text->contains(QLatin1Char('\n')));

    // Saved unchanged: the text and one CR LF, and it reads back the same.
    FUZZ_CHECK(ArticleFiles::write(path, *text));
    const QByteArray saved = readFile(path);
    // (A byte-order mark goes first when the text starts with U+FEFF, which
    // would otherwise read as one.)
    const QByteArray bom = text->startsWith(QChar(0xFEFF)) ? "\xEF\xBB\xBF" : "";
    FUZZ_CHECK(saved == bom + text->toUtf8() + "\r\n");
    FUZZ_CHECK(ArticleFiles::read(path, part) == text);

    // A UTF-8 file of a multi-line part keeps its lines: only the line ends
    // become CR LF, and an unterminated last line gets one.
    if (ArticleFiles::isMultiLine(part) && isValidUtf8(bytes) &&
        !bytes.startsWith("\xEF\xBB\xBF")) {
        QByteArray lines = bytes;
        lines.replace("\r\n", "\n");
        lines.replace('\r', '\n');
        if (!lines.endsWith('\n'))
            lines += '\n';
        FUZZ_CHECK(saved == lines.replace("\n", "\r\n"));
    }
    return 0;
}
