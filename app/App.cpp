#include "app/App.h"

#include "about/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/PendingSiteList.h"
#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "article/ArticleEditor.h"
#include "article/TextBoxes.h"
#include "platform/Browser.h"
#include "platform/FeedSource.h"
#include "platform/Toolkit.h"
#include "registration/RegistrationWindow.h"
#include "sitelist/FeedReader.h"
#include "sitelist/SiteListBox.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QUrl>
#include <initializer_list>
#include <utility>

namespace quillcast {

namespace {

// Forgets a window the moment it closes, so that the next reference creates
// it anew even before the closed one has been deleted.
template <typename W> class ForgetOnClose : public QObject
{
public:
    ForgetOnClose(QPointer<W>& slot, QObject* parent) : QObject(parent), m_slot(slot) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && m_slot == watched)
            m_slot = nullptr;
        return false;
    }

private:
    QPointer<W>& m_slot;
};

} // namespace

App::App(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services))
{
}

App::~App()
{
    m_siteCheckRun.reset();
    // Its work reports to the browser, so it ends while that is there.
    m_pendingSiteList.reset();
    // The main window holds the browser, whose pages go before the profile
    // that outlives this object.
    delete m_aboutWindow.data();
    delete m_registrationWindow.data();
    delete m_articleEditor.data();
    delete m_mainWindow.data();
}

StartupFiles App::takeStartupFiles()
{
    if (m_startupFiles.valid())
        return m_startupFiles.get();
    return readStartupFiles(m_settings);
}

MainWindow& App::mainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = new MainWindow(*this);
        m_mainWindow->startUp();
    }
    return *m_mainWindow;
}

ArticleEditor& App::articleEditor()
{
    if (!m_articleEditor) {
        ArticleEditor::Hooks hooks;
        hooks.openSite = [this](const QString& url) { mainWindow().openSite(url); };
        hooks.refreshFromFeed = [this] { readSiteFeed(m_settings.feedUrl()); };
        hooks.nextUnsubmitted = [this] { mainWindow().nextUnsubmittedSite(); };
        hooks.exportJournal = [this] { siteJournal().exportCsv(); };
        hooks.checkSites = [this] { siteCheckRun().start(); };
        hooks.removeDeadSites = [this] { siteJournal().removeDeadSites(); };
        hooks.activated = [this] { siteJournal().refresh(); };
        m_articleEditor = new ArticleEditor(m_settings, m_services.toolkit, std::move(hooks));
        m_articleEditor->setAttribute(Qt::WA_DeleteOnClose);
        m_articleEditor->load();
        // What start-up read goes into the new editor.
        if (m_editorParts) {
            const ArticlePartTexts parts = *std::exchange(m_editorParts, std::nullopt);
            for (size_t i = 0; i < parts.size(); ++i) {
                if (parts[i])
                    m_articleEditor->appendPartText(int(i), *parts[i]);
            }
            if (m_pendingSiteList)
                addSiteEntries(m_pendingSiteList->take());
        }
        // The journal key follows the title and the body.
        const auto articleChanged = [this] {
            if (m_siteJournal)
                m_siteJournal->articleChanged();
        };
        QObject::connect(m_articleEditor->titleEdit, &QLineEdit::textChanged, m_articleEditor,
                         articleChanged);
        QObject::connect(m_articleEditor->bodyEdit, &QPlainTextEdit::textChanged, m_articleEditor,
                         articleChanged);
    }
    return *m_articleEditor;
}

SiteCheckRun& App::siteCheckRun()
{
    if (!m_siteCheckRun)
        m_siteCheckRun = std::make_unique<SiteCheckRun>(*this);
    return *m_siteCheckRun;
}

SiteJournal& App::siteJournal()
{
    if (!m_siteJournal)
        m_siteJournal = std::make_unique<SiteJournal>(*this);
    return *m_siteJournal;
}

RegistrationWindow& App::registrationWindow()
{
    if (!m_registrationWindow) {
        m_registrationWindow = new RegistrationWindow(m_settings, m_services.secrets);
        m_registrationWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_registrationWindow->installEventFilter(
            new ForgetOnClose<RegistrationWindow>(m_registrationWindow, m_registrationWindow));
        m_registrationWindow->loadDetails();
    }
    return *m_registrationWindow;
}

AboutWindow& App::aboutWindow()
{
    if (!m_aboutWindow) {
        m_aboutWindow =
            new AboutWindow(m_settings, m_services.toolkit, m_services.shell, m_services.registry);
        m_aboutWindow->setAttribute(Qt::WA_DeleteOnClose);
        m_aboutWindow->installEventFilter(
            new ForgetOnClose<AboutWindow>(m_aboutWindow, m_aboutWindow));
        m_aboutWindow->load();
    }
    return *m_aboutWindow;
}

void App::shutdown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    if (m_aboutWindow)
        m_aboutWindow->close();
    if (m_registrationWindow)
        m_registrationWindow->close();
    if (m_articleEditor)
        m_articleEditor->closeForGood();
    if (m_mainWindow)
        m_mainWindow->close();
}

