#include "widgets/TextFit.h"

#include "widgets/CaptionButton.h"
#include "widgets/FittedLabel.h"
#include "widgets/ReadableFace.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <cmath>

namespace quillcast {

namespace {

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

// Makes the face smaller until the text fits, down to a readable size;
// whether it fits then.
bool shrinkUntilFits(QWidget* widget, const QString& text, const QRect& room, bool wraps)
{
    if (text.trimmed().isEmpty() || room.isEmpty())
        return true;
    QFont face = widget->font();
    if (face.pointSizeF() <= 0)
        return true; // a face sized in pixels is left as it is
    const qreal smallest = smallestReadable(face.pointSizeF());
    while (!fits(face, text, room, wraps) && face.pointSizeF() - kStep >= smallest)
        face.setPointSizeF(face.pointSizeF() - kStep);
    if (face != widget->font())
        widget->setFont(face);
    return fits(face, text, room, wraps);
}

// Where a sibling's content ends on the right: a single-line label that
// leans left takes only its text's width of its place.
int contentRight(QWidget* sibling)
{
    const QRect other = sibling->geometry();
    auto* label = qobject_cast<QLabel*>(sibling);
    if (!label || label->wordWrap() || !(label->alignment() & Qt::AlignLeft) ||
        !label->pixmap().isNull())
        return other.right();
    const int text = int(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 2;
    return qMin(other.right(), other.left() + label->contentsMargins().left() + text);
}

// Where a sibling's content starts on the left: a single-line label that
// leans right takes only its text's width of its place.
int contentLeft(QWidget* sibling)
{
    const QRect other = sibling->geometry();
    auto* label = qobject_cast<QLabel*>(sibling);
    if (!label || label->wordWrap() || !(label->alignment() & Qt::AlignRight) ||
        !label->pixmap().isNull())
        return other.left();
    const int text = int(QFontMetricsF(label->font()).horizontalAdvance(label->text())) + 2;
    return qMax(other.left(), other.right() - label->contentsMargins().right() - text);
}

// A separator line gives way to a control that needs its room.
bool isSeparator(QWidget* widget)
{
    auto* frame = qobject_cast<QFrame*>(widget);
    return frame && !qobject_cast<QLabel*>(widget) &&
           (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// Rows of a design may overlap by a pixel or two; that is no neighbour.
bool sharesRow(const QRect& a, const QRect& b)
{
    return qMin(a.bottom(), b.bottom()) - qMax(a.top(), b.top()) >= 2;
}

// A one-line box beside a caption may give up this share of its width.
constexpr qreal kBoxGives = 0.25;

bool isBox(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget);
}

// How far a control may grow to one side without running into another
// control or out of its window; a box beside it gives a part of its width.
QRect roomToGrow(QWidget* control, bool towardsLeft)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    int left = towardsLeft ? 0 : area.left();
    int right = towardsLeft ? area.right() : parent->width() - 1;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == control || !sibling->isVisibleTo(parent) || !sharesRow(other, area) ||
            sibling->isWindow() || isSeparator(sibling))
            continue;
        const int gives = isBox(sibling) ? int(other.width() * kBoxGives) : 0;
        if (towardsLeft && other.left() < area.left())
            left = qMax(left, contentRight(sibling) + 1 - gives);
        else if (!towardsLeft && other.left() > area.left())
            right = qMin(right, contentLeft(sibling) - 1 + gives);
    }
    return QRect(QPoint(left, area.top()), QPoint(right, area.bottom()));
}

// Boxes the grown control now lies over give way: they start, or end, at
// its edge.
void moveBoxesAside(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QRect box = sibling->geometry();
        if (!isBox(sibling) || !box.intersects(area) || !sharesRow(box, area))
            continue;
        if (box.left() >= area.left())
            box.setLeft(area.right() + 1);
        else
            box.setRight(area.left() - 1);
        sibling->setGeometry(box);
    }
}

bool isWrappingLabel(QWidget* widget)
{
    auto* label = qobject_cast<QLabel*>(widget);
    return label && label->wordWrap();
}

// How far a wrapping label may grow downwards; a wrapping label below it
// with free room under it moves down (see pushDown()), when `pushing`.
int roomBelow(QWidget* control, bool pushing = true)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    int bottom = parent->height() - 1;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == control || !sibling->isVisibleTo(parent) || sibling->isWindow() ||
            other.top() <= area.top() + 2 || other.right() < area.left() ||
            other.left() > area.right())
            continue;
        const int spare =
            pushing && isWrappingLabel(sibling) ? roomBelow(sibling, false) - other.bottom() : 0;
        bottom = qMin(bottom, other.top() - 1 + spare);
    }
    return bottom;
}

// How far a wrapping label may grow upwards.
int roomAbove(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    int top = 0;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == control || !sibling->isVisibleTo(parent) || sibling->isWindow() ||
            other.bottom() >= area.bottom() - 2 || other.right() < area.left() ||
            other.left() > area.right())
            continue;
        top = qMax(top, other.bottom() + 1);
    }
    return qMin(top, area.top());
}

// The place of a text `height` high in `room`: where it is, or moved up
// as far as the room's bottom asks.
QRect placeInRoom(const QRect& at, int height, const QRect& room)
{
    QRect place(at.left(), at.top(), at.width(), qMax(at.height(), height));
    if (place.bottom() > room.bottom())
        place.moveBottom(room.bottom());
    if (place.top() < room.top())
        place.moveTop(room.top());
    return place;
}

