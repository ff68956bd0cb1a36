#include "app/App.h"

#include "about/AboutWindow.h"
#include "app/MainWindow.h"
#include "app/PendingSiteList.h"
#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "automation/PageDispatcher.h"
#include "browser/Browser.h"
#include "models/FeedReader.h"
#include "platform/CountedText.h"
#include "platform/FeedSource.h"
#include "platform/Toolkit.h"
#include "registration/RegistrationWindow.h"
#include "web/SiteAddress.h"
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
        fitTexts(m_mainWindow);
        m_mainWindow->startUp();
    }
    return *m_mainWindow;
}

ArticleEditor& App::articleEditor()
{
    if (!m_articleEditor) {
        ArticleEditor::Hooks hooks;
        hooks.openSite = [this](const QString& url) { mainWindow().openSite(url); };
        hooks.refreshFromFeed = [this] { readSiteFeed(m_settings.feedUrl(), FeedUse::Replace); };
        hooks.nextUnsubmitted = [this] { mainWindow().nextUnsubmittedSite(); };
        hooks.exportJournal = [this] { siteJournal().exportCsv(); };
        hooks.checkSites = [this] { siteCheckRun().start(); };
        hooks.removeDeadSites = [this] { siteJournal().removeDeadSites(); };
        hooks.activated = [this] { siteJournal().refresh(); };
        hooks.aboutToSave = [this] { siteJournal().articleAboutToBeSaved(); };
        hooks.saved = [this] {
            siteJournal().articleSaved(m_articleEditor->titleEdit->text(),
                                       m_articleEditor->bodyEdit->text());
        };
        m_articleEditor = new ArticleEditor(m_settings, m_services.toolkit, std::move(hooks));
        // Each entry's site is worked out once, as it enters the list.
        m_articleEditor->siteList->entryModel().setSiteKeyFunction(entrySite);
        m_articleEditor->setAttribute(Qt::WA_DeleteOnClose);
        m_articleEditor->load();
        fitTexts(m_articleEditor);
        m_articleEditor->setCreditLine(creditLine(m_settings.makerHost));
        // What start-up read goes into the new editor.
        if (m_editorParts) {
            const ArticlePartTexts parts = *std::exchange(m_editorParts, std::nullopt);
            for (size_t i = 0; i < parts.size(); ++i) {
                if (parts[i])
                    m_articleEditor->appendPartText(int(i), *parts[i]);
            }
            if (m_pendingSiteList) {
                const PendingSiteList::Entries pending = m_pendingSiteList->take();
                addSiteEntries(pending.entries, pending.keys);
            }
        }
        // The main window's position and count follow the list at once.
        const auto showPosition = [this] {
            if (m_mainWindow)
                m_mainWindow->showPosition();
        };
        SiteListBox* list = m_articleEditor->siteList;
        QAbstractItemModel* model = list->model();
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            QObject::connect(model, signal, m_articleEditor, showPosition);
        QObject::connect(model, &QAbstractItemModel::modelReset, m_articleEditor, showPosition);
        QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged,
                         m_articleEditor, showPosition);
        // The editor shows the journal's marks, and a page fill records in
        // it: another thread opens it and reads the article's records now,
        // so that the first of those does not hold up the windows. The
        // editor is made once the first page is under way, so it does not
        // slow the start either.
        siteJournal().openAhead();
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
        // Closing by the close box discards the window and what was not
        // saved in it: the details are read from the file again.
        struct RereadOnClose : QObject
        {
            RereadOnClose(RegistrationModel& model, QObject* parent) : QObject(parent), model(model)
            {
            }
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
        m_registrationWindow->installEventFilter(
            new ForgetOnClose<RegistrationWindow>(m_registrationWindow, m_registrationWindow));
        m_registrationWindow->installEventFilter(
            new RereadOnClose(m_registration, m_registrationWindow));
        m_registrationWindow->loadDetails();
        fitTexts(m_registrationWindow);
    }
    return *m_registrationWindow;
}

