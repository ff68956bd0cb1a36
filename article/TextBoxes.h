#pragma once

#include <QList>
#include <QPlainTextEdit>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

namespace quillcast {

// A multi-line text box whose text keeps each line break as CR LF, as the
// article files and the web pages expect it, and every other character
// exactly as the author wrote it.
//
// The box's document takes U+2029 and the frame marks U+FDD0 and U+FDD1 for
// breaks of its own: in the document each of them stands for a character
// the text does not hold (one a program may keep for its own use), and
// comes back as itself.
//
// A long text is made into the box's document on a thread of its own, so
// that the window, and the browser that shares its thread, keep answering
// while it loads: the box is read-only and empty meanwhile, and text() and
// textLength() already answer with the whole text, so that whatever saves
// or sends the text never sees half. The finished document then takes the
// place of the box's own.
class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Texts up to this many characters go into the box at once.
    static constexpr qsizetype kLoadAtOnce = 256 * 1024;

    explicit MultiLineBox(QWidget* parent = nullptr);
    ~MultiLineBox() override;

    QString text() const;
    // text(), for a long document edited since its text was last read,
    // read on a thread of its own while the event loop turns (without the
    // user's input, which waits): reading a document of millions of lines
    // back takes the better part of a second. The text read is kept until
    // the next change, so that text() then answers at once.
    QString textAside() const;
    void setText(const QString& text);
    // Length of text(): a line break counts as two characters.
    int textLength() const;

    // What the thread that makes a long text's document shares with the box.
    struct Load;

    // The characters that stand in the document for U+2029, U+FDD0 and
    // U+FDD1 and, in a document whose lines were joined, for a line
    // separator of the author's; 0 where no character was left free.
    using StandIns = std::array<char16_t, 4>;

    // True while a long text is still being put into the box.
    bool isLoading() const { return m_load != nullptr; }

signals:
    void loadStarted();
    void loadProgress(int percent);
    // The box holds its whole text again.
    void loadFinished();

protected:
    // What the author pastes, drops or types goes in with the document's
    // stand-ins, and what is copied out of the box comes out as written.
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void insertAuthorText(const QString& text);
    void remakeWith(const QString& text);
    void takeDocument(QTextDocument* document, std::shared_ptr<qint64> joinedLines,
                      const StandIns& standIns);
    void settlePendingSize();
    void endLoading();
    void forgetText() { m_text.reset(); }

    // The load under way.
    std::shared_ptr<Load> m_load;
    bool m_readOnlyBeforeLoading = false;
    QTimer m_progressTimer;
    // text() as it was when the last long text went in or when it was last
    // read, until the document changes: saving a text that was not edited
    // since converts nothing.
    mutable std::optional<QString> m_text;
    // The document a long text went into, owned by the box.
    QTextDocument* m_longDocument = nullptr;
    // While the box shows a long text whose short lines were joined into
    // longer paragraphs: how many line separators stand for line breaks.
    std::shared_ptr<qint64> m_joinedLines;
    // The stand-ins of the document the box shows; an empty box's first.
    StandIns m_standIns{0xFDD2, 0xFDD3, 0xFDD4, 0xFDD5};
    // The threads that make long texts' documents: the box waits for them
    // when it goes, so that none outlives the application.
    QList<QPointer<QThread>> m_loadThreads;
};

} // namespace quillcast
