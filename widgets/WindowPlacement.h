#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quillcast {

// Shows a window to the user: restored when minimised, shown, raised and
// made the active window.
void presentWindow(QWidget* window);

// The client geometry of a window that wants `wanted` (client size) on a
// screen whose available area is `available`, with a frame of `frame`
// around the client area. A window that fits keeps its size and `current`
// position; one that does not gets the largest size that fits (never below
// `minimum`) and is centred on the available area, its frame's top left
// corner kept inside it.
QRect fittedClientGeometry(const QSize& wanted, const QSize& minimum, const QMargins& frame,
                           const QRect& available, const QPoint& current);

// Applies fittedClientGeometry to a window that has not been shown yet, on
// its screen, with a frame as window managers commonly draw it.
void fitToScreen(QWidget* window);

// Where a window of outer size `outer` goes to be centred on `owner` (an
// outer geometry), kept inside `available` with its title bar first: a
// window larger than the area keeps its top left corner there.
QPoint centredPosition(const QSize& outer, const QRect& owner, const QRect& available);

// Moves a dialog that is about to be shown so that it is centred on its
// owner's window, on the owner's screen. Qt centres a dialog on its parent
// only when the parent's frame is already known to it; this does not wait
// for that.
void centreOnOwner(QWidget* dialog, const QWidget* owner);

} // namespace quillcast
