#pragma once

#include "app/Startup.h"
#include "automation/PageContext.h"
#include "models/RegistrationModel.h"
#include "platform/AppInfo.h"

#include <QDateTime>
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
class RegistrationWindow;
class AboutWindow;
class PendingSiteList;
class Registry;
class SecretStore;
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

// The four windows of the program. Each exists at most once and is created,
// hidden, on its first reference, which runs its load step; a window that
// was closed is created anew by the next reference.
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

    MainWindow& mainWindow();
    ArticleEditor& articleEditor();
    RegistrationWindow& registrationWindow();
    // The registration details, read from their file at first use; a new
    // registration window reads them again.
    RegistrationModel& registration();
    AboutWindow& aboutWindow();
    // The submission journal; it opens its file at first use.
    SiteJournal& siteJournal();
    // Check Sites, created at first use.
    SiteCheckRun& siteCheckRun();

    bool hasMainWindow() const { return !m_mainWindow.isNull(); }
    bool hasArticleEditor() const { return !m_articleEditor.isNull(); }
    bool hasRegistrationWindow() const { return !m_registrationWindow.isNull(); }
    bool hasAboutWindow() const { return !m_aboutWindow.isNull(); }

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

    // How a feed that was read whole meets the list.
    enum class FeedUse
    {
        Add,     // its sites that the list does not hold yet are added
        Replace, // it becomes the list
    };
    // Loads the site-list feed at the address and puts its sites into the
    // list; tells the author when it cannot be loaded or names no site, and
    // leaves the list, its order and its selection as they were then; then
    // sends the browser home and shows the count.
    void readSiteFeed(const QString& feedUrl, FeedUse use = FeedUse::Add);
    // Adds entries to the site list; says how many were left out when the
    // list fills up.
    // `keys`: each entry's site key, when already worked out.
    void addSiteEntries(const QStringList& entries, const QStringList& keys = {});

    // What start-up read for the article editor, which takes it when it is
    // made: the article's parts, and the site-list file's bytes.
    void setEditorContent(ArticlePartTexts parts, std::optional<QByteArray> siteListBytes);
    // Start-up work that would hold up the browser's first request, which
    // needs this thread until it has gone out, waits for it: the layout
    // making the other windows, and so the article editor taking the
    // article and the site list (see hideOtherWindows()). It is released
    // when the browser tells of that request or ends the load, whichever
    // comes first; a site list read at start-up is then turned into entries
    // on another thread in idle time, and the held work is done once they
    // are ready. Anything that refers to a window before then makes it all
    // the same, and a window made so is left as it is.
    void holdStartupWork(Browser& browser);
    // Runs the work when held start-up work is done, or now.
    void afterStartupWork(std::function<void()> work);
    // The layout hides the other windows, making those that do not exist
    // yet (each loads its details); while start-up work is held, only those
    // that exist.
    void hideOtherWindows();
    // What the page steps of the main window's browser draw on.
    PageContext pageContext();
    // The article as the article editor holds it now.
    ArticleTexts articleTexts();
    // The registration details as they are now, unsaved edits included.
    AccountDetails accountDetails();
    // The siteKey() of every entry of the site list.
    QStringList siteKeys();

private:
    Settings m_settings;
    Services m_services;
    std::future<StartupFiles> m_startupFiles;
    RegistrationModel m_registration{m_settings, m_services.secrets};
    QPointer<MainWindow> m_mainWindow;
    QPointer<ArticleEditor> m_articleEditor;
    QPointer<RegistrationWindow> m_registrationWindow;
    QPointer<AboutWindow> m_aboutWindow;
    std::unique_ptr<SiteJournal> m_siteJournal;
    std::unique_ptr<SiteCheckRun> m_siteCheckRun;
    bool m_shuttingDown = false;
    // The author answered the exit question as the session ended; the
    // windows' closing that follows does not ask again.
    bool m_exitAnswered = false;
    bool m_holdingStartupWork = false;
    void doHeldStartupWork();
    // Gives the window the keyboard after a wait that may have left no
    // window active.
    void reclaimActivation(QWidget* target);
    // What start-up read for the article editor, until it is made; the
    // site list stays after that, as its work may still be reporting.
    std::optional<ArticlePartTexts> m_editorParts;
    std::unique_ptr<PendingSiteList> m_pendingSiteList;
    std::vector<std::function<void()>> m_afterStartupWork;
};

} // namespace quillcast
