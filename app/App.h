#pragma once

#include "app/FeedRefresh.h"
#include "app/Startup.h"
#include "automation/PageContext.h"
#include "models/RegistrationModel.h"
#include "models/SiteList.h"
#include "models/StatusLine.h"
#include "platform/AppInfo.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <functional>
#include <future>
#include <memory>
#include <vector>

class QSessionManager;
class QWidget;

namespace quillcast {

class Browser;
class FeedSource;
class MainWindow;
class ArticleEditor;
class ArticleModel;
class ArticleLibrary;
class ArticleShelf;
struct LibraryState;
class ArticleRecords;
class RegistrationWindow;
class AboutWindow;
class LastingSession;
class PendingSiteList;
class Registry;
class SecretStore;
class SiteAccounts;
class SiteCheckRun;
class SiteJournal;
class Shell;
class Toolkit;

// The platform services the windows use. Tests hand in fakes.
struct Services
{
    Toolkit& toolkit;
    Shell& shell;
    Registry& registry;
    SecretStore& secrets;
    FeedSource& feeds;
    // Makes the main window's browser; its widget is placed as `browserView`.
    std::function<std::unique_ptr<Browser>(QWidget* parent)> makeBrowser;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

// Wires the program together: the author's data (the article, the site
// list, the registration details), the services that keep and use it (the
// journal, Check Sites, the feed) and the four windows that show it.
//
// The data is there from the start and its getters make no window. Each
// window exists at most once: the main window is made by makeMainWindow(),
// the others, hidden, by makeWindows() (start-up's layout, or the first
// action that shows one); a window that was closed is made anew by the
// next of those. A window's getter returns the window made and must not be
// called before.
class App
{
public:
    App(Settings settings, Services services);
    ~App();

    const Settings& settings() const { return m_settings; }
    Services& services() { return m_services; }

    // Hands start-up the files read ahead on another thread; without them
    // it reads the files itself.
    void setStartupFiles(std::future<StartupFiles> files) { m_startupFiles = std::move(files); }
    StartupFiles takeStartupFiles();

    // The author's data.
    ArticleModel& article() { return *m_article; }
    // Every article the author has written; the current one is article().
    ArticleLibrary& library() { return *m_library; }
    // What start-up found of the library.
    void setLibrary(LibraryState state);
    // The library's operations as the editor asks for them.
    ArticleShelf& shelf() { return *m_shelf; }
    // The list, with the entries start-up read from its file (made ready
    // on another thread in idle time, or here when needed before then).
    SiteList& siteList();
    // The registration details, read from their file at first use; a new
    // registration window reads them again.
    RegistrationModel& registration();

    // The place, the window geometry and the recovery copy across runs.
    LastingSession& lastingSession() { return *m_lasting; }
    // A signal ends the run: what is not saved is kept for the next run,
    // and the windows close with no question.
    void endOnSignal();
    // What Quillcast just did on the page or in the list, for the main
    // window's status line.
    StatusLine& statusLine() { return m_statusLine; }

    // The submission journal; it opens its file at first use.
    SiteJournal& siteJournal();
    // Check Sites, created at first use.
    SiteCheckRun& siteCheckRun();
    // The passwords made for single sites; the store is read at first use.
    SiteAccounts& siteAccounts();

    MainWindow& makeMainWindow();
    // Makes those of the other three windows that do not exist, hidden.
    void makeWindows();
    MainWindow& mainWindow();
    ArticleEditor& articleEditor();
    RegistrationWindow& registrationWindow();
    AboutWindow& aboutWindow();

    bool hasMainWindow() const { return !m_mainWindow.isNull(); }
    bool hasArticleEditor() const { return !m_articleEditor.isNull(); }
    bool hasRegistrationWindow() const { return !m_registrationWindow.isNull(); }
    bool hasAboutWindow() const { return !m_aboutWindow.isNull(); }
    // The article editor while it is shown, else null: what the editor's
    // tools report belongs to it (and the focus goes back there after), but
    // a closed editor is not brought back for a message.
    QWidget* shownArticleEditor() const;

    // Shutdown: the About window, the registration details, the article
    // editor, then the main window. Closing a window that is gone does nothing.
    void shutdown();
    // Before the program ends: when the article, the registration details
    // or the site list hold changes not saved, asks once whether to save
    // them. False when the author cancels, or a save failed: the program
    // then goes on.
    bool confirmExit();
    // The desktop session is ending: the same question, where the session
    // manager lets the program ask; the session's end is cancelled with
    // the author's Cancel.
    void commitData(QSessionManager& manager);

