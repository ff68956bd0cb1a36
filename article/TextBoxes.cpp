#include "article/TextBoxes.h"

#include "platform/WorkAside.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

namespace quillcast {

namespace {

const QChar kLineSeparator(QChar::LineSeparator);

// A long text's short lines are joined into paragraphs of about this many
// characters, each line but a paragraph's last ended by a line separator,
// which the box shows as a line break. Every pass the box makes over the
// document (taking it, a change of width) walks its paragraphs, and a
// hundred megabytes of short lines would otherwise be well over a million
// of them.
constexpr qsizetype kJoinedLength = 1024;

// The thread that makes a long text's document puts it in a piece at a
// time, so that it can tell how far it has come and stop when told to.
constexpr qsizetype kPieceSize = 1024 * 1024;

using StandIns = MultiLineBox::StandIns;

// The characters a text document takes for breaks of its own beyond LF and
// CR, in the order of their stand-ins; a line separator is the last, which
// only a document whose lines were joined takes for one.
constexpr std::array<char16_t, 4> kMarks = {QChar::ParagraphSeparator, 0xFDD0, 0xFDD1,
                                            QChar::LineSeparator};
constexpr std::size_t kJoinedMark = 3;

// The author's line breaks: LF, and CR alone or before LF.
bool isBreak(char16_t u)
{
    return u == u'\n' || u == u'\r';
}

// Chooses a stand-in for each mark among the characters the text does not
// hold: first the non-characters U+FDD2..U+FDEF, which Unicode keeps for a
// program's own use and no text means to hold, then the private use area.
// The document keeps each of them as an ordinary character of one unit.
StandIns standInsFor(const QString& text)
{
    std::vector<bool> held(0x10000 - 0xE000, false);
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000)
            held[c.unicode() - 0xE000] = true;
    }
    StandIns standIns{};
    std::size_t next = 0;
    for (const auto& [first, last] : {std::pair<char16_t, char16_t>{0xFDD2, 0xFDEF},
                                      std::pair<char16_t, char16_t>{0xE000, 0xF8FF}}) {
        for (char32_t c = first; c <= last && next < standIns.size(); ++c) {
            if (!held[c - 0xE000])
                standIns[next++] = char16_t(c);
        }
    }
    return standIns;
}

// The mark `u` stands for in a document with these stand-ins, or 0.
char16_t markOf(char16_t u, const StandIns& standIns, bool linesJoined)
{
    for (std::size_t i = 0; i < standIns.size(); ++i) {
        if (u == standIns[i] && u != 0 && (i != kJoinedMark || linesJoined))
            return kMarks[i];
    }
    return 0;
}

// What stands in the document for the text's character `u`: its stand-in
// when it is a mark the document would break at (a mark left without a
// stand-in breaks as before); otherwise `u` itself.
char16_t inDocument(char16_t u, const StandIns& standIns, bool linesJoined)
{
    for (std::size_t i = 0; i < kMarks.size(); ++i) {
        if (u == kMarks[i] && (i != kJoinedMark || linesJoined))
            return standIns[i] != 0 ? standIns[i] : u'\n';
    }
    return u;
}

