/*
 * Shrinks a label's font in quarter-point steps until its text fits on one line. Each fit starts
 * from m_baseFont, the font last set from outside, so the text grows back when there is room
 * again.
 */
#include "widgets/FittedLabel.h"

#include "widgets/ReadableFace.h"

#include <QEvent>
#include <QFontMetricsF>

namespace quillcast {

FittedLabel::FittedLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_baseFont(font())
{
    fit();
}

// Hides QLabel::setText(), which is not virtual: a call through a QLabel pointer does not refit.
void FittedLabel::setText(const QString& text)
{
    const bool changed = text != QLabel::text();
    QLabel::setText(text);
    fit();
    if (changed)
        emit textChanged(text);
}

void FittedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void FittedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange && !m_fitting) {
        m_baseFont = font();
        fit();
    }
}

void FittedLabel::fit()
{
    if (wordWrap())
        return; // a wrapping label has its own way to show its text
    // setFont() below sends a FontChange at once; without this mark changeEvent() would take the
    // shrunk face as the new base.
    m_fitting = true;
    const qreal room = contentsRect().width() - 2 * margin() - qMax(0, indent());
    QFont face = m_baseFont;
    const qreal smallest = smallestReadable(m_baseFont.pointSizeF());
    while (face.pointSizeF() - 0.25 >= smallest &&
           QFontMetricsF(face).horizontalAdvance(text()) > room)
        face.setPointSizeF(face.pointSizeF() - 0.25);
    if (face != font())
        setFont(face);
    m_fitting = false;
}

} // namespace quillcast
