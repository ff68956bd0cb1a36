/*
 * Shows the program's message boxes and beeps through Qt Widgets. A message's buttons and default
 * are translated to Qt's standard buttons, the box runs modally, and the pressed button is
 * translated back to an Answer.
 */
#include "platform/QtToolkit.h"

#include "platform/AppInfo.h"

#include <QApplication>
#include <QMessageBox>

namespace quillcast {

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
    }
    return QMessageBox::NoButton;
}

} // namespace

Toolkit::Answer QtToolkit::messageBox(const Message& message)
{
    QMessageBox box(message.icon == Icon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    message.title.isEmpty() ? AppInfo::title() : message.title, message.prompt);
    box.setObjectName(QStringLiteral("messageBox"));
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
    }
    // Must follow setStandardButtons(): Qt ignores a default button the box does not contain, and
    // then picks one itself.
    box.setDefaultButton(toStandard(message.defaultButton));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Cancel has no case of its own and lands here with any other result; a Yes/No box offers no
    // Cancel, so its answer becomes No.
    default:
        return message.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
}

void QtToolkit::beep()
{
    ++m_beeps;
    QApplication::beep();
}

} // namespace quillcast