// The text as the box's document holds it, in one pass: every line break
// one LF, the way the document splits it into paragraphs, and each mark
// its stand-in.
QString asParagraphs(QStringView text, const StandIns& standIns)
{
    QString plain(text.size(), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(plain.data());
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    for (const char16_t* p = begin; p != end; ++p) {
        if (*p == u'\r') {
            if (p + 1 != end && p[1] == u'\n')
                ++p;
            *to++ = u'\n';
        } else {
            *to++ = inDocument(*p, standIns, false);
        }
    }
    plain.truncate(to - reinterpret_cast<char16_t*>(plain.data()));
    return plain;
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

// The text as the box gives it back, each line break as CR LF, in one pass;
// a text whose breaks are all CR LF already is itself (shared, not copied).
QString boxTextOf(const QString& text)
{
    const char16_t* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
    for (; p != end; ++p) {
        if (!isBreak(*p))
            continue;
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p;
        else
            break;
    }
    if (p == end)
        return text;
    QString out(boxLength(text), Qt::Uninitialized);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    for (p = begin; p != end; ++p) {
        if (!isBreak(*p)) {
            *to++ = *p;
            continue;
        }
        if (*p == u'\r' && p + 1 != end && p[1] == u'\n')
            ++p;
        *to++ = u'\r';
        *to++ = u'\n';
    }
    return out;
}

// The document's raw text as the box gives it back, in one pass: the
// document's own paragraph breaks, and in a document whose lines were
// joined its line separators, as `lineBreak`; each stand-in as the mark it
// stands for; everything else (non-breaking spaces, line separators of the
// author's) as it is.
QString fromDocument(const QString& raw, bool linesJoined, const StandIns& standIns,
                     QStringView lineBreak = u"\r\n")
{
    const qsizetype breaks =
        raw.count(QChar::ParagraphSeparator) + (linesJoined ? raw.count(QChar::LineSeparator) : 0);
    QString out(raw.size() + breaks * (lineBreak.size() - 1), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator || (linesJoined && c == QChar::LineSeparator)) {
            for (const QChar b : lineBreak)
                *to++ = b;
        } else if (const char16_t mark = markOf(c.unicode(), standIns, linesJoined)) {
            *to++ = QChar(mark);
        } else {
            *to++ = c;
        }
    }
    return out;
}

// The document's text as the box gives it back.
QString readDocument(const QTextDocument& document, bool linesJoined, const StandIns& standIns)
{
    return fromDocument(document.toRawText(), linesJoined, standIns);
}

// What the author puts in, as the document is to hold it: each mark as its
// stand-in. Nothing when the text holds a character that stands for a mark
// in this document, which would come back as that mark.
std::optional<QString> authorTextInDocument(const QString& text, const StandIns& standIns,
                                            bool linesJoined)
{
    QString held = text;
    for (QChar& c : held) {
        if (markOf(c.unicode(), standIns, linesJoined))
            return std::nullopt;
        c = QChar(inDocument(c.unicode(), standIns, linesJoined));
    }
    return held;
}

// Joins the lines of `plain` (each line break one LF) into paragraphs of
// about kJoinedLength characters: an LF becomes a line separator until the
// paragraph it ends is that long.
void joinShortLines(QString& plain)
{
    qsizetype paragraphStart = 0;
    QChar* const begin = plain.data();
    const qsizetype size = plain.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (begin[i] != QLatin1Char('\n'))
            continue;
        if (i - paragraphStart < kJoinedLength)
            begin[i] = kLineSeparator;
        else
            paragraphStart = i + 1;
    }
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

// Where the piece that starts at `from` ends: at the last paragraph end
// within kPieceSize characters, or, for a paragraph longer than that, at
// its own end.
qsizetype pieceEnd(const QString& text, qsizetype from)
{
    const qsizetype limit = qMin(from + kPieceSize, text.size());
    if (limit == text.size())
        return limit;
    for (qsizetype i = limit - 1; i >= from; --i) {
        if (isBreak(text.at(i).unicode()))
            return paragraphEnd(text, i);
    }
    qsizetype next = limit;
    while (next < text.size() && !isBreak(text.at(next).unicode()))
        ++next;
    return paragraphEnd(text, next < text.size() ? next : -1);
}

// How many line separators a paragraph of a joined document holds. The
// document owns it and deletes it with its paragraph, which takes the
// paragraph's separators off the document's total: a change that merges
// paragraphs leaves no count behind.
class JoinedLineCount : public QTextBlockUserData
{
public:
    JoinedLineCount(std::shared_ptr<qint64> total, qint64 count)
        : m_total(std::move(total)), m_count(count)
    {
        *m_total += m_count;
    }
    ~JoinedLineCount() override { *m_total -= m_count; }
    void setCount(qint64 count)
    {
        *m_total += count - m_count;
        m_count = count;
    }

private:
    std::shared_ptr<qint64> m_total;
    qint64 m_count;
};

// Counts the line separators of `block` again, into the document's total.
void countJoinedLines(QTextBlock block, const std::shared_ptr<qint64>& total)
{
    const qint64 count = block.text().count(kLineSeparator);
    if (auto* counted = static_cast<JoinedLineCount*>(block.userData()))
        counted->setCount(count);
    else
        block.setUserData(new JoinedLineCount(total, count));
}

// A finished document on its way to the box; deleted in the main thread's
// event loop if the box no longer wants it.
struct HandedDocument
{
    explicit HandedDocument(QTextDocument* d) : document(d) {}
    ~HandedDocument()
    {
        if (document)
            document->deleteLater();
    }
    QTextDocument* document;
    // The document's line separators, when its lines were joined.
    std::shared_ptr<qint64> joinedLines;
    StandIns standIns{};
};

} // namespace

