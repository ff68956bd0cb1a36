#include "translations/PseudoText.h"

#include <QRegularExpression>

namespace quillcast {

namespace {

// Each ASCII letter's accented look-alike: wide letters where there is one,
// so the pseudo text is as wide as the texts of long languages.
const char16_t kLower[] = u"àƀçđéƒĝĥîĵķļɱñöþǫŕšţûṽŵẋýž";
const char16_t kUpper[] = u"ÀƁÇĐÉƑĜĤÎĴĶĻṀÑÖÞǪŔŠŢÛṼŴẊÝŽ";

QChar accented(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return QChar(kLower[c.unicode() - u'a']);
    if (c >= u'A' && c <= u'Z')
        return QChar(kUpper[c.unicode() - u'A']);
    return c;
}

// What must reach the program unchanged: placeholders, mnemonics with their
// letter, entities, tags.
const QRegularExpression& keptToken()
{
    static const QRegularExpression re(QStringLiteral(R"(%L?\d+|%n|&&|&#?\w+;|&\S|<[^>]*>)"));
    return re;
}

} // namespace

QString pseudoText(const QString& text)
{
    bool hasLetter = false;
    for (QChar c : text)
        hasLetter = hasLetter || (c.isLetter() && c.unicode() < 128);
    if (!hasLetter)
        return text;

    QString out;
    out.reserve(text.size() * 2);
    qsizetype wordLength = 0;
    QChar lastLetter;
    // Ends a word by stretching it: about 40 % more of its last letter.
    const auto endWord = [&] {
        if (wordLength > 0)
            out += QString((wordLength * 2 + 4) / 5, lastLetter);
        wordLength = 0;
    };

    qsizetype pos = 0;
    auto match = keptToken().globalMatch(text);
    const auto copyPlain = [&](qsizetype end) {
        for (; pos < end; ++pos) {
            const QChar c = text.at(pos);
            if (c.isLetter()) {
                lastLetter = accented(c);
                out += lastLetter;
                ++wordLength;
            } else {
                endWord();
                out += c;
            }
        }
    };

    out += QLatin1Char('[');
    while (match.hasNext()) {
        const QRegularExpressionMatch m = match.next();
        copyPlain(m.capturedStart());
        const QString token = m.captured();
        out += token;
        // A mnemonic's letter belongs to its word.
        if (token.size() == 2 && token.at(0) == u'&' && token.at(1).isLetter()) {
            lastLetter = accented(token.at(1));
            ++wordLength;
        } else {
            endWord();
        }
        pos = m.capturedEnd();
    }
    copyPlain(text.size());
    endWord();
    out += QLatin1Char(']');
    return out;
}

} // namespace quillcast
