#include "app/Startup.h"

#include "app/App.h"
#include "app/LastingSession.h"
#include "app/SiteJournal.h"
#include "browser/Browser.h"
#include "journal/Journal.h"
#include "mainwindow/MainWindow.h"
#include "models/ArticleFiles.h"
#include "models/SiteList.h"
#include "models/SiteListFile.h"
#include "platform/ReadOnlyFolder.h"
#include "platform/TextFile.h"
#include "platform/Toolkit.h"

#include <QFileInfo>
#include <QTimer>
#include <algorithm>

namespace quillcast {

bool isSiteListFresh(const QDateTime& modified, const QDateTime& now)
{
    constexpr qint64 kThirtyDaysSecs = 720LL * 3600;
    return modified.toUTC().addSecs(kThirtyDaysSecs) > now.toUTC();
}

StartupFiles readStartupFiles(const Settings& settings)
{
    StartupFiles files;
    const QString listPath = settings.dataPath(SiteListFile::kFileName);
    const QFileInfo info(listPath);
    if (info.exists()) {
        files.listModified = info.lastModified();
        files.listBytes = TextFile::readBytes(listPath);
        if (files.listBytes)
            files.listLines = TextFile::countLines(*files.listBytes);
    }
    files.removedSites =
        SiteListFile::read(SiteList::removedPathBeside(listPath)).value_or(QStringList());
    for (size_t i = 0; i < kArticleParts.size(); ++i) {
        const ArticlePart part = kArticleParts[i];
        files.parts[i] = ArticleFiles::read(settings.dataPath(ArticleFiles::fileName(part)), part);
    }
    const QString title = files.parts[size_t(ArticlePart::Title)].value_or(QString());
    files.library = readLibrary(
        settings.dataDir, title,
        articleDigest(title, files.parts[size_t(ArticlePart::Body)].value_or(QString())));
    // A switch of articles cut short: the article's own folder holds it
    // whole, the data folder's files perhaps not.
    if (files.library.unfinishedSwitch) {
        for (size_t i = 0; i < kArticleParts.size(); ++i)
            files.parts[i] = (*files.library.unfinishedSwitch)[i];
    }
    return files;
}

void runStartup(App& app, MainWindow& mainWindow)
{
    const Settings& settings = app.settings();
    StartupFiles files = app.takeStartupFiles();
    if (settings.readOnly) {
        // Told once, over the window, as soon as it is up.
        QTimer::singleShot(0, &mainWindow, [&app, &mainWindow] {
            Toolkit::Message message{readOnlyFolderMessage(app.settings().dataDir), QString(),
                                     Toolkit::Buttons::Ok, Toolkit::Icon::None,
                                     Toolkit::Answer::Ok};
            message.owner = &mainWindow;
            app.services().toolkit.messageBox(message);
        });
    }

    const bool articleRead =
        std::all_of(files.parts.begin(), files.parts.end(),
                    [](const std::optional<QString>& part) { return part.has_value(); });
    const bool listFresh =
        files.listModified.isValid() && isSiteListFresh(files.listModified, app.services().now());
    std::optional<QByteArray> listBytes = listFresh ? std::move(files.listBytes) : std::nullopt;
    const bool markerRequested =
        listBytes && articleRead && mainWindow.dispatcher().openOwnPage(settings.markerUrl());

    // The article goes in whatever becomes of the list, and the list's
    // entries whatever the feed adds. The editor takes them when it is made:
    // after the marker's request has gone out, or at the first use.
    const qsizetype listed =
        listBytes ? std::min<qsizetype>(files.listLines, SiteList::kMaxEntries) : 0;
    // The journal key of the text the editor is given is worked out from
    // it, not from the files read again. Not on the thread that read them:
    // this thread waits for that one.
    const auto text = [&files](ArticlePart part) {
        const auto at = std::find(kArticleParts.begin(), kArticleParts.end(), part);
        return files.parts[size_t(at - kArticleParts.begin())].value_or(QString());
    };
    const QString title = text(ArticlePart::Title);
    const QString body = text(ArticlePart::Body);
    // Whatever becomes of the list: the feed does not bring them back.
    app.siteList().setRemovedEntries(files.removedSites);
    app.setStartupContent(std::move(files.parts), std::move(listBytes));
    // Once the article holds what the files do: nothing is unsaved.
    app.setLibrary(std::move(files.library));
    app.siteJournal().articleRead(title, body);
    mainWindow.totalLabel->setText(QString::number(listed));
    // Once the windows are made, over them.
    app.afterStartupWork([&app] { app.lastingSession().offerRecovery(); });
    if (markerRequested)
        return;

    // The feed reader fetches the feed itself, with its size cap, timeout,
    // progress and Cancel, once the window is up; the browser never renders
    // it, whatever its size or however slowly it comes.
    QTimer::singleShot(0, &mainWindow,
                       [&app, feedUrl = settings.feedUrl()] { app.readSiteFeed(feedUrl); });
}

} // namespace quillcast
