#include "app/App.h"

#include "about/AboutWindow.h"
#include "app/ArticleShelf.h"
#include "app/ExitQuestion.h"
#include "app/FeedRefresh.h"
#include "app/LastingSession.h"
#include "app/PageWiring.h"
#include "app/PendingSiteList.h"
#include "app/RecordsOnList.h"
#include "app/SiteAccounts.h"
#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "app/Startup.h"
#include "article/ArticleEditor.h"
#include "browser/Browser.h"
#include "journal/Journal.h"
#include "mainwindow/MainWindow.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"
#include "models/ArticleRecords.h"
#include "models/SiteListFile.h"
#include "platform/Toolkit.h"
#include "registration/RegistrationWindow.h"
#include "web/SiteAddress.h"
#include "widgets/Activation.h"
#include "widgets/ForgetOnClose.h"
#include "widgets/TextFit.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QSessionManager>
#include <initializer_list>
#include <utility>

namespace quillcast {

App::App(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services)),
      m_article(std::make_unique<ArticleModel>()),
      m_library(std::make_unique<ArticleLibrary>(m_settings.dataDir)),
      m_shelf(std::make_unique<ArticleShelf>(*this)), m_siteList(std::make_unique<SiteList>())
{
    // Each entry's site is worked out once, as it enters the list.
    m_siteList->entries().setSiteKeyFunction(entrySite);
    // The journal keys its records by the article as saved: it works the
    // key of the saved text out while the files still hold it.
    QObject::connect(m_article.get(), &ArticleModel::aboutToSave, m_siteList.get(),
                     [this] { siteJournal().articleAboutToBeSaved(); });
    m_lasting = std::make_unique<LastingSession>(*this, *m_siteList, *m_article, m_registration);
    activateWindowsOnKeys();
    QObject::connect(m_library.get(), &ArticleLibrary::currentChanged, m_siteList.get(),
                     [this] { showCurrentArticle(); });
    QObject::connect(m_library.get(), &ArticleLibrary::changed, m_siteList.get(), [this] {
        if (m_mainWindow)
            m_mainWindow->setArticleTitle(m_library->current().title);
    });
    // Saved, the article's files hold what pages are filled with.
    QObject::connect(m_article.get(), &ArticleModel::saved, m_siteList.get(), [this] {
        m_filledWithUnsaved = false;
        showUnsavedArticleNotice();
    });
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
    // The journal's threads report to the models' views, which are gone.
    m_siteJournal.reset();
}

StartupFiles App::takeStartupFiles()
{
    if (m_startupFiles.valid())
        return m_startupFiles.get();
    return readStartupFiles(m_settings);
}

SiteList& App::siteList()
{
    takePendingSiteList();
    return *m_siteList;
}

void App::takePendingSiteList()
{
    if (!m_pendingSiteList || m_pendingSiteListTaken)
        return;
    m_pendingSiteListTaken = true;
    const PendingSiteList::Entries pending = m_pendingSiteList->take();
    addSiteEntries(pending.entries, pending.keys);
    m_lasting->restorePlace();
}

MainWindow& App::makeMainWindow()
{
    if (!m_mainWindow) {
        MainWindow::Hooks hooks;
        hooks.makeBrowser = m_services.makeBrowser;
        hooks.startUp = [this](MainWindow& window) {
            holdStartupWork(window.browser());
            runStartup(*this, window);
        };
        hooks.laidOut = [this] { hideOtherWindows(); };
        hooks.confirmExit = [this] { return confirmExit(); };
        hooks.shutdown = [this] { shutdown(); };
        hooks.showArticleEditor = [this] {
            makeWindows();
            presentWindow(m_articleEditor);
        };
        hooks.showRegistrationWindow = [this] {
            makeWindows();
            presentWindow(m_registrationWindow);
        };
        hooks.showAboutWindow = [this] {
            makeWindows();
            presentWindow(m_aboutWindow);
        };
        hooks.nextUnsubmitted = [this](int position) {
            SiteJournal& journal = siteJournal();
            journal.refresh();
            return journal.articleRecords().nextUnsubmitted(position, journal.entrySites());
        };
        hooks.recorder = [this]() -> SubmissionRecorder& { return siteJournal().recorder(); };
        hooks.siteList = [this]() -> SiteList& { return siteList(); };
        hooks.statusLine = [this]() -> StatusLine& { return m_statusLine; };
        hooks.saveArticle = [this] { return saveArticle(); };
        m_mainWindow = new MainWindow(m_settings, m_services.toolkit, m_services.shell,
                                      pageContext(), std::move(hooks));
        fitTexts(m_mainWindow);
        m_lasting->keepMainWindow(*m_mainWindow);
        m_mainWindow->setArticleTitle(m_library->current().title);
        // The position and the count follow the list at once.
        QObject::connect(m_siteList.get(), &SiteList::changed, m_mainWindow,
                         [this] { m_mainWindow->showPosition(); });
        m_mainWindow->startUp();
    }
    return *m_mainWindow;
}

