/*
 * Gives Qt the program's name, a version joined from three AppInfo numbers and the desktop entry;
 * Qt also builds the per-user data folder's path from that name.
 */
#include "app/ApplicationIdentity.h"

#include "platform/AppInfo.h"

#include <QGuiApplication>

namespace quillcast {

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("quillcast"));
    QCoreApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(AppInfo::major).arg(AppInfo::minor).arg(AppInfo::revision));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.quillcast.Quillcast"));
}

} // namespace quillcast