    using FeedUse = SiteList::FeedUse;
    // Loads the site-list feed at the address and puts its sites into the
    // list; tells the author when it cannot be loaded or names no site, and
    // leaves the list, its order and its selection as they were then; then
    // sends the browser home, unless asked to leave it, and shows the count.
    void readSiteFeed(const QString& feedUrl, FeedUse use = FeedUse::Add,
                      BrowserAfterFeed after = BrowserAfterFeed::GoHome);
    // Adds entries to the site list; says how many were left out when the
    // list fills up.
    // `keys`: each entry's site key, when already worked out.
    void addSiteEntries(const QStringList& entries, const QStringList& keys = {});

    // What start-up read: the article's parts, and the site-list file's
    // bytes, whose entries are made ready later (see holdStartupWork()).
    void setStartupContent(ArticlePartTexts parts, std::optional<QByteArray> siteListBytes);
    // Start-up work that would hold up the browser's first request, which
    // needs this thread until it has gone out, waits for it: the layout
    // making the other windows. It is released when the browser tells of
    // that request or ends the load, whichever comes first; a site list
    // read at start-up is then turned into entries on another thread in
    // idle time, and the held work is done once they are ready. A window
    // made before then for the author is left as it is.
    void holdStartupWork(Browser& browser);
    // Runs the work when held start-up work is done, or now.
    void afterStartupWork(std::function<void()> work);
    // The layout hides the other windows, making those that do not exist
    // yet (each loads its details); while start-up work is held, only those
    // that exist.
    void hideOtherWindows();
    // An article page was filled: whether with changes not saved is kept
    // for the exit question.
    void articlePageFilled(const QString& url);
    // The article's five files, written as Save & Close writes them.
    bool saveArticle();
    // What the page steps of the main window's browser draw on.
    PageContext pageContext();
    // The article as the author has it now, saved or not.
    ArticleTexts articleTexts();
    // The registration details as they are now, unsaved edits included.
    AccountDetails accountDetails();
    // The siteKey() of every entry of the site list.
    QStringList siteKeys();

private:
    void makeArticleEditor();
    void makeRegistrationWindow();
    void makeAboutWindow();
    void takePendingSiteList();
    // The editor shows the records' submitted count.
    void showSubmittedCount();
    // The main window tells, while the editor is not shown, that pages are
    // filled with article changes that are not saved.
    void showUnsavedArticleNotice();
    // Another article is current: its marks, counts and caption show.
    void showCurrentArticle();
    // How many sites each article (by its key) was submitted to.
    QHash<QString, int> submittedCounts();
    void doHeldStartupWork();

    Settings m_settings;
    Services m_services;
    StatusLine m_statusLine;
    std::future<StartupFiles> m_startupFiles;
    std::unique_ptr<ArticleModel> m_article;
    std::unique_ptr<ArticleLibrary> m_library;
    std::unique_ptr<ArticleShelf> m_shelf;
    std::unique_ptr<SiteList> m_siteList;
    RegistrationModel m_registration{m_settings, m_services.secrets};
    QPointer<MainWindow> m_mainWindow;
    QPointer<ArticleEditor> m_articleEditor;
    QPointer<RegistrationWindow> m_registrationWindow;
    QPointer<AboutWindow> m_aboutWindow;
    std::unique_ptr<SiteJournal> m_siteJournal;
    std::unique_ptr<SiteCheckRun> m_siteCheckRun;
    std::unique_ptr<SiteAccounts> m_siteAccounts;
    bool m_shuttingDown = false;
    // A page was filled with the article while it differed from its files,
    // since they were last saved.
    bool m_filledWithUnsaved = false;
    // The author answered the exit question as the session ended; the
    // windows' closing that follows does not ask again.
    bool m_exitAnswered = false;
    bool m_holdingStartupWork = false;
    std::unique_ptr<PendingSiteList> m_pendingSiteList;
    bool m_pendingSiteListTaken = false;
    std::vector<std::function<void()>> m_afterStartupWork;
    std::unique_ptr<LastingSession> m_lasting;
    bool m_endingOnSignal = false;
};

} // namespace quillcast
