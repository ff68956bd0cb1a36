#include "article/TextBoxes.h"

#include <QTextDocument>

namespace quillcast {

namespace {

const QChar kParagraph(QChar::ParagraphSeparator);

} // namespace

MultiLineBox::MultiLineBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
}

QString MultiLineBox::text() const
{
    // The raw text keeps non-breaking spaces and line separators as they are;
    // only the document's own paragraph breaks become CR LF.
    QString raw = document()->toRawText();
    return raw.replace(kParagraph, QStringLiteral("\r\n"));
}

void MultiLineBox::setText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    setPlainText(plain);
}

int MultiLineBox::textLength() const
{
    const QString raw = document()->toRawText();
    return int(raw.size() + raw.count(kParagraph));
}

} // namespace quillcast
