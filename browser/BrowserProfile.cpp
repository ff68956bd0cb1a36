#include "browser/BrowserProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QWebEngineProfile>

namespace quillcast {

namespace {

constexpr char kProfileName[] = "quillcast";

} // namespace

QWebEngineProfile* createBrowserProfile(QObject* parent)
{
    // A named profile sets up its storage as soon as it is made, in its own
    // folders (<data>/QtWebEngine/<name>, and the same under the cache
    // folder); choosing other folders afterwards would set it all up a
    // second time. So the profile keeps its own folders, and the cookies and
    // site data that earlier versions kept in <data>/browser move there first.
    const QDir data(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    const QString own = data.filePath(QStringLiteral("QtWebEngine/") + kProfileName);
    const QString earlier = data.filePath(QStringLiteral("browser"));
    if (QFileInfo(earlier).isDir() && !QFileInfo::exists(own) &&
        data.mkpath(QStringLiteral("QtWebEngine")))
        QDir().rename(earlier, own);

    auto* profile = new QWebEngineProfile(QString::fromLatin1(kProfileName), parent);
    // Session cookies too: sites keep their logins in them, and the author
    // stays logged in from one run to the next.
    profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    return profile;
}

} // namespace quillcast
