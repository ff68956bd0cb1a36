#include "widgets/QtToolkit.h"

#include "platform/AppInfo.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace quillcast {

QString dontSaveCaption()
{
    // The program's own text where its catalogue translates it; otherwise
    // Qt's own caption of that button (as Qt shows it on macOS), which Qt's
    // catalogues translate, so that the button reads in the language of
    // Save and Cancel beside it.
    static const char* const kOwn = QT_TRANSLATE_NOOP("quillcast::QtToolkit", "Do&n't Save");
    const QString own = QCoreApplication::translate("quillcast::QtToolkit", kOwn);
    if (own != QLatin1String(kOwn))
        return own;
    // Qt's text, looked up in Qt's catalogue only: named through variables,
    // so that the program's catalogue does not take it in.
    static const char* const kQtContext = "QCocoaTheme";
    static const char* const kQtText = "Don't Save";
    const QString qts = QCoreApplication::translate(kQtContext, kQtText);
    return qts != QLatin1String(kQtText) ? qts : own;
}

namespace {

QMessageBox::StandardButton toStandard(Toolkit::Answer answer)
{
    switch (answer) {
    case Toolkit::Answer::Ok:
        return QMessageBox::Ok;
    case Toolkit::Answer::Cancel:
        return QMessageBox::Cancel;
    case Toolkit::Answer::Yes:
        return QMessageBox::Yes;
    case Toolkit::Answer::No:
        return QMessageBox::No;
    case Toolkit::Answer::Save:
        return QMessageBox::Save;
    case Toolkit::Answer::Discard:
        return QMessageBox::Discard;
    }
    return QMessageBox::NoButton;
}

// A dialog that keeps itself on its screen once it knows its size, which
// a message box learns only as it shows.
template <typename Dialog> class OnScreen : public Dialog
{
public:
    using Dialog::Dialog;

protected:
    void showEvent(QShowEvent* event) override
    {
        Dialog::showEvent(event);
        keepDialogOnScreen(this);
    }
};

} // namespace

QtToolkit::QtToolkit()
{
    m_focusWatch =
        QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
            // Focus leaving the program gives a null widget and keeps the remembered window; modal
            // dialogs are not recorded either.
            QWidget* window = now ? now->window() : nullptr;
            if (window && !qobject_cast<QDialog*>(window))
                m_lastWindow = window;
            else if (window && qobject_cast<QDialog*>(window) && !window->isModal())
                m_lastWindow = window; // the About window
        });
}

QtToolkit::~QtToolkit()
{
    // The connection's context is qApp, not this object, so it would outlast the toolkit and the
    // lambda would write to a destroyed object.
    QObject::disconnect(m_focusWatch);
}

Toolkit::Answer QtToolkit::messageBox(const Message& message)
{
    // The box belongs to the window that raised it, the active one, and the
    // focus goes back there when it closes.
    QPointer<QWidget> owner = message.owner ? message.owner : QApplication::activeWindow();
    if (!owner && m_lastWindow && m_lastWindow->isVisible())
        owner = m_lastWindow;
    const QPointer<QWidget> focused = owner ? owner->focusWidget() : nullptr;
    OnScreen<QMessageBox> box(message.icon == Icon::Critical ? QMessageBox::Critical
                                                             : QMessageBox::NoIcon,
                              message.title.isEmpty() ? AppInfo::title() : message.title,
                              message.prompt, QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    // Messages quote texts from web pages and file names; none is markup.
    box.setTextFormat(Qt::PlainText);
    switch (message.buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::SaveDiscardCancel:
        box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        // Says what it does on every desktop, where some styles say "Discard".
        box.button(QMessageBox::Discard)->setText(dontSaveCaption());
        break;
    }
    box.setDefaultButton(toStandard(message.defaultButton));
    const int pressed = box.exec();
    if (owner && owner->isVisible()) {
        owner->raise();
        owner->activateWindow();
        if (focused)
            focused->setFocus(Qt::ActiveWindowFocusReason);
    }
    switch (pressed) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Save:
        return Answer::Save;
    case QMessageBox::Discard:
        return Answer::Discard;
    default:
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

void QtToolkit::beep()
{
    ++m_beeps;
    QApplication::beep();
}

QString QtToolkit::saveFileName(const QString& title, const QString& suggested,
                                const QString& filter)
{
    QWidget* owner = QApplication::activeWindow();
    if (!owner && m_lastWindow && m_lastWindow->isVisible())
        owner = m_lastWindow;
    OnScreen<QFileDialog> dialog(owner, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(suggested);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString shownButtonCaption(Toolkit::Answer answer)
{
    // Qt's own captions of its standard buttons, from Qt's catalogue; named
    // through variables so that the program's catalogue does not take them.
    static const char* const kQtContext = "QPlatformTheme";
    static const char* const kYes = "&Yes";
    static const char* const kNo = "&No";
    static const char* const kOk = "OK";
    static const char* const kSave = "Save";
    static const char* const kCancel = "Cancel";
    QString caption;
    switch (answer) {
    case Toolkit::Answer::Yes:
        caption = QCoreApplication::translate(kQtContext, kYes);
        break;
    case Toolkit::Answer::No:
        caption = QCoreApplication::translate(kQtContext, kNo);
        break;
    case Toolkit::Answer::Ok:
        caption = QCoreApplication::translate(kQtContext, kOk);
        break;
    case Toolkit::Answer::Save:
        caption = QCoreApplication::translate(kQtContext, kSave);
        break;
    case Toolkit::Answer::Cancel:
        caption = QCoreApplication::translate(kQtContext, kCancel);
        break;
    case Toolkit::Answer::Discard:
        caption = dontSaveCaption();
        break;
    }
    // "&&" stands for an ampersand shown.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

} // namespace quillcast
