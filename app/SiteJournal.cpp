#include "app/SiteJournal.h"

#include "app/App.h"
#include "app/SiteAccounts.h"
#include "article/ArticleEditor.h"
#include "article/JournalDialogs.h"
#include "article/JournalMessages.h"
#include "article/LibraryDialogs.h"
#include "browser/Browser.h"
#include "journal/JournalCsv.h"
#include "mainwindow/MainWindow.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"
#include "models/SiteList.h"
#include "platform/AppInfo.h"
#include "platform/Toolkit.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QThread>

namespace quillcast {

namespace {

const QString kJournalFile = QStringLiteral("journal.sqlite");

void tell(Toolkit& toolkit, const QString& text)
{
    toolkit.messageBox(
        {text, QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
}

} // namespace

SiteJournal::SiteJournal(App& app)
    : m_app(app),
      // In a data folder that cannot be written the author was told at
      // start that the journal records nothing: no failure is news.
      m_failureTold(app.settings().readOnly),
      m_checks({app.settings().dataPath(kJournalFile), [this] { return journal(); },
                [this](const QList<JournalEntry>& checks) { m_records.takeChecks(checks); },
                [this](const QString& problem) { tellFailure(problem); }}),
      m_export(app.services().toolkit, [this] { return m_app.shownArticleEditor(); })
{
}

SiteJournal::~SiteJournal()
{
    // The thread that opens ahead works on a connection of its own and is let
    // finish: an upgrade under way is one transaction, whole or not at all.
    if (m_openAheadThread) {
        QObject::disconnect(m_openAheadThread.get(), nullptr, &m_context, nullptr);
        m_openAheadThread->wait();
    }
    delete m_upgradeProgress.data();
    // The export is let finish, a key being worked out waited for, and the
    // checks still queued stored, as their members go.
}

QString SiteJournal::journalPath() const
{
    return m_app.settings().dataPath(kJournalFile);
}

void SiteJournal::openAhead()
{
    const QString path = journalPath();
    // A journal is made by its first use, not by the program's start; a
    // new one opens at once anyway.
    if (m_openTried || !QFile::exists(path))
        return;
    m_openTried = true;
    startOpeningAhead(Journal::needsUpgrade(path));
}

Journal* SiteJournal::journal()
{
    if (!m_openTried) {
        m_openTried = true;
        // Not opened ahead: an ordinary open is done here; an upgrade,
        // which takes seconds, still on another thread.
        if (Journal::needsUpgrade(journalPath()))
            startOpeningAhead(true);
    }
    // Also when called again while the thread runs (a page that loads
    // meanwhile records its events): each caller waits for it.
    waitForOpeningAhead();
    if (!m_openDone) {
        m_openDone = true;
        openJournal();
    }
    return m_journal.get();
}

void SiteJournal::startOpeningAhead(bool upgrade)
{
    const QString path = journalPath();
    m_openedAhead = std::make_shared<OpenedAhead>();
    // The thread's own connection does the upgrade, in one transaction as
    // always, checks the file's pages and reads the records, and is closed
    // there; this thread then opens the journal as it is now, without
    // checking the pages again.
    m_openAheadThread.reset(
        QThread::create([result = m_openedAhead, path, settings = m_app.settings(),
                         known = knownArticleKey(), pending = m_keyWork.pending()] {
            Journal opening;
            result->outcome = opening.open(path);
            if (!result->outcome.opened)
                return;
            // The key as articleKey() works it out: the one known, or being
            // worked out, or else the saved files'.
            result->article = !known.isEmpty()  ? known
                              : pending.valid() ? pending.get()
                                                : ArticleModel::savedKey(settings.dataDir);
            result->records = opening.records(result->article);
        }));
    QObject::connect(m_openAheadThread.get(), &QThread::finished, &m_context, [this] {
        openingAheadDone();
        // Opened here as well, while nothing waits for it: the author's
        // first move then pays only for painting the marks.
        if (!m_openDone)
            journal();
    });
    // An ordinary open is over in a fraction of a second and says nothing.
    if (upgrade) {
        QWidget* owner = m_app.hasMainWindow() && m_app.mainWindow().isVisible()
                             ? static_cast<QWidget*>(&m_app.mainWindow())
                             : nullptr;
        m_upgradeProgress = JournalDialogs::upgradeProgress(owner);
    }
    m_openAheadThread->start();
}

void SiteJournal::waitForOpeningAhead()
{
    if (!m_openAheadThread)
        return;
    QEventLoop loop;
    m_openAheadWaits.append(&loop);
    loop.exec();
    m_openAheadWaits.removeOne(&loop);
    // The loop can also have been ended by the program's end.
    openingAheadDone();
}

void SiteJournal::openingAheadDone()
{
    if (!m_openAheadThread)
        return;
    // Finished is told just before the thread ends.
    std::exchange(m_openAheadThread, nullptr)->wait();
    delete m_upgradeProgress.data();
    for (QEventLoop* loop : std::as_const(m_openAheadWaits))
        loop->quit();
}

void SiteJournal::openJournal()
{
    {
        auto journal = std::make_unique<Journal>();
        const QString path = journalPath();
        const std::shared_ptr<OpenedAhead> result = std::exchange(m_openedAhead, nullptr);
        // The open ahead checked the file's pages.
        const bool openedAhead = result && result->outcome.opened;
        Journal::OpenOutcome outcome = journal->open(path, openedAhead);
        // What the thread met counts: a file it had to set aside has been
        // replaced by a new one by now.
        if (result && !result->outcome.setAsidePath.isEmpty()) {
            outcome.setAsidePath = result->outcome.setAsidePath;
            outcome.trouble = result->outcome.trouble;
            outcome.problem = result->outcome.problem;
        }
        if (outcome.opened && openedAhead) {
            // The thread worked the key out from the saved files. Save &
            // Close sets the key before it writes them
            // (articleAboutToBeSaved()), so while none is set the files are
            // still those the thread read.
            if (m_articleKey.isEmpty())
                m_articleKey = result->article;
            m_readAhead = std::move(*result);
        }
        if (!outcome.setAsidePath.isEmpty()) {
            // SQLite's own words are for the troubleshooting notes, not
            // for the author.
            qWarning("The submission journal was set aside: %s", qPrintable(outcome.problem));
            tell(m_app.services().toolkit,
                 JournalMessages::setAside(outcome.trouble, kJournalFile, outcome.setAsidePath));
        }
        if (outcome.readOnly) {
            // Told now, and only now: each event that cannot be stored
            // would say the same.
            m_failureTold = true;
            // The folder, or only the file: the author is told which to
            // give write permission. Tried as the journal tries it: file
            // modes alone say nothing of a read-only file system or of
            // root's rights.
            QTemporaryFile probe(QFileInfo(path).absolutePath() +
                                 QStringLiteral("/.journal-probe-XXXXXX"));
            // A folder that cannot be written was told of at start.
            if (!m_app.settings().readOnly)
                tell(m_app.services().toolkit, JournalMessages::readOnly(!probe.open(), path));
        }
        if (outcome.opened)
            m_journal = std::move(journal);
        else
            tellFailure(outcome.problem);
    }
}

void SiteJournal::tellFailure(const QString& problem)
{
    // Once a run: the author goes on submitting without the journal.
    if (m_failureTold)
        return;
    m_failureTold = true;
    tell(m_app.services().toolkit, JournalMessages::cannotWrite(problem));
}

SubmissionRecorder& SiteJournal::recorder()
{
    if (!m_recorder) {
        // With no journal the recorder writes to a closed one, which stores
        // nothing and is told so once.
        static Journal closed;
        Journal* open = journal();
        SubmissionRecorder::Context context;
        context.siteKeys = [this] { return m_app.siteKeys(); };
        context.articleKey = [this] { return articleKey(); };
        context.now = [this] { return m_app.services().now(); };
        context.recorded = [this](const QString& site) { siteChanged(site); };
        context.failed = [this](const QString& problem) { tellFailure(problem); };
        context.readAnswer = [this](std::function<void(std::optional<AnswerPage>)> done) {
            if (!m_app.hasMainWindow())
                return done(std::nullopt);
            m_app.mainWindow().browser().readAnswerPage(std::move(done));
        };
        context.say = [this](const QString& text) { m_app.statusLine().say(text); };
        context.signupSent = [this](const QString& site) { m_app.siteAccounts().signupSent(site); };
        context.signupAnswered = [this](const QString& site, bool taken, const QString& reason) {
            m_app.siteAccounts().signupAnswered(site, taken, reason);
        };
        context.signupFailed = [this](const QString& site, const QString& why) {
            m_app.siteAccounts().signupFailed(site, why);
        };
        m_recorder = std::make_unique<SubmissionRecorder>(open ? *open : closed, context);
    }
    return *m_recorder;
}

QString SiteJournal::knownArticleKey() const
{
    // The library knows each article's key from start-up on; the key
    // worked out from the files serves a run that has no library read.
    const QString stored = m_app.library().currentKey();
    return stored.isEmpty() ? m_articleKey : stored;
}

QString SiteJournal::articleKey()
{
    // A key being worked out, and what its save did to the records.
    m_keyWork.wait();
    if (!knownArticleKey().isEmpty())
        return knownArticleKey();
    // The thread that reads the journal ahead works the key out too: taken
    // from it (by the open) rather than read again here.
    if (m_articleKey.isEmpty() && m_openedAhead)
        journal();
    if (m_articleKey.isEmpty())
        m_articleKey = ArticleModel::savedKey(m_app.settings().dataDir);
    return m_articleKey;
}

void SiteJournal::articleAboutToBeSaved()
{
    // The article the files hold now is kept in the library before they
    // are replaced: should the save turn out to make a new article, this
    // one keeps its text.
    QString error;
    if (!m_app.library().storeCurrentFromFiles(&error))
        tellLibraryFailure(error);
}

void SiteJournal::articleRead(const QString& title, const QString& body)
{
    if (!knownArticleKey().isEmpty())
        return;
    m_keyWork.workOut(title, body, [this](const QString& key) {
        // A save since has set the key of its own text.
        if (m_articleKey.isEmpty())
            m_articleKey = key;
    });
}

void SiteJournal::articleSaved(const QString& title, const QString& body)
{
    m_keyWork.workOut(title, body, [this](const QString& digest) { textSaved(digest); });
}

void SiteJournal::textSaved(const QString& digest)
{
    ArticleLibrary& library = m_app.library();
    const QString key = library.currentKey();
    bool asNew = false;
    // A corrected title or body of an article that went to sites may be a
    // new article; the key stays the article's either way.
    if (digest != library.current().textDigest) {
        // With no journal yet there is no record to keep, and a save makes none.
        const bool journalMade = m_openTried || QFile::exists(journalPath());
        Journal* open = journalMade ? journal() : nullptr;
        if (open && open->hasArticleEvents(key)) {
            QWidget* owner = m_app.hasArticleEditor() ? &m_app.articleEditor() : nullptr;
            asNew = !JournalDialogs::askCorrectionKeepsRecord(m_app.services().toolkit, owner);
        }
    }
    QString error;
    const bool stored =
        asNew ? library.storeCurrentAsNew(digest, &error) : library.storeCurrent(digest, &error);
    if (!stored)
        tellLibraryFailure(error);
    if (m_records.isLoaded() && library.currentKey() != m_records.article())
        reload();
}

void SiteJournal::tellLibraryFailure(const QString& reason)
{
    LibraryDialogs::tellNotWritten(m_app.services().toolkit, m_app.shownArticleEditor(), reason);
}

const QHash<QString, SiteRecord>& SiteJournal::records()
{
    refresh();
    return m_records.records();
}

QStringList SiteJournal::entrySites()
{
    return m_app.siteList().entries().siteKeys();
}

bool SiteJournal::recordsStale()
{
    return !m_records.isLoaded() || m_records.article() != articleKey();
}

void SiteJournal::refresh()
{
    if (recordsStale())
        reload();
}

std::optional<QHash<QString, SiteRecord>> SiteJournal::takeRecordsReadAhead(const QString& article)
{
    std::optional<OpenedAhead> ahead = std::exchange(m_readAhead, std::nullopt);
    // Every change goes through the journal opened here, after the thread
    // read (journal() waits for it), but not every one through journal():
    // the recorder keeps the journal it was given and writes through it,
    // and the checks handed aside are stored on a connection of the
    // writer's own. So what was read is still what the file holds only
    // while nothing has been begun through the one and no writer made.
    if (!ahead || !m_journal || ahead->article != article || m_journal->writesBegun() != 0 ||
        m_checks.writerMade())
        return std::nullopt;
    return std::move(ahead->records);
}

void SiteJournal::reload()
{
    m_checks.storeNow();
    // First, as it may wait for the thread that opens ahead: its key is taken.
    Journal* open = journal();
    const QString article = articleKey();
    if (std::optional<QHash<QString, SiteRecord>> ahead = takeRecordsReadAhead(article))
        m_records.reset(article, std::move(*ahead));
    else
        m_records.reset(article, open ? open->records(article) : QHash<QString, SiteRecord>{});
}

void SiteJournal::siteChanged(const QString& site)
{
    if (recordsStale()) {
        reload();
        return;
    }
    if (Journal* open = journal())
        m_records.setRecord(site, open->record(m_records.article(), site));
}

void SiteJournal::recordCheck(const QString& entry, const QString& state, const QString& detail)
{
    const QString site = entrySite(entry);
    if (site.isEmpty())
        return;
    m_checks.queue({QString(), site, JournalEvent::Checked, m_app.services().now(), state, detail});
}

void SiteJournal::removeDeadSites()
{
    flushChecks();
    refresh();
    const QList<int> doomed = JournalDialogs::askDeadSitesToRemove(
        m_app.services().toolkit, m_app.shownArticleEditor(), m_records.deadSites(entrySites()));
    // The selection is the author's place in the list: it stays on its
    // entry when that entry stays, and where it was when it goes.
    if (!doomed.isEmpty())
        m_app.siteList().remove(doomed);
    refresh();
}

void SiteJournal::exportCsv()
{
    // The file says which article it is of, and of which day, so that the
    // exports of several articles and days do not replace one another.
    const QString suggested = exportFileName(m_app.article().text(ArticlePart::Title),
                                             m_app.services().now().toLocalTime().date());
    m_export.start(suggested, [this] {
        // Whatever the marks show is in the file before its second
        // connection reads it.
        flushChecks();
        refresh();
        const SiteList& list = m_app.siteList();
        return JournalExportRun::Source{journal() ? journalPath() : QString(), articleKey(),
                                        list.entryTexts(), list.entries().siteKeys()};
    });
}

} // namespace quillcast
