#pragma once

#include <QMargins>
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

} // namespace quillcast