// Wrapping labels below the grown one move down out of its way.
void pushDown(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect other = sibling->geometry();
        if (sibling == control || !isWrappingLabel(sibling) || !other.intersects(area) ||
            other.top() <= area.top() + 2)
            continue;
        sibling->move(other.left(), area.bottom() + 1);
    }
}

// Separators the grown control now lies over are cut back to its edge.
void cutSeparatorsUnder(QWidget* control)
{
    QWidget* parent = control->parentWidget();
    const QRect area = control->geometry();
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QRect line = sibling->geometry();
        if (!isSeparator(sibling) || !line.intersects(area))
            continue;
        if (line.left() < area.left())
            line.setRight(area.left() - 2);
        else
            line.setLeft(area.right() + 2);
        sibling->setGeometry(line);
    }
}

// A label whose text does not fit even at the smallest readable face gets
// room: it wraps where its height holds the lines, else it grows into the
// free room beside it. Only a text that fits nowhere is cut, whole in its
// tooltip and for screen readers.
void makeRoom(QLabel* label)
{
    const QString text = label->text();
    const QFont face = label->font();
    const QMargins frame = label->contentsMargins();
    const auto inside = [&frame](const QRect& area) {
        return area.marginsRemoved(frame).translated(-area.topLeft());
    };
    // Onto more lines, in its own place or down into the free room below.
    if (text.contains(QLatin1Char(' '))) {
        QRect deeper = label->geometry();
        deeper.setBottom(qMax(deeper.bottom(), roomBelow(label)));
        deeper.setTop(roomAbove(label));
        if (fits(face, text, inside(deeper), true)) {
            const QRectF lines = QFontMetricsF(face).boundingRect(
                QRectF(0, 0, label->contentsRect().width(), 100000),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text.simplified());
            const QRect geometry = placeInRoom(
                label->geometry(),
                int(std::ceil(lines.height())) + frame.top() + frame.bottom() + 1, deeper);
            label->setWordWrap(true);
            label->setGeometry(geometry);
            pushDown(label);
            return;
        }
    }
    // Wider, on the side away from its alignment first.
    const int needed = int(std::ceil(QFontMetricsF(face).horizontalAdvance(text.simplified()))) +
                       2 + frame.left() + frame.right();
    const bool leansRight = label->alignment() & Qt::AlignRight;
    for (const bool towardsLeft : {leansRight, !leansRight}) {
        const QRect grown = roomToGrow(label, towardsLeft);
        QRect geometry = label->geometry();
        if (label->wordWrap()) {
            // A wrapping text takes the whole width it may have, on both
            // sides, and the room below.
            QRect wide = grown | roomToGrow(label, !towardsLeft);
            wide.setBottom(qMax(wide.bottom(), roomBelow(label)));
            if (!fits(face, text, inside(wide), true))
                continue;
            const QRectF lines = QFontMetricsF(face).boundingRect(
                QRectF(0, 0, inside(wide).width(), 100000),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text.simplified());
            geometry = wide;
            geometry.setHeight(qMax(label->height(), int(std::ceil(lines.height())) + frame.top() +
                                                         frame.bottom() + 1));
        } else {
            if (grown.width() < needed)
                continue;
            if (towardsLeft)
                geometry.setLeft(geometry.right() - needed);
            else
                geometry.setRight(geometry.left() + needed);
        }
        label->setGeometry(geometry);
        moveBoxesAside(label);
        pushDown(label);
        return;
    }
    label->setToolTip(text);
    if (label->accessibleName().isEmpty())
        label->setAccessibleName(text);
    label->setText(
        QFontMetrics(face).elidedText(text, Qt::ElideRight, label->contentsRect().width()));
}

// A button whose caption does not fit at the smallest readable face grows
// into the free room beside it, on the side that has it.
void makeRoom(QPushButton* button, int margin)
{
    const QString caption = shownCaption(button->text());
    const int needed =
        int(QFontMetricsF(button->font()).horizontalAdvance(caption.simplified())) + margin + 2;
    const int more = needed - button->width();
    if (more <= 0)
        return;
    QRect geometry = button->geometry();
    const QRect left = roomToGrow(button, true);
    const QRect right = roomToGrow(button, false);
    if (geometry.left() - left.left() >= more)
        geometry.setLeft(geometry.left() - more);
    else if (right.right() - geometry.right() >= more)
        geometry.setRight(geometry.right() + more);
    else
        button->setToolTip(caption);
    button->setGeometry(geometry);
    cutSeparatorsUnder(button);
}

// Whether a fitted label's text shows whole, as it fitted itself.
bool showsWhole(QLabel* label)
{
    return label->wordWrap() ||
           QFontMetricsF(label->font()).horizontalAdvance(label->text().simplified()) <=
               roomBesideSiblings(label).width();
}

} // namespace

void fitTexts(QWidget* window)
{
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // Caption buttons fit their own text; fitted labels shrink their own
        // face, and get room here when that is not enough.
        if (qobject_cast<CaptionButton*>(label->parentWidget()) || !label->pixmap().isNull() ||
            label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text()))
            continue;
        const bool whole = qobject_cast<FittedLabel*>(label)
                               ? showsWhole(label)
                               : shrinkUntilFits(label, label->text(), roomBesideSiblings(label),
                                                 label->wordWrap());
        if (!whole)
            makeRoom(label);
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (qobject_cast<CaptionButton*>(button))
            continue;
        // The room inside the button's frame and its text margins.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                           2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        if (!shrinkUntilFits(button, shownCaption(button->text()),
                             button->rect().adjusted(0, 0, -margin, 0), false))
            makeRoom(button, margin);
    }
}

} // namespace quillcast