struct MultiLineBox::Load
{
    QString text;    // as it was given
    QString boxText; // as text() gives it, once ready is set
    std::atomic<bool> ready{false};
    std::atomic<qint64> length{-1};
    std::atomic<int> percent{0};
    std::atomic<bool> cancelled{false};
};

namespace {

// Runs on the load's own thread: a document for the box, made of the text,
// then handed to the main thread. Nothing the box owns is touched here.
// A text with no line separators of its own has its short lines joined;
// `joinedLines` then counts the separators that stand for line breaks.
// `standIns` are those the document holds for the text's marks.
std::unique_ptr<QTextDocument> makeDocument(MultiLineBox::Load& load, const QFont& font,
                                            QTextOption::WrapMode wrapMode,
                                            std::shared_ptr<qint64>& joinedLines,
                                            StandIns& standIns)
{
    auto document = std::make_unique<QTextDocument>();
    // Neither the pieces nor the whole are steps the author could undo, and
    // an undo record of the whole text would double what it costs.
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(wrapMode);
    document->setDefaultTextOption(option);
    const QString& text = load.text;
    load.length = boxLength(text);
    load.boxText = boxTextOf(text);
    load.ready = true;
    // Separators of the text's own stay separators when read back, so
    // only a text that has none can use them for its line breaks.
    const bool joinLines = !text.contains(kLineSeparator);
    standIns = standInsFor(text);
    QTextCursor end(document.get());
    for (qsizetype from = 0; from < text.size();) {
        if (load.cancelled)
            return nullptr;
        const qsizetype to = pieceEnd(text, from);
        QString piece = asParagraphs(QStringView(text).sliced(from, to - from), standIns);
        if (joinLines)
            joinShortLines(piece);
        end.insertText(piece);
        from = to;
        load.percent = int(from * 100 / text.size());
    }
    // The layout the box uses: its first pass over the paragraphs is made
    // here rather than on the main thread.
    document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    // Each paragraph's layout object is made here too; the box's first
    // layout pass then only clears them.
    auto separators = joinLines ? std::make_shared<qint64>(0) : nullptr;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        if (load.cancelled)
            return nullptr;
        block.layout();
        if (separators)
            countJoinedLines(block, separators);
    }
    joinedLines = std::move(separators);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    return document;
}

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    m_progressTimer.setInterval(100);
    connect(&m_progressTimer, &QTimer::timeout, this, [this] {
        if (m_load)
            emit loadProgress(m_load->percent);
    });
    connect(this, &QPlainTextEdit::textChanged, this, &MultiLineBox::forgetText);
}

MultiLineBox::~MultiLineBox()
{
    if (m_load)
        m_load->cancelled = true;
    // A thread told to stop ends within a piece.
    for (const QPointer<QThread>& thread : std::as_const(m_loadThreads)) {
        if (thread)
            thread->wait();
    }
}

QString MultiLineBox::text() const
{
    if (isLoading())
        return m_load->ready ? m_load->boxText : boxTextOf(m_load->text);
    if (m_text)
        return *m_text;
    m_text = readDocument(*document(), m_joinedLines != nullptr, m_standIns);
    return *m_text;
}

QString MultiLineBox::textAside() const
{
    if (isLoading() || m_text || document()->characterCount() <= kLoadAtOnce)
        return text();
    // While the thread reads the document, nothing on this thread changes
    // it: the user's input waits, a long text going in is not under way,
    // and the box does not paint.
    const QTextDocument* const source = document();
    QString read;
    viewport()->setUpdatesEnabled(false);
    runAside([&read, source, joined = m_joinedLines != nullptr, standIns = m_standIns] {
        read = readDocument(*source, joined, standIns);
    });
    viewport()->setUpdatesEnabled(true);
    m_text = read;
    return read;
}

