/*
 * Passes each request straight to one Qt call and keeps nothing between calls.
 */
#include "platform/QtShell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace quillcast {

void QtShell::openUrl(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

bool QtShell::startProgram(const QString& path)
{
    // No arguments are passed, and the detached process can outlive this program.
    return QProcess::startDetached(path, {});
}

QString QtShell::findProgram(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace quillcast
