#include "platform/BrowserProfile.h"

#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace quillcast {

QWebEngineProfile* createBrowserProfile(QObject* parent)
{
    auto* profile = new QWebEngineProfile(QStringLiteral("quillcast"), parent);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    profile->setPersistentStoragePath(QDir(data).filePath(QStringLiteral("browser")));
    profile->setCachePath(QDir(cache).filePath(QStringLiteral("browser")));
    // Session cookies too: sites keep their logins in them, and the author
    // stays logged in from one run to the next.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    return profile;
}

} // namespace quillcast