void MultiLineBox::setText(const QString& text)
{
    const bool wasLoading = isLoading();
    if (wasLoading)
        endLoading();
    // Whatever the box shows next, its own line separators are kept.
    m_joinedLines.reset();
    if (text.size() <= kLoadAtOnce) {
        m_standIns = standInsFor(text);
        setPlainText(asParagraphs(text, m_standIns));
        if (wasLoading)
            emit loadFinished();
        return;
    }
    // The text is kept as given (shared, not copied); the load's thread
    // makes it into paragraphs a piece at a time.
    auto load = std::make_shared<Load>();
    load->text = text;
    m_load = load;
    m_readOnlyBeforeLoading = isReadOnly();
    setReadOnly(true);
    clear();
    m_progressTimer.start();
    emit loadStarted();

    QThread* thread = QThread::create([load, box = QPointer<MultiLineBox>(this), font = font(),
                                       wrapMode = wordWrapMode()]() mutable {
        std::shared_ptr<qint64> joinedLines;
        StandIns standIns{};
        std::unique_ptr<QTextDocument> document =
            makeDocument(*load, font, wrapMode, joinedLines, standIns);
        if (!document)
            return;
        document->moveToThread(QCoreApplication::instance()->thread());
        auto handed = std::make_shared<HandedDocument>(document.release());
        handed->joinedLines = std::move(joinedLines);
        handed->standIns = standIns;
        // Posted to the application object, which outlives any box; the box
        // takes the document only if this is still its load.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [box = std::move(box), load, handed] {
                if (box && box->m_load == load)
                    box->takeDocument(std::exchange(handed->document, nullptr),
                                      std::move(handed->joinedLines), handed->standIns);
            },
            Qt::QueuedConnection);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_loadThreads.removeAll(nullptr);
    m_loadThreads.append(thread);
    thread->start(QThread::LowPriority);
}

void MultiLineBox::takeDocument(QTextDocument* document, std::shared_ptr<qint64> joinedLines,
                                const StandIns& standIns)
{
    const QString text = m_load->boxText;
    QTextDocument* previous = m_longDocument;
    m_longDocument = document;
    document->setParent(this);
    m_joinedLines = std::move(joinedLines);
    m_standIns = standIns;
    if (m_joinedLines) {
        // The paragraphs an edit touched count their separators again; one
        // it removed took its count with it.
        connect(document, &QTextDocument::contentsChange, this,
                [this, document](int position, int, int added) {
                    if (!m_joinedLines || this->document() != document)
                        return;
                    QTextBlock last = document->findBlock(position + added);
                    if (!last.isValid())
                        last = document->lastBlock();
                    for (QTextBlock block = document->findBlock(position); block.isValid();
                         block = block.next()) {
                        countJoinedLines(block, m_joinedLines);
                        if (block == last)
                            break;
                    }
                });
    }
    settlePendingSize();
    setDocument(document);
    if (previous)
        previous->deleteLater();
    endLoading();
    // After textChanged, which forgets what text() was.
    m_text = text;
    emit loadFinished();
}

