#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

QRect keptClientGeometry(const QRect& saved, const QSize& minimum, const QMargins& frame,
                         const QRect& available)
{
    const QSize room(available.width() - frame.left() - frame.right(),
                     available.height() - frame.top() - frame.bottom());
    const QSize size = saved.size().expandedTo(minimum.boundedTo(room)).boundedTo(room);
    const QSize outer = size.grownBy(frame);
    // The least move that brings the frame inside; the top left corner wins
    // when nothing can.
    QPoint topLeft = saved.topLeft() - QPoint(frame.left(), frame.top());
    topLeft.setX(qMax(available.x(), qMin(topLeft.x(), available.right() + 1 - outer.width())));
    topLeft.setY(qMax(available.y(), qMin(topLeft.y(), available.bottom() + 1 - outer.height())));
    return QRect(topLeft + QPoint(frame.left(), frame.top()), size);
}

namespace {

// The screen that shows the larger part of `client`; the window's own when
// none does.
const QScreen* screenOf(const QRect& client, const QWidget* window)
{
    const QScreen* best = window->screen();
    int bestArea = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shared = screen->availableGeometry().intersected(client);
        const int area = shared.isEmpty() ? 0 : shared.width() * shared.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

} // namespace

void keepOnScreen(QWidget* window, const std::optional<QRect>& saved)
{
    QRect from = saved.value_or(window->geometry());
    const QScreen* screen = screenOf(from, window);
    if (!screen)
        return;
    // The same guess at a frame as fitToScreen's.
    const QMargins frame(4, 30, 4, 4);
    const QRect available = screen->availableGeometry();
    if (!saved && !window->testAttribute(Qt::WA_Moved)) {
        // The window manager places it where it fits; one that does not
        // is centred here.
        const QSize room = available.size().shrunkBy(frame);
        if (window->width() <= room.width() && window->height() <= room.height())
            return;
        from.moveCenter(available.center());
    }
    if (window->minimumSize() == window->maximumSize()) {
        // A window of one size is moved only: its top left corner first.
        const QSize outer = window->size().grownBy(frame);
        const QPoint topLeft = from.topLeft() - QPoint(frame.left(), frame.top());
        const QPoint placed = centredPosition(outer, QRect(topLeft, outer), available);
        window->setGeometry(QRect(placed + QPoint(frame.left(), frame.top()), window->size()));
        return;
    }
    const QRect client = keptClientGeometry(from, window->minimumSize(), frame, available);
    if (client.width() < window->minimumWidth() || client.height() < window->minimumHeight())
        window->setMinimumSize(window->minimumSize().boundedTo(client.size()));
    // The client area's place: the window manager adds its frame around it.
    window->setGeometry(client);
}

void keepDialogOnScreen(QWidget* dialog)
{
    const QScreen* screen = dialog->screen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // The frame as the window system knows it, or the same guess as
    // fitToScreen's where it knows none yet, whichever is larger.
    QMargins frame(4, 30, 4, 4);
    if (const QWindow* handle = dialog->windowHandle()) {
        const QMargins known = handle->frameMargins();
        frame = QMargins(qMax(frame.left(), known.left()), qMax(frame.top(), known.top()),
                         qMax(frame.right(), known.right()), qMax(frame.bottom(), known.bottom()));
    }
    const QSize room = available.size().shrunkBy(frame);
    if (dialog->width() > room.width() || dialog->height() > room.height()) {
        const QSize size = dialog->size().boundedTo(room);
        dialog->setMinimumSize(dialog->minimumSize().boundedTo(size));
        dialog->resize(size);
    }
    const QSize outer = dialog->size().grownBy(frame);
    const QPoint frameTopLeft = dialog->pos();
    const QPoint kept = centredPosition(outer, QRect(frameTopLeft, outer), available);
    if (kept != frameTopLeft)
        dialog->move(kept);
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
