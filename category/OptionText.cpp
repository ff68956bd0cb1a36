#include "category/OptionText.h"

#include "category/Words.h"

#include <algorithm>

namespace quillcast {

namespace {

// What sites put before a sub-category's name to draw their tree: the
// text of "&nbsp;&nbsp;-- Dogs" or "» Dogs" names the same category as
// "Dogs" does on a site that does not indent.
bool isIndentation(QChar c)
{
    if (c.isSpace() || c.category() == QChar::Punctuation_Dash)
        return true;
    switch (c.unicode()) {
    case u'\u00bb': // »
    case u'\u203a': // ›
    case u'>':
    case u'|':
    case u'.':
    case u'\u2026': // …
    case u'_':
    case u'\u00b7': // ·
    case u'\u2022': // •
        return true;
    default:
        // Box drawing: "├─ Dogs", "└ Cats".
        return c.unicode() >= 0x2500 && c.unicode() <= 0x257f;
    }
}

} // namespace

QString comparableOptionText(QStringView text)
{
    qsizetype start = 0;
    while (start < text.size() && isIndentation(text[start]))
        ++start;
    QString comparable = caseFolded(text.mid(start));
    // Spaces around the "and" are collapsed below, so "Arts&Crafts",
    // "Arts & Crafts" and "Arts and Crafts" all meet.
    comparable.replace(QLatin1Char('&'), QLatin1String(" and "));
    return comparable.simplified();
}

bool isPlaceholderOption(const CategoryOption& option)
{
    return isPlaceholderOption(option, foldedWords(option.text));
}

bool isPlaceholderOption(const CategoryOption& option, const QStringList& words)
{
    return option.value.trimmed().isEmpty() ||
           std::all_of(words.cbegin(), words.cend(), isPlaceholderWord);
}

int optionWithText(const QList<CategoryOption>& options, QStringView text)
{
    return OptionTextIndex(options).find(text);
}

OptionTextIndex::OptionTextIndex(const QList<CategoryOption>& options)
{
    m_first.reserve(options.size());
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (isPlaceholderOption(options[i]))
            continue;
        // The first of options that compare equal is the one found.
        const QString text = comparableOptionText(options[i].text);
        if (!m_first.contains(text))
            m_first.insert(text, int(i));
    }
}

int OptionTextIndex::find(QStringView text) const
{
    const QString wanted = comparableOptionText(text);
    if (wanted.isEmpty())
        return -1;
    return m_first.value(wanted, -1);
}

} // namespace quillcast