MainWindow& App::mainWindow()
{
    Q_ASSERT(m_mainWindow);
    return *m_mainWindow;
}

ArticleEditor& App::articleEditor()
{
    Q_ASSERT(m_articleEditor);
    return *m_articleEditor;
}

RegistrationWindow& App::registrationWindow()
{
    Q_ASSERT(m_registrationWindow);
    return *m_registrationWindow;
}

AboutWindow& App::aboutWindow()
{
    Q_ASSERT(m_aboutWindow);
    return *m_aboutWindow;
}

namespace {

// The editor's name in the file of window places.
const QString kArticleEditorPlace = QStringLiteral("articleEditor");

} // namespace

QWidget* App::shownArticleEditor() const
{
    return m_articleEditor && m_articleEditor->isVisible() ? m_articleEditor.data() : nullptr;
}

void App::makeWindows()
{
    if (!m_articleEditor)
        makeArticleEditor();
    if (!m_registrationWindow)
        makeRegistrationWindow();
    if (!m_aboutWindow)
        makeAboutWindow();
}

void App::makeArticleEditor()
{
    ArticleEditor::Hooks hooks;
    hooks.openSite = [this](const QString& url) { mainWindow().openSite(url); };
    // The author may be in the middle of a page: the browser stays on it.
    hooks.refreshFromFeed = [this] {
        readSiteFeed(m_settings.feedUrl(), FeedUse::Replace, BrowserAfterFeed::Stay);
    };
    hooks.nextUnsubmitted = [this] { mainWindow().nextUnsubmittedSite(); };
    hooks.exportJournal = [this] { siteJournal().exportCsv(); };
    hooks.checkSites = [this] { siteCheckRun().start(); };
    hooks.removeDeadSites = [this] { siteJournal().removeDeadSites(); };
    hooks.activated = [this] { siteJournal().refresh(); };
    hooks.saved = [this] {
        siteJournal().articleSaved(m_article->text(ArticlePart::Title),
                                   m_article->text(ArticlePart::Body));
    };
    // The editor comes back where the author left it, as large as it was.
    hooks.placeKept = [this](const QRect& client) {
        m_lasting->state().setClientGeometry(kArticleEditorPlace, client);
    };
    hooks.shownOrHidden = [this] { showUnsavedArticleNotice(); };
    hooks.chooser.switchTo = [this](const QString& id) { return m_shelf->switchTo(id); };
    // A new article starts with its title.
    hooks.chooser.newArticle = [this] {
        if (m_shelf->newArticle() && m_articleEditor)
            m_articleEditor->titleEdit->setFocus(Qt::OtherFocusReason);
    };
    hooks.chooser.duplicate = [this] { m_shelf->duplicate(); };
    hooks.chooser.deleteArticle = [this] { m_shelf->deleteCurrent(); };
    hooks.chooser.submittedCounts = [this] { return submittedCounts(); };
    hooks.chooser.showVersions = [this] { m_shelf->showVersions(m_articleEditor); };
    hooks.chooser.showRecord = [this] { m_shelf->showRecord(m_articleEditor); };
    m_articleEditor = new ArticleEditor(m_settings, m_services.toolkit, *m_article, siteList(),
                                        *m_library, std::move(hooks));
    m_articleEditor->setAttribute(Qt::WA_DeleteOnClose);
    keepOnScreen(m_articleEditor, m_lasting->state().clientGeometry(kArticleEditorPlace));
    m_articleEditor->load();
    fitTexts(m_articleEditor);
    m_articleEditor->setCreditLine(creditLine(m_settings.makerHost));
    if (m_siteJournal)
        showSubmittedCount();
    // The editor shows the journal's marks, and a page fill records in it:
    // another thread opens it and reads the article's records now, so that
    // the first of those does not hold up the windows. The editor is made
    // once the first page is under way, so it does not slow the start
    // either.
    siteJournal().openAhead();
}