RegistrationModel& App::registration()
{
    if (!m_registration.isLoaded())
        m_registration.load();
    return m_registration;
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
        fitTexts(m_aboutWindow);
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
    const bool article = m_articleEditor && m_articleEditor->articleUnsaved();
    const bool siteList = m_articleEditor && m_articleEditor->siteListUnsaved();
    const bool details = m_registration.hasUnsavedChanges();
    if (!article && !details && !siteList)
        return true;
    // One whole question for each set of unsaved work, as a translator
    // needs it: the names, the joining words and the verb's number all
    // differ between languages.
    static const char* const kQuestions[] = {
        nullptr,
        QT_TRANSLATE_NOOP("quillcast::App", "The article has changes that are not saved.\r\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App",
                          "The registration details have changes that are not saved.\r\n"
                          "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The article and the registration details have "
                                            "changes that are not saved.\r\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The site list has changes that are not saved.\r\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App",
                          "The article and the site list have changes that are not saved.\r\n"
                          "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The registration details and the site list have "
                                            "changes that are not saved.\r\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The article, the registration details and the "
                                            "site list have changes that are not saved.\r\n"
                                            "Save them before Quillcast closes?"),
    };
    const int unsaved = (article ? 1 : 0) | (details ? 2 : 0) | (siteList ? 4 : 0);
    Toolkit::Message question{QCoreApplication::translate("quillcast::App", kQuestions[unsaved]),
                              QString(), Toolkit::Buttons::SaveDiscardCancel, Toolkit::Icon::None,
                              Toolkit::Answer::Save};
    question.owner = m_mainWindow;
    switch (m_services.toolkit.messageBox(question)) {
    case Toolkit::Answer::Save:
        // Each as its own Save & Close: the editor writes the list and the
        // article together.
        if ((article || siteList) && !m_articleEditor->saveAndClose())
            return false;
        // The journal's work after the save (the "New Article?" question)
        // is done before the program ends.
        if (m_siteJournal)
            m_siteJournal->waitForArticleKey();
        if (details && m_registrationWindow && !m_registrationWindow->saveAndClose())
            return false;
        if (details && !m_registrationWindow) {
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
    SiteListBox& list = *articleEditor().siteList;
    // A feed that names no site is as good as none: the list the author has
    // is worth more than an empty one.
    if (entries && !entries->isEmpty()) {
        if (use == FeedUse::Replace) {
            // The author keeps their place when the feed still lists it.
            const QString selected =
                list.selectedIndex() >= 0 ? list.entry(list.selectedIndex()) : QString();
            list.clear();
            addSiteEntries(*entries);
            // Set either way: a focused view may have picked an entry of
            // its own when its rows were replaced.
            list.setSelectedIndex(selected.isNull() ? -1 : int(list.entries().indexOf(selected)));
        } else {
            // Sites the list holds already are not added again, however
            // often the feed is read.
            const QStringList held = list.entries();
            const QSet<QString> known(held.cbegin(), held.cend());
            entries->removeIf([&known](const QString& entry) { return known.contains(entry); });
            addSiteEntries(*entries);
        }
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

void App::reclaimActivation(QWidget* target)
{
    target->activateWindow();
    // The window manager may already have given the window the input focus
    // while the feed's modal progress dialog was closing: Qt then handed
    // that focus on to the dialog, which was going, and has no active window
    // at all, so access keys and shortcuts go nowhere although the window
    // has the keyboard. The window manager sees nothing to change and sends
    // no new focus, so Qt is told which window is active.
    const QPointer<QWidget> window = target;
    QTimer::singleShot(250, target, [window] {
        if (window && window->isVisible() && !QApplication::activeWindow() &&
            !QApplication::activeModalWidget())
            QApplication::setActiveWindow(window);
    });
}

void App::addSiteEntries(const QStringList& entries, const QStringList& keys)
{
    SiteListBox& list = *articleEditor().siteList;
    const qsizetype left = entries.size() - list.addEntries(entries, keys);
    if (left <= 0)
        return;
    // After the caller's own work, so that the count is already shown.
    QTimer::singleShot(0, &list, [this, left] {
        m_services.toolkit.messageBox(
            {countedText("quillcast::App",
                         QT_TRANSLATE_N_NOOP("quillcast::App",
                                             "The site list holds at most %1 sites: %n site(s) "
                                             "were left out."),
                         left)
                 .arg(SiteListBox::kMaxEntries),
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
    const ArticleEditor& editor = articleEditor();
    return ArticleTexts{editor.titleEdit->text(), editor.summaryEdit->text(),
                        editor.bodyEdit->text(), editor.resourceEdit->text(),
                        editor.keywordsEdit->text()};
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
    return articleEditor().siteList->entryModel().distinctSiteKeys();
}

} // namespace quillcast
