#include "article/TextBoxes.h"

#include <QElapsedTimer>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>

namespace quillcast {

namespace {

const QChar kParagraph(QChar::ParagraphSeparator);

// Pieces are small; a tick of the event loop puts in pieces until its time
// is up, so that the window answers between two ticks.
constexpr qsizetype kPieceSize = 16 * 1024;
constexpr qint64 kTickBudgetMs = 15;

// The characters the box's document reads as the end of a paragraph: LF,
// CR (alone or before LF), and its own paragraph and frame marks.
bool isBreak(char16_t u)
{
    return u == u'\n' || u == u'\r' || u == QChar::ParagraphSeparator || u == 0xFDD0 || u == 0xFDD1;
}

// The text with every line break as one LF, the way the box's document
// splits it into paragraphs.
QString asParagraphs(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : plain) {
        if (isBreak(c.unicode()))
            c = QLatin1Char('\n');
    }
    return plain;
}

// The text with each `lineBreak` as CR LF, in one pass: replacing one
// character by two in place moves the rest of the text each time.
QString withCrLf(const QString& text, QChar lineBreak)
{
    const qsizetype breaks = text.count(lineBreak);
    if (breaks == 0)
        return text;
    QString out(text.size() + breaks, Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : text) {
        if (c == lineBreak) {
            *to++ = QLatin1Char('\r');
            *to++ = QLatin1Char('\n');
        } else {
            *to++ = c;
        }
    }
    return out;
}

// The length of the text as the box gives it back: each line break as CR LF.
qsizetype boxLength(const QString& text)
{
    qsizetype length = text.size();
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin; p != end; ++p) {
        if (!isBreak(*p))
            continue;
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p; // already two characters
        else
            ++length;
    }
    return length;
}

// Where the paragraph whose line break is at `breakAt` ends: just after the
// break (both characters of a CR LF); with no break (-1), at the end.
qsizetype paragraphEnd(const QString& text, qsizetype breakAt)
{
    if (breakAt < 0)
        return text.size();
    if (text.at(breakAt) == QLatin1Char('\r') && breakAt + 1 < text.size() &&
        text.at(breakAt + 1) == QLatin1Char('\n'))
        return breakAt + 2;
    return breakAt + 1;
}

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    m_loadTimer.setInterval(0);
    connect(&m_loadTimer, &QTimer::timeout, this, &MultiLineBox::loadPiece);
}

QString MultiLineBox::text() const
{
    if (isLoading())
        return withCrLf(asParagraphs(m_loading), QLatin1Char('\n'));
    // The raw text keeps non-breaking spaces and line separators as they are;
    // only the document's own paragraph breaks become CR LF.
    return withCrLf(document()->toRawText(), kParagraph);
}

void MultiLineBox::setText(const QString& text)
{
    const bool wasLoading = isLoading();
    if (wasLoading)
        endLoading();
    if (text.size() <= kLoadAtOnce) {
        setPlainText(asParagraphs(text));
        if (wasLoading)
            emit loadFinished();
        return;
    }
    // The text is kept as given (shared, not copied) and each piece is made
    // into paragraphs as it goes in: the window waits for nothing that
    // grows with the text but one pass to count it.
    m_loading = text;
    m_loaded = 0;
    // Counts past what an int holds show as the largest int.
    m_loadingLength = int(qMin<qsizetype>(boxLength(text), std::numeric_limits<int>::max()));
    m_readOnlyBeforeLoading = isReadOnly();
    setReadOnly(true);
    // The counter reads textLength() as the box empties; neither the
    // emptying nor the pieces are steps the author could undo, and an undo
    // record of the whole text would double what it costs.
    m_loadTimer.start();
    clear();
    document()->setUndoRedoEnabled(false);
    emit loadStarted();
}

int MultiLineBox::textLength() const
{
    if (isLoading())
        return m_loadingLength;
    const QString raw = document()->toRawText();
    return int(raw.size() + raw.count(kParagraph));
}

void MultiLineBox::loadPiece()
{
    QElapsedTimer tick;
    tick.start();
    QTextCursor end(document());
    end.movePosition(QTextCursor::End);
    const auto breakBetween = [this](qsizetype from, qsizetype to) {
        for (qsizetype i = to - 1; i >= from; --i) {
            if (isBreak(m_loading.at(i).unicode()))
                return i;
        }
        return qsizetype(-1);
    };
    do {
        // A piece ends with a paragraph: text added to a paragraph already
        // in the box would have the box lay that whole paragraph out again.
        // A paragraph longer than a piece goes in whole.
        const qsizetype limit = qMin(m_loaded + kPieceSize, m_loading.size());
        qsizetype stop = paragraphEnd(m_loading, breakBetween(m_loaded, limit));
        if (stop == m_loading.size() && limit < m_loading.size()) {
            qsizetype next = limit;
            while (next < m_loading.size() && !isBreak(m_loading.at(next).unicode()))
                ++next;
            stop = paragraphEnd(m_loading, next < m_loading.size() ? next : -1);
        }
        end.insertText(asParagraphs(m_loading.mid(m_loaded, stop - m_loaded)));
        m_loaded = stop;
    } while (m_loaded < m_loading.size() && tick.elapsed() < kTickBudgetMs);

    if (m_loaded < m_loading.size()) {
        emit loadProgress(int(m_loaded * 100 / m_loading.size()));
        return;
    }
    endLoading();
    emit loadFinished();
}

void MultiLineBox::endLoading()
{
    m_loadTimer.stop();
    m_loading.clear();
    m_loaded = 0;
    document()->setUndoRedoEnabled(true);
    setReadOnly(m_readOnlyBeforeLoading);
}

} // namespace quillcast
