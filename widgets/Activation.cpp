#include "widgets/Activation.h"

#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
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

namespace {

class ActivationOnKeys : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt asks the focus widget whether it wants a key before it looks
        // for a shortcut, and looks in the active window only.
        if (event->type() != QEvent::ShortcutOverride || QApplication::activeWindow() ||
            QApplication::activeModalWidget())
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* window = widget ? widget->window() : nullptr;
        if (window && window->isVisible() && window->isEnabled())
            QApplication::setActiveWindow(window);
        return false;
    }
};

} // namespace

void activateWindowsOnKeys()
{
    static ActivationOnKeys* filter = nullptr;
    if (filter || !qApp)
        return;
    filter = new ActivationOnKeys;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}

void bringForward(QWidget* window, const QString& activationToken)
{
    if (!activationToken.isEmpty() && QGuiApplication::platformName() == QLatin1String("wayland"))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    presentWindow(window);
}

} // namespace quillcast