void App::readSiteFeed(const QString& feedUrl)
{
    // The wait for the feed can end with no window active (at start-up the
    // main window may not have been activated yet when it began), and
    // access keys need an active window: the author's window gets the
    // keyboard back.
    const QPointer<QWidget> before = QApplication::activeWindow();
    std::optional<QByteArray> body = m_services.feeds.fetch(feedUrl);
    const std::optional<QStringList> entries =
        body ? FeedReader::siteEntries(std::move(*body)) : std::nullopt;
    SiteListBox& list = *articleEditor().siteList;
    if (entries) {
        addSiteEntries(*entries);
    } else {
        m_services.toolkit.messageBox(
            {QStringLiteral("Hmm. For some reason the XML file was not loaded.\r\n"
                            "Please press the Configure Article button and refresh the list.\r\n"
                            "If you still get this error, report this bug at\r\n") +
                 m_settings.makerHost + QStringLiteral("/phpBB2/index.php"),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    }
    MainWindow& window = mainWindow();
    window.browser().goHome();
    window.totalLabel->setText(QString::number(list.count()));
    if (!QApplication::activeWindow()) {
        // With no window to go back to, the keyboard goes to the main
        // window, unless another window is up and about to take it.
        const bool otherWindowUp = (m_articleEditor && m_articleEditor->isVisible()) ||
                                   (m_registrationWindow && m_registrationWindow->isVisible()) ||
                                   (m_aboutWindow && m_aboutWindow->isVisible());
        if (before && before->isVisible())
            before->activateWindow();
        else if (!otherWindowUp && window.isVisible())
            window.activateWindow();
    }
}

void App::addSiteEntries(const QStringList& entries)
{
    SiteListBox& list = *articleEditor().siteList;
    const qsizetype left = entries.size() - list.addEntries(entries);
    if (left <= 0)
        return;
    // After the caller's own work, so that the count is already shown.
    QTimer::singleShot(0, &list, [this, left] {
        m_services.toolkit.messageBox(
            {QStringLiteral("The site list holds at most %1 sites: %2 sites were left out.")
                 .arg(SiteListBox::kMaxEntries)
                 .arg(left),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    });
}

void App::setEditorContent(ArticlePartTexts parts, std::optional<QByteArray> siteListBytes)
{
    m_editorParts = std::move(parts);
    if (siteListBytes)
        m_pendingSiteList = std::make_unique<PendingSiteList>(std::move(*siteListBytes));
}

void App::holdStartupWork(Browser& browser)
{
    m_holdingStartupWork = true;
    const auto release = [this, &browser] {
        if (!std::exchange(m_holdingStartupWork, false))
            return;
        // The editor that the held work makes would otherwise decode and
        // sort a full list on this thread, which the page that was just
        // requested needs as well.
        if (m_editorParts && m_pendingSiteList)
            m_pendingSiteList->start(&browser, [this] { doHeldStartupWork(); });
        else
            doHeldStartupWork();
    };
    QObject::connect(&browser, &Browser::pageRequested, &browser, release,
                     Qt::SingleShotConnection);
    QObject::connect(&browser, &Browser::loadEnded, &browser, release, Qt::SingleShotConnection);
}

void App::doHeldStartupWork()
{
    if (m_shuttingDown)
        return;
    // What the layout left for later: the other windows, made hidden. One
    // that the author has opened meanwhile stays open.
    articleEditor();
    registrationWindow();
    aboutWindow();
    for (const std::function<void()>& work : std::exchange(m_afterStartupWork, {}))
        work();
}

void App::afterStartupWork(std::function<void()> work)
{
    if (m_holdingStartupWork)
        m_afterStartupWork.push_back(std::move(work));
    else
        work();
}

void App::hideOtherWindows()
{
    if (m_holdingStartupWork) {
        for (QWidget* window : std::initializer_list<QWidget*>{
                 m_articleEditor.data(), m_registrationWindow.data(), m_aboutWindow.data()}) {
            if (window)
                window->hide();
        }
        return;
    }
    articleEditor().hide();
    registrationWindow().hide();
    aboutWindow().hide();
}

PageContext App::pageContext()
{
    return PageContext{
        m_settings,
        m_services.toolkit,
        [this] { return articleTexts(); },
        [this] { return accountDetails(); },
        [this] { return siteKeys(); },
        [this](const QString& feedUrl) { readSiteFeed(feedUrl); },
        [this](const QString& url) { siteJournal().recorder().articleFilled(url); },
    };
}

ArticleTexts App::articleTexts()
{
    const ArticleEditor& editor = articleEditor();
    return ArticleTexts{editor.titleEdit->text(), editor.summaryEdit->text(),
                        editor.bodyEdit->text(), editor.resourceEdit->text(),
                        editor.keywordsEdit->text()};
}

AccountDetails App::accountDetails()
{
    RegistrationWindow& f = registrationWindow();
    AccountDetails d;
    d.email = f.emailEdit->text();
    d.password = f.passwordEdit->text();
    d.penName = f.penNameEdit->text();
    d.firstName = f.firstNameEdit->text();
    d.lastName = f.lastNameEdit->text();
    d.address1 = f.address1Edit->text();
    d.address2 = f.address2Edit->text();
    d.city = f.cityEdit->text();
    d.state = f.stateEdit->text();
    d.countryId = f.countryIdentifier();
    d.phone = f.phoneEdit->text();
    d.fax = f.faxEdit->text();
    d.consent = f.consent() == 1;
    return d;
}

QStringList App::siteKeys()
{
    QStringList keys;
    const SiteListBox& list = *articleEditor().siteList;
    for (int i = 0; i < list.count(); ++i) {
        const QString key = entrySite(list.entry(i));
        if (!key.isEmpty())
            keys.append(key);
    }
    keys.removeDuplicates();
    return keys;
}

} // namespace quillcast
