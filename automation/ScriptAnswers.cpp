#include "automation/ScriptAnswers.h"

#include <QRegularExpression>

namespace quillcast {

namespace {

// The script's refusals of an article, as it words them: the part of each
// that stays the same across its versions and skins.
const char* const kArticleRefusals[] = {
    "this article has already been submitted to our directory",
};

QString simplifiedLower(const QString& text)
{
    return text.simplified().toCaseFolded();
}

// The sentence of `text` that holds `phrase` (both simplified), from the
// start of that sentence to the end of the line of reasons it stands in.
QString sentenceAround(const QString& text, const QString& lowered, const QString& phrase)
{
    const qsizetype at = lowered.indexOf(phrase);
    qsizetype begin = at;
    // Back to the end of the sentence before, if any, within reason.
    while (begin > 0 && at - begin < 200) {
        const QChar c = text.at(begin - 1);
        if (c == u'.' || c == u'!' || c == u'?' || c == u'\n')
            break;
        --begin;
    }
    qsizetype end = text.indexOf(u'\n', at);
    if (end < 0)
        end = text.size();
    return text.mid(begin, end - begin);
}

} // namespace

QString reasonText(const QString& text)
{
    QString reason = text.simplified();
    if (reason.size() > kMaxReasonLength)
        reason = reason.left(kMaxReasonLength - 1).trimmed() + QChar(0x2026);
    return reason;
}

ArticleVerdict judgeArticleAnswer(const AnswerPage& page)
{
    for (const char* refusal : kArticleRefusals) {
        const QString phrase = QString::fromLatin1(refusal);
        // The list item that says it, when the page gives reasons as a list.
        for (const QString& item : page.listItems) {
            if (simplifiedLower(item).contains(phrase))
                return {true, reasonText(item)};
        }
        // Line breaks stay: they end the sentence's line.
        QString text = page.text;
        text.replace(QChar(0x00a0), u' ');
        QString lowered = text.toCaseFolded();
        // Runs of blanks within a line count as one, as the phrase has them.
        static const QRegularExpression blanks(QStringLiteral("[ \\t\\r]+"));
        text.replace(blanks, QStringLiteral(" "));
        lowered.replace(blanks, QStringLiteral(" "));
        if (lowered.contains(phrase))
            return {true, reasonText(sentenceAround(text, lowered, phrase))};
    }
    if (page.articleForm && !page.listItems.isEmpty())
        return {true, reasonText(page.listItems.join(QStringLiteral("; ")))};
    return {};
}

SignupVerdict judgeSignupAnswer(const AnswerPage& page)
{
    if (!page.signupForm)
        return {};
    return {true, reasonText(page.listItems.join(QStringLiteral("; ")))};
}

PenNameAnswer judgePenNameAnswer(const QString& pageText)
{
    const QString lowered = simplifiedLower(pageText);
    if (lowered.contains(QLatin1String("pen name was already used by another author")))
        return PenNameAnswer::TakenByOthers;
    if (lowered.contains(QLatin1String("pen name was already used by you")))
        return PenNameAnswer::AlreadyYours;
    return PenNameAnswer::Other;
}

} // namespace quillcast