void MultiLineBox::settlePendingSize()
{
    // A box in a window not shown yet has its size but has not been told it:
    // the document would be laid out now at the viewport's default width and
    // again, one pass over every paragraph, when the window first shows.
    // Telling the box and then its viewport (sized by the box's resize) now
    // lets one pass at the real width do. The style's polish comes first:
    // it may change the frame, and with it the viewport's width.
    ensurePolished();
    for (QWidget* widget : {static_cast<QWidget*>(this), viewport()}) {
        if (!widget->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        QResizeEvent resized(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resized);
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
    }
}

int MultiLineBox::textLength() const
{
    if (isLoading()) {
        qint64 length = m_load->length;
        if (length < 0) {
            length = boxLength(m_load->text);
            m_load->length = length;
        }
        // Counts past what an int holds show as the largest int.
        return int(qMin<qint64>(length, std::numeric_limits<int>::max()));
    }
    // Every paragraph but the last ends in a break of two characters, and
    // so does each line of a joined paragraph but its last; the document
    // counts one character more than its text.
    const qint64 length = qint64(document()->characterCount()) - 1 +
                          qint64(document()->blockCount()) - 1 +
                          (m_joinedLines ? *m_joinedLines : 0);
    return int(qMin<qint64>(length, std::numeric_limits<int>::max()));
}

void MultiLineBox::endLoading()
{
    if (!m_load)
        return;
    m_load->cancelled = true;
    m_load.reset();
    m_progressTimer.stop();
    setReadOnly(m_readOnlyBeforeLoading);
    // The box shows its text: textChanged for whoever counts it.
    emit textChanged();
}

void MultiLineBox::insertFromMimeData(const QMimeData* source)
{
    const QString text = source ? source->text() : QString();
    if (text.isNull() || isReadOnly()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    insertAuthorText(text);
}

void MultiLineBox::insertAuthorText(const QString& text)
{
    const std::optional<QString> held =
        authorTextInDocument(text, m_standIns, m_joinedLines != nullptr);
    if (!held) {
        remakeWith(text);
        return;
    }
    QMimeData data;
    data.setText(*held);
    QPlainTextEdit::insertFromMimeData(&data);
}

void MultiLineBox::remakeWith(const QString& text)
{
    // The text put in holds a character that stands for a mark in this
    // document: the whole text goes in again, with stand-ins it does not
    // hold. That costs the undo history, for characters no text means to
    // hold.
    const QTextCursor cursor = textCursor();
    const QString raw = document()->toRawText();
    const bool joined = m_joinedLines != nullptr;
    const QString before =
        fromDocument(raw.left(cursor.selectionStart()), joined, m_standIns) + text;
    const QString after = fromDocument(raw.mid(cursor.selectionEnd()), joined, m_standIns);
    setText(before + after);
    if (isLoading())
        return;
    QTextCursor at(document());
    at.setPosition(int(qMin<qsizetype>(asParagraphs(before, m_standIns).size(),
                                       document()->characterCount() - 1)));
    setTextCursor(at);
    ensureCursorVisible();
}

QMimeData* MultiLineBox::createMimeDataFromSelection() const
{
    const QString selected = textCursor().selectedText();
    const bool joined = m_joinedLines != nullptr;
    const bool holdsStandIn = std::any_of(selected.cbegin(), selected.cend(), [&](QChar c) {
        return markOf(c.unicode(), m_standIns, joined) != 0;
    });
    if (!holdsStandIn)
        return QPlainTextEdit::createMimeDataFromSelection();
    // As a plain text box copies its text, but each stand-in as the
    // character it stands for.
    QString copied = selected;
    for (QChar& c : copied) {
        if (const char16_t mark = markOf(c.unicode(), m_standIns, joined))
            c = QChar(mark);
        else if (c == QChar::ParagraphSeparator || c == kLineSeparator)
            c = QLatin1Char('\n');
        else if (c == QChar::Nbsp)
            c = QLatin1Char(' ');
    }
    auto* data = new QMimeData;
    data->setText(copied);
    return data;
}

void MultiLineBox::keyPressEvent(QKeyEvent* event)
{
    // A key whose text the box would insert (a printable first character,
    // no shortcut) and that holds a mark or a stand-in goes in as pasted
    // text does; every other key as the box takes it.
    const QString typed = event->text();
    const bool inserted =
        !typed.isEmpty() && (typed.at(0).isPrint() || typed.at(0) == u'\t') &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !isReadOnly();
    if (!inserted || authorTextInDocument(typed, m_standIns, m_joinedLines != nullptr) == typed) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    insertAuthorText(typed);
    event->accept();
}

void MultiLineBox::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const std::optional<QString> held =
        authorTextInDocument(commit, m_standIns, m_joinedLines != nullptr);
    if (commit.isEmpty() || isReadOnly() || held == commit) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent mapped(event->preeditString(), event->attributes());
    mapped.setCommitString(held.value_or(QString()), event->replacementStart(),
                           event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&mapped);
    if (!held)
        remakeWith(commit);
    event->setAccepted(mapped.isAccepted());
}

} // namespace quillcast