void App::makeRegistrationWindow()
{
    m_registrationWindow = new RegistrationWindow(m_registration);
    m_registrationWindow->setAttribute(Qt::WA_DeleteOnClose);
    forgetOnClose(m_registrationWindow);
    QObject::connect(m_registrationWindow, &RegistrationWindow::accountsRequested,
                     m_registrationWindow,
                     [this] { siteAccounts().showWindow(m_registrationWindow); });
    m_registrationWindow->loadDetails();
    // Read with the details, so that what cannot be read of it is told at
    // start-up, not at the first sign-up.
    siteAccounts().store();
    fitTexts(m_registrationWindow);
    keepOnScreen(m_registrationWindow);
}

RegistrationModel& App::registration()
{
    if (!m_registration.isLoaded())
        m_registration.load();
    return m_registration;
}

void App::makeAboutWindow()
{
    m_aboutWindow =
        new AboutWindow(m_settings, m_services.toolkit, m_services.shell, m_services.registry);
    m_aboutWindow->setAttribute(Qt::WA_DeleteOnClose);
    forgetOnClose(m_aboutWindow);
    m_aboutWindow->load();
    fitTexts(m_aboutWindow);
}

SiteCheckRun& App::siteCheckRun()
{
    if (!m_siteCheckRun)
        m_siteCheckRun = std::make_unique<SiteCheckRun>(*this);
    return *m_siteCheckRun;
}

SiteAccounts& App::siteAccounts()
{
    if (!m_siteAccounts)
        m_siteAccounts = std::make_unique<SiteAccounts>(*this);
    return *m_siteAccounts;
}

SiteJournal& App::siteJournal()
{
    if (!m_siteJournal) {
        m_siteJournal = std::make_unique<SiteJournal>(*this);
        showRecordsOnList(m_siteJournal->articleRecords(), *m_siteList,
                          [this] { showSubmittedCount(); });
    }
    return *m_siteJournal;
}

void App::shutdown()
{
    if (m_shuttingDown)
        return;
    m_shuttingDown = true;
    if (m_endingOnSignal)
        m_lasting->keepForNextRun();
    else
        m_lasting->endCleanly();
    if (m_aboutWindow)
        m_aboutWindow->close();
    if (m_registrationWindow)
        m_registrationWindow->close();
    if (m_articleEditor)
        m_articleEditor->closeForGood();
    if (m_mainWindow)
        m_mainWindow->close();
}

void App::endOnSignal()
{
    m_endingOnSignal = true;
    m_exitAnswered = true;
    shutdown();
}

void App::commitData(QSessionManager& manager)
{
    // The session may end the program without another word.
    m_lasting->keepForNextRun();
    if (!manager.allowsInteraction())
        return;
    const bool goOn = confirmExit();
    manager.release();
    if (goOn)
        m_exitAnswered = true;
    else
        manager.cancel();
}

bool App::confirmExit()
{
    if (m_shuttingDown || m_exitAnswered)
        return true;
    UnsavedWork unsaved;
    unsaved.article = m_article->differsFromFiles(m_settings.dataDir);
    unsaved.siteList = siteList().differsFrom(m_settings.dataPath(SiteListFile::kFileName));
    unsaved.registration = m_registration.hasUnsavedChanges();
    unsaved.articleFilledIntoPages = unsaved.article && m_filledWithUnsaved;
    if (!unsaved.any())
        return true;
    switch (askAboutUnsavedWork(m_services.toolkit, unsaved, m_mainWindow)) {
    case Toolkit::Answer::Save:
        // Each as its own Save & Close: the editor writes the list and the
        // article together.
        if (unsaved.article || unsaved.siteList) {
            makeWindows();
            if (!m_articleEditor->saveAndClose())
                return false;
        }
        // The journal's work after the save (the "New Article?" question)
        // is done before the program ends.
        if (m_siteJournal)
            m_siteJournal->waitForArticleKey();
        if (unsaved.registration && m_registrationWindow && !m_registrationWindow->saveAndClose())
            return false;
        if (unsaved.registration && !m_registrationWindow) {
            QString reason;
            if (!m_registration.save(&reason)) {
                m_services.toolkit.messageBox({reason, QString(), Toolkit::Buttons::Ok,
                                               Toolkit::Icon::None, Toolkit::Answer::Ok});
                return false;
            }
        }
        return true;
    case Toolkit::Answer::Discard:
        return true;
    default:
        return false;
    }
}

void App::addSiteEntries(const QStringList& entries, const QStringList& keys)
{
    tellSitesLeftOut(m_services.toolkit, m_siteList.get(),
                     int(entries.size()) - m_siteList->add(entries, keys));
}

