#pragma once

#include "automation/PageContext.h"
#include "platform/AppInfo.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace quillcast {

class Browser;
class FeedSource;
class MainWindow;
class ArticleEditor;
class RegistrationWindow;
class AboutWindow;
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

    MainWindow& mainWindow();
    ArticleEditor& articleEditor();
    RegistrationWindow& registrationWindow();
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

    // Loads the site-list feed at the address and adds its sites to the
    // list; tells the author when it cannot be loaded; then sends the
    // browser home and shows the new count.
    void readSiteFeed(const QString& feedUrl);
    // Adds entries to the site list; says how many were left out when the
    // list fills up.
    void addSiteEntries(const QStringList& entries);
    // What the page steps of the main window's browser draw on.
    PageContext pageContext();
    // The article as the article editor holds it now.
    ArticleTexts articleTexts();
    // The registration details as the registration window holds them now.
    AccountDetails accountDetails();
    // The siteKey() of every entry of the site list.
    QStringList siteKeys();

private:
    Settings m_settings;
    Services m_services;
    QPointer<MainWindow> m_mainWindow;
    QPointer<ArticleEditor> m_articleEditor;
    QPointer<RegistrationWindow> m_registrationWindow;
    QPointer<AboutWindow> m_aboutWindow;
    std::unique_ptr<SiteJournal> m_siteJournal;
    std::unique_ptr<SiteCheckRun> m_siteCheckRun;
    bool m_shuttingDown = false;
};

} // namespace quillcast
