#include "app/Startup.h"

#include "app/App.h"
#include "app/MainWindow.h"
#include "article/ArticleEditor.h"
#include "article/ArticleFiles.h"
#include "platform/Browser.h"
#include "sitelist/SiteListBox.h"
#include "sitelist/SiteListFile.h"

#include <QFileInfo>
#include <QTimer>
#include <array>

namespace quillcast {

bool isSiteListFresh(const QDateTime& modified, const QDateTime& now)
{
    constexpr qint64 kThirtyDaysSecs = 720LL * 3600;
    return modified.toUTC().addSecs(kThirtyDaysSecs) > now.toUTC();
}

void runStartup(App& app, MainWindow& mainWindow)
{
    const Settings& settings = app.settings();
    ArticleEditor& articleEditor = app.articleEditor();
    std::array<bool, kArticleParts.size()> partRead{};

    auto readPart = [&](int i) {
        const ArticlePart part = kArticleParts[i];
        const std::optional<QString> text =
            ArticleFiles::read(settings.dataPath(ArticleFiles::fileName(part)), part);
        if (!text)
            return false;
        articleEditor.appendPartText(i, *text);
        partRead[i] = true;
        return true;
    };

    const bool mainPath = [&] {
        const QFileInfo info(settings.dataPath(SiteListFile::kFileName));
        if (!info.exists())
            return false;
        const QDateTime modified = info.lastModified();
        if (!modified.isValid() || !isSiteListFresh(modified, app.services().now()))
            return false;
        const std::optional<QStringList> entries =
            SiteListFile::read(settings.dataPath(SiteListFile::kFileName));
        if (!entries)
            return false;
        bool ready = true;
        for (int i = 0; ready && i < int(kArticleParts.size()); ++i)
            ready = readPart(i);
        // The request goes out before the list is filled: the engine starts
        // its renderer meanwhile, and no page step can run before the list
        // is in place, as both happen in this turn of the event loop.
        ready = ready && mainWindow.browser().navigate(settings.markerUrl());
        app.addSiteEntries(*entries);
        if (!ready)
            return false;
        mainWindow.totalLabel->setText(QString::number(articleEditor.siteList->count()));
        return true;
    }();
    if (mainPath)
        return;

    // Fallback: the article is still read, whatever became of the list.
    for (int i = 0; i < int(kArticleParts.size()); ++i) {
        if (!partRead[i])
            readPart(i);
    }
    // The feed reader fetches the feed itself, with its size cap, timeout,
    // progress and Cancel, once the window is up; the browser never renders
    // it, whatever its size or however slowly it comes.
    QTimer::singleShot(0, &mainWindow,
                       [&app, feedUrl = settings.feedUrl()] { app.readSiteFeed(feedUrl); });
    mainWindow.totalLabel->setText(QString::number(articleEditor.siteList->count()));
}

} // namespace quillcast
