#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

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

// The client geometry of a window that was left at `saved` (client
// geometry) and may be no smaller than `minimum`, on a screen whose
// available area is `available`, with a frame of `frame`: its saved size
// as far as the area holds it (the minimum gives way to a smaller area),
// moved as little as it takes for the whole frame to be inside the area.
QRect keptClientGeometry(const QRect& saved, const QSize& minimum, const QMargins& frame,
                         const QRect& available);

// Keeps a window that is about to be shown inside the available area of a
// screen: at `saved` (client geometry) when given, on the screen that holds
// most of it, else where it is, on its own screen. A window whose least
// size is more than the screen holds is let shrink to it; a window of one
// fixed size that is too large keeps its top left corner on the screen.
void keepOnScreen(QWidget* window, const std::optional<QRect>& saved = std::nullopt);

// Moves a dialog that is being shown, its size now known, so that its frame
// lies inside the available area of its screen, and shrinks one larger than
// the area. Qt places a dialog before it knows its final size (a message
// box sizes itself to its text as it shows), so it may run off the screen.
void keepDialogOnScreen(QWidget* dialog);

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
