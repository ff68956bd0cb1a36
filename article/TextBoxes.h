#pragma once

#include <QPlainTextEdit>
#include <QTimer>

namespace quillcast {

// A multi-line text box whose text keeps each line break as CR LF, as the
// article files and the web pages expect it.
//
// A long text is put into the box a piece at a time from the event loop, so
// that the window stays responsive while the box fills: the box is
// read-only meanwhile, and text() and textLength() already answer with the
// whole text, so that whatever saves or sends the text never sees half.
class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    // Texts up to this many characters go into the box at once.
    static constexpr qsizetype kLoadAtOnce = 256 * 1024;

    explicit MultiLineBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Length of text(): a line break counts as two characters.
    int textLength() const;

    // True while a long text is still being put into the box.
    bool isLoading() const { return m_loadTimer.isActive(); }

signals:
    void loadStarted();
    void loadProgress(int percent);
    // The box holds its whole text again.
    void loadFinished();

private:
    void loadPiece();
    void endLoading();

    // The text being loaded, as it was given, and how much of it is in the
    // box already.
    QString m_loading;
    qsizetype m_loaded = 0;
    int m_loadingLength = 0;
    bool m_readOnlyBeforeLoading = false;
    QTimer m_loadTimer;
};

} // namespace quillcast
