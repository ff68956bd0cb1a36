#include "widgets/Activation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quillcast {

void reclaimActivation(QWidget* target)
{
    target->activateWindow();
    // The window manager may already have given the window the input focus
    // while the modal progress dialog was closing: Qt then handed that
    // focus on to the dialog, which was going, and has no active window at
    // all, so access keys and shortcuts go nowhere although the window has
    // the keyboard. The window manager sees nothing to change and sends no
    // new focus, and Qt tells of none either: so a moment later, once any
    // focus the window manager does send has come, Qt is told which window
    // is active if it still knows none.
    const QPointer<QWidget> window = target;
    QTimer::singleShot(250, target, [window] {
        if (window && window->isVisible() && !QApplication::activeWindow() &&
            !QApplication::activeModalWidget())
            QApplication::setActiveWindow(window);
    });
}

} // namespace quillcast
