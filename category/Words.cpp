#include "category/Words.h"

#include <QSet>

namespace quillcast {

namespace {

bool isWordCharacter(char32_t c)
{
    if (c < 0x80) // most text is ASCII: no table look-up for it
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

bool isApostrophe(char32_t c)
{
    return c == U'\'' || c == U'\u2019';
}

// The character at i and how many UTF-16 units it takes, so that letters
// beyond the Basic Multilingual Plane count as letters too.
char32_t characterAt(QStringView text, qsizetype i, qsizetype* units)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        *units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    *units = 1;
    return c.unicode();
}

} // namespace

QString caseFolded(QStringView text)
{
    return text.toString().toUpper().toCaseFolded();
}

QStringList foldedWords(QStringView text)
{
    // Folded as a whole first: folding can change a word's length.
    return wordsOfFolded(caseFolded(text));
}

QStringList wordsOfFolded(QStringView folded)
{
    QStringList words;
    const qsizetype size = folded.size();
    qsizetype start = -1; // where the word being read starts; -1 between words
    for (qsizetype i = 0; i < size;) {
        qsizetype units = 1;
        const char32_t c = characterAt(folded, i, &units);
        if (isWordCharacter(c)) {
            if (start < 0)
                start = i;
            i += units;
            continue;
        }
        if (start >= 0 && isApostrophe(c) && i + 1 < size) {
            qsizetype nextUnits = 1;
            if (isWordCharacter(characterAt(folded, i + 1, &nextUnits))) {
                ++i;
                continue;
            }
        }
        if (start >= 0) {
            words.append(folded.mid(start, i - start).toString());
            start = -1;
        }
        i += units;
    }
    if (start >= 0)
        words.append(folded.mid(start).toString());
    // One apostrophe, the one the stemmer knows.
    for (QString& word : words)
        word.replace(QChar(0x2019), QLatin1Char('\''));
    return words;
}

bool isPlaceholderWord(const QString& foldedWord)
{
    // Prompts ("Please select one", "Choose a category..."), the words
    // that fill them out, and the catch-alls a list ends with ("Other",
    // "General", "Misc", "None", "N/A").
    static const QSet<QString> words = {
        QStringLiteral("select"),
        QStringLiteral("choose"),
        QStringLiteral("pick"),
        QStringLiteral("please"),
        QStringLiteral("a"),
        QStringLiteral("an"),
        QStringLiteral("the"),
        QStringLiteral("one"),
        QStringLiteral("your"),
        QStringLiteral("here"),
        QStringLiteral("below"),
        QStringLiteral("from"),
        QStringLiteral("list"),
        QStringLiteral("main"),
        QStringLiteral("category"),
        QStringLiteral("categories"),
        QStringLiteral("subcategory"),
        QStringLiteral("subcategories"),
        QStringLiteral("sub"),
        QStringLiteral("topic"),
        QStringLiteral("topics"),
        QStringLiteral("section"),
        QStringLiteral("article"),
        QStringLiteral("articles"),
        QStringLiteral("other"),
        QStringLiteral("others"),
        QStringLiteral("general"),
        QStringLiteral("none"),
        QStringLiteral("no"),
        QStringLiteral("misc"),
        QStringLiteral("miscellaneous"),
        QStringLiteral("uncategorized"),
        QStringLiteral("uncategorised"),
        QStringLiteral("all"),
        QStringLiteral("any"),
        QStringLiteral("n"),
    };
    return words.contains(foldedWord);
}

} // namespace quillcast
