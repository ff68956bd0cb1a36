#include "category/Words.h"

#include <QSet>

#include <utility>

namespace quillcast {

namespace {

bool isWordCharacter(char32_t c)
{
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
    const QString folded = caseFolded(text);
    QStringList words;
    QString word;
    bool afterApostrophe = false;
    for (qsizetype i = 0; i < folded.size();) {
        qsizetype units = 1;
        const char32_t c = characterAt(folded, i, &units);
        if (isWordCharacter(c)) {
            if (afterApostrophe)
                word += QLatin1Char('\'');
            afterApostrophe = false;
            word += QStringView(folded).mid(i, units);
        } else if (isApostrophe(c) && !word.isEmpty() && !afterApostrophe) {
            afterApostrophe = true;
        } else {
            afterApostrophe = false;
            if (!word.isEmpty())
                words.append(std::exchange(word, QString()));
        }
        i += units;
    }
    if (!word.isEmpty())
        words.append(word);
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
