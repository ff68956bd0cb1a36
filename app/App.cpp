#include "app/App.h"

#include "about/AboutWindow.h"
#include "app/ExitQuestion.h"
#include "app/MainWindow.h"
#include "app/PendingSiteList.h"
#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "automation/PageDispatcher.h"
#include "browser/Browser.h"
#include "journal/SiteMarks.h"
#include "models/ArticleModel.h"
#include "models/ArticleRecords.h"
#include "models/FeedReader.h"
#include "models/SiteListFile.h"
#include "platform/CountedText.h"
#include "platform/FeedSource.h"
#include "platform/Toolkit.h"
#include "registration/RegistrationWindow.h"
#include "web/SiteAddress.h"
#include "widgets/Activation.h"
#include "widgets/TextFit.h"

#include <QApplication>
#include <QEvent>
#include <QSessionManager>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <initializer_list>
#include <utility>

namespace quillcast {

namespace {

// Forgets a window the moment it closes, so that the next makeWindows()
// makes it anew even before the closed one has been deleted.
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

template <typename W> void forgetOnClose(QPointer<W>& slot)
{
    slot->installEventFilter(new ForgetOnClose<W>(slot, slot));
}

} // namespace

App::App(Settings settings, Services services)
    : m_settings(std::move(settings)), m_services(std::move(services)),
      m_article(std::make_unique<ArticleModel>()), m_siteList(std::make_unique<SiteList>())
{
    // Each entry's site is worked out once, as it enters the list.
    m_siteList->entries().setSiteKeyFunction(entrySite);
    // The journal keys its records by the article as saved: it works the
    // key of the saved text out while the files still hold it.
    QObject::connect(m_article.get(), &ArticleModel::aboutToSave, m_siteList.get(),
                     [this] { siteJournal().articleAboutToBeSaved(); });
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
}

MainWindow& App::makeMainWindow()
{
    if (!m_mainWindow) {
        m_mainWindow = new MainWindow(*this);
        fitTexts(m_mainWindow);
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
    hooks.refreshFromFeed = [this] { readSiteFeed(m_settings.feedUrl(), FeedUse::Replace); };
    hooks.nextUnsubmitted = [this] { mainWindow().nextUnsubmittedSite(); };
    hooks.exportJournal = [this] { siteJournal().exportCsv(); };
    hooks.checkSites = [this] { siteCheckRun().start(); };
    hooks.removeDeadSites = [this] { siteJournal().removeDeadSites(); };
    hooks.activated = [this] { siteJournal().refresh(); };
    hooks.saved = [this] {
        siteJournal().articleSaved(m_article->text(ArticlePart::Title),
                                   m_article->text(ArticlePart::Body));
    };
    m_articleEditor =
        new ArticleEditor(m_settings, m_services.toolkit, *m_article, siteList(), std::move(hooks));
    m_articleEditor->setAttribute(Qt::WA_DeleteOnClose);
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
    // Closing by the close box discards the window and what was not saved
    // in it: the details are read from the file again.
    struct RereadOnClose : QObject
    {
        RereadOnClose(RegistrationModel& model, QObject* parent) : QObject(parent), model(model) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                model.load();
            return false;
        }
        RegistrationModel& model;
    };
    m_registrationWindow = new RegistrationWindow(m_registration);
    m_registrationWindow->setAttribute(Qt::WA_DeleteOnClose);
    forgetOnClose(m_registrationWindow);
    m_registrationWindow->installEventFilter(
        new RereadOnClose(m_registration, m_registrationWindow));
    m_registrationWindow->loadDetails();
    fitTexts(m_registrationWindow);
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

SiteJournal& App::siteJournal()
{
    if (!m_siteJournal) {
        m_siteJournal = std::make_unique<SiteJournal>(*this);
        showArticleRecords(m_siteJournal->articleRecords());
    }
    return *m_siteJournal;
}

void App::showArticleRecords(const ArticleRecords& records)
{
    // The list shows no marks at all until the records are first read, then
    // a mark (an empty one for none) beside every entry.
    const auto showMarks = [this, &records, shown = false](const QSet<QString>& sites) mutable {
        SiteListModel& entries = m_siteList->entries();
        if (!std::exchange(shown, true))
            entries.setMarkSource([&records](const QString& site) {
                return SiteMark{markIcon(records.markKind(site)), records.markToolTip(site)};
            });
        else if (sites.isEmpty())
            entries.refreshMarks();
        else
            entries.refreshMarks(sites);
    };
    QObject::connect(&records, &ArticleRecords::marksChanged, m_siteList.get(), showMarks);
    QObject::connect(&records, &ArticleRecords::submittedChanged, m_siteList.get(),
                     [this] { showSubmittedCount(); });
    QObject::connect(m_siteList.get(), &SiteList::changed, &records,
                     [this] { showSubmittedCount(); });
}

void App::showSubmittedCount()
{
    const ArticleRecords& records = m_siteJournal->articleRecords();
    if (!m_articleEditor || !records.isLoaded())
        return;
    m_articleEditor->setSubmittedCount(records.submittedCount(m_siteList->entries().siteKeys()),
                                       m_siteList->count());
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

void App::commitData(QSessionManager& manager)
{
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

void App::readSiteFeed(const QString& feedUrl, FeedUse use)
{
    // The wait for the feed can end with no window active (at start-up the
    // main window may not have been activated yet when it began), and
    // access keys need an active window: the author's window gets the
    // keyboard back.
    const QPointer<QWidget> before = QApplication::activeWindow();
    std::optional<QByteArray> body = m_services.feeds.fetch(feedUrl);
    std::optional<QStringList> entries =
        body ? FeedReader::siteEntries(std::move(*body)) : std::nullopt;
    SiteList& list = siteList();
    if (entries && !entries->isEmpty()) {
        tellLeftOut(list.takeFeed(std::move(*entries), use));
    } else {
        m_services.toolkit.messageBox(
            {QCoreApplication::translate(
                 "quillcast::App",
                 "Hmm. For some reason the XML file was not loaded.\r\n"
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
        QWidget* target = before && before->isVisible()          ? before.data()
                          : !otherWindowUp && window.isVisible() ? &window
                                                                 : nullptr;
        if (target)
            reclaimActivation(target);
    }
}

void App::addSiteEntries(const QStringList& entries, const QStringList& keys)
{
    tellLeftOut(int(entries.size()) - m_siteList->add(entries, keys));
}

void App::tellLeftOut(int left)
{
    if (left <= 0)
        return;
    // After the caller's own work, so that the count is already shown.
    QTimer::singleShot(0, m_siteList.get(), [this, left] {
        m_services.toolkit.messageBox(
            {countedText("quillcast::App",
                         QT_TRANSLATE_N_NOOP("quillcast::App",
                                             "The site list holds at most %1 sites: %n site(s) "
                                             "were left out."),
                         left)
                 .arg(SiteList::kMaxEntries),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    });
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
        [this](const QString& site) {
            const Journal* journal = siteJournal().journal();
            return journal ? journal->lastCategoryAt(site) : QString();
        },
        [this](const QString& site) {
            const Journal* journal = siteJournal().journal();
            return journal ? journal->recentCategoriesElsewhere(site) : QStringList();
        },
        [this](const QString& site, const QString& penName) {
            const Journal* journal = siteJournal().journal();
            return journal ? journal->penNameAnswer(site, penName) : QString();
        },
        [this](const QString& site, const QString& penName, const QString& answer) {
            siteJournal().recorder().penNameAnswered(site, penName, answer);
        },
    };
}

ArticleTexts App::articleTexts()
{
    const ArticleModel& article = *m_article;
    return ArticleTexts{article.text(ArticlePart::Title), article.text(ArticlePart::Summary),
                        article.text(ArticlePart::Body), article.text(ArticlePart::Resource),
                        article.text(ArticlePart::Keywords)};
}

AccountDetails App::accountDetails()
{
    const RegistrationModel& model = registration();
    const RegistrationDetails f = model.details();
    AccountDetails d;
    d.email = f.email;
    d.password = f.password;
    d.penName = f.penName;
    d.firstName = f.firstName;
    d.lastName = f.lastName;
    d.address1 = f.address1;
    d.address2 = f.address2;
    d.city = f.city;
    d.state = f.state;
    d.countryId = model.countryIdentifier();
    d.phone = f.phone;
    d.fax = f.fax;
    d.consent = f.consent == 1;
    return d;
}

QStringList App::siteKeys()
{
    return siteList().entries().distinctSiteKeys();
}

} // namespace quillcast
