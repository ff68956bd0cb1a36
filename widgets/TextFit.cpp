#include "widgets/TextFit.h"

#include "widgets/CaptionButton.h"
#include "widgets/FittedLabel.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace quillcast {

namespace {

constexpr qreal kSmallest = 0.6;
constexpr qreal kStep = 0.25; // points

// Whether `text` in `face` shows whole in `room`: on one line, or wrapped at
// spaces with no word wider than the room and every line inside it.
bool fits(const QFont& face, const QString& text, const QRect& room, bool wraps)
{
    const QFontMetricsF metrics(face);
    const QString plain = text.simplified();
    if (!wraps)
        return metrics.horizontalAdvance(plain) <= room.width();
    for (const QString& word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > room.width())
            return false;
    }
    const QRectF needed = metrics.boundingRect(
        QRectF(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, plain);
    return needed.height() <= room.height() + 0.5;
}

// A single-line label's room ends where a sibling laid over its right part
// begins (a caption with its number beside it), so the text is not drawn
// under the sibling.
QRect roomBesideSiblings(QLabel* label)
{
    QRect room = label->contentsRect();
    if (label->wordWrap() || !label->parentWidget())
        return room;
    const QRect area = label->geometry();
    for (QWidget* sibling :
         label->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == label || !sibling->isVisibleTo(label->parentWidget()) ||
            !other.intersects(area) || other.left() <= area.left())
            continue;
        room.setRight(qMin(room.right(), label->mapFromParent(other.topLeft()).x() - 1));
    }
    return room;
}

void shrinkUntilFits(QWidget* widget, const QString& text, const QRect& room, bool wraps)
{
    if (text.trimmed().isEmpty() || room.isEmpty())
        return;
    QFont face = widget->font();
    const qreal smallest = face.pointSizeF() * kSmallest;
    if (face.pointSizeF() <= 0)
        return; // a face sized in pixels is left as it is
    while (!fits(face, text, room, wraps) && face.pointSizeF() - kStep >= smallest)
        face.setPointSizeF(face.pointSizeF() - kStep);
    if (face != widget->font())
        widget->setFont(face);
}

} // namespace

void fitTexts(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Caption buttons and fitted labels fit their own text.
        if (qobject_cast<CaptionButton*>(label->parentWidget()) ||
            qobject_cast<FittedLabel*>(label) || !label->pixmap().isNull())
            continue;
        shrinkUntilFits(label, label->text(), roomBesideSiblings(label), label->wordWrap());
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (qobject_cast<CaptionButton*>(button))
            continue;
        // The room inside the button's frame and its text margins.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                           2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        shrinkUntilFits(button, shownCaption(button->text()),
                        button->rect().adjusted(0, 0, -margin, 0), false);
    }
}

} // namespace quillcast
