#include "app/FeedRefresh.h"

#include "about/AboutWindow.h"
#include "app/App.h"
#include "app/LastingSession.h"
#include "article/ArticleEditor.h"
#include "browser/Browser.h"
#include "mainwindow/MainWindow.h"
#include "models/FeedReader.h"
#include "models/StatusLine.h"
#include "platform/CountedText.h"
#include "platform/FeedSource.h"
#include "platform/Toolkit.h"
#include "registration/RegistrationWindow.h"
#include "widgets/Activation.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace quillcast {

namespace {

// Why the feed gave no site, as the line of its own under the failure
// message; empty when the author cancelled, who is told nothing.
QString failureReason(const FeedFetch& fetched, bool read)
{
    using Failure = FeedFetch::Failure;
    switch (fetched.failure) {
    case Failure::None:
        break;
    case Failure::HttpStatus:
        return QCoreApplication::translate("quillcast::App",
                                           "Reason: the server answered with HTTP status %1.")
            .arg(fetched.httpStatus);
    case Failure::Refused:
        return QCoreApplication::translate("quillcast::App",
                                           "Reason: the server refused the connection.");
    case Failure::HostNotFound:
        return QCoreApplication::translate("quillcast::App",
                                           "Reason: the server's name could not be found.");
    case Failure::TimedOut:
        return QCoreApplication::translate("quillcast::App",
                                           "Reason: the server took too long to answer.");
    case Failure::TooLarge:
        return QCoreApplication::translate(
            "quillcast::App", "Reason: the file is larger than a list of sites can be.");
    case Failure::Network:
        return QCoreApplication::translate("quillcast::App",
                                           "Reason: the connection to the server failed.");
    case Failure::Cancelled:
        return {};
    }
    return read ? QCoreApplication::translate("quillcast::App", "Reason: the feed lists no site.")
                : QCoreApplication::translate("quillcast::App",
                                              "Reason: the file that came is not a feed.");
}

} // namespace

void readSiteFeed(App& app, const QString& feedUrl, SiteList::FeedUse use, BrowserAfterFeed after)
{
    // The wait for the feed can end with no window active (at start-up the
    // main window may not have been activated yet when it began), and
    // access keys need an active window: the author's window gets the
    // keyboard back.
    const QPointer<QWidget> before = QApplication::activeWindow();
    FeedFetch fetched = app.services().feeds.fetch(feedUrl);
    std::optional<QStringList> entries =
        fetched.loaded() ? FeedReader::siteEntries(std::move(fetched.body)) : std::nullopt;
    SiteList& list = app.siteList();
    if (entries && !entries->isEmpty()) {
        const SiteList::FeedTaken taken = list.takeFeed(std::move(*entries), use);
        tellSitesLeftOut(app.services().toolkit, &list, taken.leftOut);
        tellSitesKeptOut(app.statusLine(), taken.keptOut);
    } else if (fetched.failure != FeedFetch::Failure::Cancelled) {
        app.services().toolkit.messageBox(
            {QCoreApplication::translate(
                 "quillcast::App",
                 "Hmm. For some reason the XML file was not loaded.\r\n"
                 "Please press the Configure Article button and refresh the list.\r\n"
                 "If you still get this error, report this bug at\r\n") +
                 app.settings().makerHost + QStringLiteral("/phpBB2/index.php\r\n") +
                 failureReason(fetched, entries.has_value()),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    }
    app.lastingSession().restorePlace();
    MainWindow& window = app.mainWindow();
    if (after == BrowserAfterFeed::GoHome)
        window.browser().goHome();
    window.totalLabel->setText(QString::number(list.count()));
    if (!QApplication::activeWindow()) {
        // With no window to go back to, the keyboard goes to the main
        // window, unless another window is up and about to take it.
        const auto up = [](QWidget* window) { return window && window->isVisible(); };
        const bool otherWindowUp = (app.hasArticleEditor() && up(&app.articleEditor())) ||
                                   (app.hasRegistrationWindow() && up(&app.registrationWindow())) ||
                                   (app.hasAboutWindow() && up(&app.aboutWindow()));
        QWidget* target = before && before->isVisible()          ? before.data()
                          : !otherWindowUp && window.isVisible() ? &window
                                                                 : nullptr;
        if (target)
            reclaimActivation(target);
    }
}

void tellSitesKeptOut(StatusLine& status, int kept)
{
    if (kept <= 0)
        return;
    status.say(countedText("quillcast::App",
                           QT_TRANSLATE_N_NOOP("quillcast::App",
                                               "The feed lists %n site(s) you removed; they stay "
                                               "out (Sites > Removed Sites in Configure Article "
                                               "brings them back)."),
                           kept));
}

void tellSitesLeftOut(Toolkit& toolkit, QObject* context, int left)
{
    if (left <= 0)
        return;
    // After the caller's own work, so that the count is already shown.
    QTimer::singleShot(0, context, [&toolkit, left] {
        toolkit.messageBox(
            {countedText("quillcast::App",
                         QT_TRANSLATE_N_NOOP("quillcast::App",
                                             "The site list holds at most %1 sites: %n site(s) "
                                             "were left out."),
                         left)
                 .arg(SiteList::kMaxEntries),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    });
}

} // namespace quillcast
