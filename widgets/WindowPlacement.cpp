#include "widgets/WindowPlacement.h"

#include <QScreen>
#include <QWidget>

namespace quillcast {

void presentWindow(QWidget* window)
{
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QRect fittedClientGeometry(const QSize& wanted, const QSize& minimum, const QMargins& frame,
                           const QRect& available, const QPoint& current)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    if (wanted.width() <= room.width() && wanted.height() <= room.height())
        return QRect(current, wanted);
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    const QSize outer = size.grownBy(frame);
    // Centred; a window held larger by its minimum keeps its title bar on
    // the screen.
    const QPoint outerTopLeft(
        qMax(available.x(), available.x() + (available.width() - outer.width()) / 2),
        qMax(available.y(), available.y() + (available.height() - outer.height()) / 2));
    return QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size);
}

void fitToScreen(QWidget* window)
{
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    // Before the first show the frame is not known yet; this is a generous
    // guess at a title bar and borders.
    const QMargins frame(4, 30, 4, 4);
    const QRect client = fittedClientGeometry(window->size(), window->minimumSize(), frame,
                                              screen->availableGeometry(), window->pos());
    if (client.size() != window->size()) {
        window->resize(client.size());
        window->move(client.topLeft() - QPoint(frame.left(), frame.top()));
    }
}

QPoint centredPosition(const QSize& outer, const QRect& owner, const QRect& available)
{
    QPoint topLeft(owner.x() + (owner.width() - outer.width()) / 2,
                   owner.y() + (owner.height() - outer.height()) / 2);
    topLeft.setX(qMin(topLeft.x(), available.right() + 1 - outer.width()));
    topLeft.setY(qMin(topLeft.y(), available.bottom() + 1 - outer.height()));
    topLeft.setX(qMax(topLeft.x(), available.x()));
    topLeft.setY(qMax(topLeft.y(), available.y()));
    return topLeft;
}

void centreOnOwner(QWidget* dialog, const QWidget* owner)
{
    const QWidget* window = owner ? owner->window() : nullptr;
    const QScreen* screen = window ? window->screen() : dialog->screen();
    if (!window || !screen)
        return;
    // The dialog's frame is not known before its first show; the same guess
    // as fitToScreen's.
    const QMargins frame(4, 30, 4, 4);
    const QSize outer = dialog->size().grownBy(frame);
    const QPoint topLeft =
        centredPosition(outer, window->frameGeometry(), screen->availableGeometry());
    dialog->move(topLeft);
}

} // namespace quillcast