void App::setStartupContent(ArticlePartTexts parts, std::optional<QByteArray> siteListBytes)
{
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i])
            m_article->setText(kArticleParts[i], *parts[i]);
    }
    if (siteListBytes)
        m_pendingSiteList = std::make_unique<PendingSiteList>(std::move(*siteListBytes));
}

void App::holdStartupWork(Browser& browser)
{
    m_holdingStartupWork = true;
    const auto release = [this, &browser] {
        if (!std::exchange(m_holdingStartupWork, false))
            return;
        // The list's entries would otherwise be decoded and sorted on this
        // thread, which the page that was just requested needs as well.
        if (m_pendingSiteList && !m_pendingSiteListTaken)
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
    takePendingSiteList();
    // What the layout left for later: the other windows, made hidden. One
    // that the author has opened meanwhile stays open.
    makeWindows();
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
    if (!m_holdingStartupWork)
        makeWindows();
    for (QWidget* window : std::initializer_list<QWidget*>{
             m_articleEditor.data(), m_registrationWindow.data(), m_aboutWindow.data()}) {
        if (window)
            window->hide();
    }
}

void App::showSubmittedCount()
{
    const ArticleRecords& records = m_siteJournal->articleRecords();
    if (!m_articleEditor || !records.isLoaded())
        return;
    m_articleEditor->setSubmittedCount(records.submittedCount(m_siteList->entries().siteKeys()),
                                       m_siteList->count());
}

void App::setLibrary(LibraryState state)
{
    const std::optional<ArticleTextSet> unfinished = state.unfinishedSwitch;
    const bool rebuilt = state.rebuilt;
    const bool foundOutside = state.foundOutside;
    m_library->reset(std::move(state));
    QString error;
    if (unfinished && !m_settings.readOnly && !m_library->finishSwitch(*unfinished, &error))
        qWarning("The switch of articles could not be finished: %s", qPrintable(error));
    // Said on the status line: nothing is lost, and nothing asks.
    if (rebuilt)
        m_statusLine.say(QCoreApplication::translate(
            "quillcast::ArticleLibrary",
            "The library's index was missing or damaged: it was made again from the articles."));
    if (foundOutside)
        m_statusLine.say(QCoreApplication::translate(
            "quillcast::ArticleLibrary",
            "The article files were changed outside Quillcast: they are kept as an article of "
            "their own, and the article you had is kept too."));
}

QHash<QString, int> App::submittedCounts()
{
    // Only what is known without waiting: the journal once it is open.
    QHash<QString, int> counts;
    if (!m_siteJournal || !m_siteJournal->isOpen())
        return counts;
    if (Journal* journal = m_siteJournal->journal())
        for (const auto& [key, totals] : journal->articleTotals().asKeyValueRange())
            counts.insert(key, totals.submitted);
    return counts;
}

void App::showCurrentArticle()
{
    // Pages are filled with this article now, saved as it is.
    m_filledWithUnsaved = false;
    showUnsavedArticleNotice();
    if (m_mainWindow)
        m_mainWindow->setArticleTitle(m_library->current().title);
    if (m_siteJournal) {
        m_siteJournal->refresh();
        showSubmittedCount();
    }
}

void App::showUnsavedArticleNotice()
{
    // While the editor is shown, its boxes and its Save & Close are at
    // hand; once it is hidden with changes kept (Cancel, its close box), the
    // pages the author goes on to fill get a text no file holds.
    if (!m_mainWindow || m_shuttingDown)
        return;
    const bool editorShown = m_articleEditor && m_articleEditor->isVisible();
    m_mainWindow->showUnsavedNotice(!editorShown &&
                                    m_article->differsFromFiles(m_settings.dataDir));
}

void App::articlePageFilled(const QString& url)
{
    if (!m_article->differsFromFiles(m_settings.dataDir))
        return;
    m_filledWithUnsaved = true;
    // What the page got is kept, so that no site holds a text no file does.
    m_shelf->keepSentText(url);
}

bool App::saveArticle()
{
    makeWindows();
    return m_articleEditor->saveArticle();
}

PageContext App::pageContext()
{
    return pageContextFor(*this);
}

ArticleTexts App::articleTexts()
{
    return articleTextsOf(*m_article);
}

AccountDetails App::accountDetails()
{
    return accountDetailsOf(registration());
}

void App::readSiteFeed(const QString& feedUrl, FeedUse use, BrowserAfterFeed after)
{
    quillcast::readSiteFeed(*this, feedUrl, use, after);
}

QStringList App::siteKeys()
{
    return siteList().entries().distinctSiteKeys();
}

} // namespace quillcast
