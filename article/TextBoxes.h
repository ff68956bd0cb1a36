#pragma once

#include <QPlainTextEdit>

namespace quillcast {

// A multi-line text box whose text keeps each line break as CR LF, as the
// article files and the web pages expect it.
class MultiLineBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit MultiLineBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    // Length of text(): a line break counts as two characters.
    int textLength() const;
};

} // namespace quillcast
