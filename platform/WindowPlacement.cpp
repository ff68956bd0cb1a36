#include "platform/WindowPlacement.h"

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

} // namespace quillcast
