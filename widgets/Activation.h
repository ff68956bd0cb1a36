#pragma once

class QString;
class QWidget;

namespace quillcast {

// Gives the window the keyboard back after a wait (a modal progress dialog
// that went) that may have left no window active.
void reclaimActivation(QWidget* target);

// From now on, a key that reaches a window while Qt knows no active window
// makes that window the active one before shortcuts are looked up. The
// compositor or window manager sent the key there, so the window has the
// keyboard; but just after a dialog closes (on Wayland, or with a window
// manager that gives the focus before Qt hears of it) Qt may not know yet,
// and an access key pressed then would be lost. Once per process.
void activateWindowsOnKeys();

// Brings the window to the front at another start's request. On Wayland the
// compositor raises a window only with the activation token of the start
// that asked (xdg-activation), which Qt takes from XDG_ACTIVATION_TOKEN.
void bringForward(QWidget* window, const QString& activationToken);

} // namespace quillcast
