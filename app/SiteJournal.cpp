#include "app/SiteJournal.h"

#include "platform/AppInfo.h"

#include "app/App.h"
#include "app/MainWindow.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "journal/JournalCsv.h"
#include "journal/JournalWriter.h"
#include "journal/SiteMarks.h"
#include "models/ArticleFiles.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"
#include "web/SiteAddress.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace quillcast {

namespace {

const QString kJournalFile = QStringLiteral("journal.sqlite");
// Texts longer than this (title and body) have their key worked out on
// another thread after Save & Close, as the editor writes them.
constexpr qsizetype kKeyAtOnce = MultiLineBox::kLoadAtOnce;

void tell(Toolkit& toolkit, const QString& text)
{
    toolkit.messageBox(
        {text, QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
}

// Why a journal was set aside, as the author knows it.
QString unreadableJournalText(Journal::OpenOutcome::Trouble trouble)
{
    using Trouble = Journal::OpenOutcome::Trouble;
    switch (trouble) {
    case Trouble::NotAJournal:
        return QCoreApplication::translate(
                   "quillcast::SiteJournal",
                   "The file %1 is not a submission journal and could not be read.")
            .arg(kJournalFile);
    case Trouble::Newer:
        return QCoreApplication::translate(
            "quillcast::SiteJournal", "The submission journal was written by a newer version of "
                                      "Quillcast and could not be read.");
    case Trouble::Damaged:
    case Trouble::None:
        break;
    }
    return QCoreApplication::translate("quillcast::SiteJournal",
                                       "The submission journal is damaged and could not be read.");
}

// The key of the article as the data folder's files hold it: edits count
// once they are saved. Reads the files, so it may run on any thread.
QString savedArticleKey(const Settings& settings)
{
    const auto saved = [&settings](ArticlePart part) {
        return ArticleFiles::read(settings.dataPath(ArticleFiles::fileName(part)), part)
            .value_or(QString());
    };
    return articleDigest(saved(ArticlePart::Title), saved(ArticlePart::Body));
}

} // namespace

SiteJournal::SiteJournal(App& app)
    : m_app(app),
      // In a data folder that cannot be written the author was told at
      // start that the journal records nothing: no failure is news.
      m_failureTold(app.settings().readOnly)
{
}

SiteJournal::~SiteJournal()
{
    // An export under way is let finish: the author asked for the file, and
    // it is written whole or not at all. Its report goes nowhere now.
    if (m_exportThread) {
        QObject::disconnect(m_exportThread.get(), nullptr, &m_context, nullptr);
        m_exportThread->wait();
    }
    delete m_exportProgress.data();
    // The thread that opens ahead works on a connection of its own and is let
    // finish: an upgrade under way is one transaction, whole or not at all.
    if (m_openAheadThread) {
        QObject::disconnect(m_openAheadThread.get(), nullptr, &m_context, nullptr);
        m_openAheadThread->wait();
    }
    delete m_upgradeProgress.data();
    // A key still being worked out has no journal left to go to: the exit
    // question's Save waits for it (waitForArticleKey()).
    if (m_keyThread) {
        QObject::disconnect(m_keyThread.get(), nullptr, &m_context, nullptr);
        m_keyThread->wait();
    }
    // Checks still queued are stored; there is no list left to show them.
    storeChecks();
}

void SiteJournal::openAhead()
{
    const QString path = m_app.settings().dataPath(kJournalFile);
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
        if (Journal::needsUpgrade(m_app.settings().dataPath(kJournalFile)))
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
    const QString path = m_app.settings().dataPath(kJournalFile);
    m_openedAhead = std::make_shared<OpenedAhead>();
    // The thread's own connection does the upgrade, in one transaction as
    // always, checks the file's pages and reads the records, and is closed
    // there; this thread then opens the journal as it is now, without
    // checking the pages again.
    m_openAheadThread.reset(
        QThread::create([result = m_openedAhead, path, settings = m_app.settings(),
                         known = m_articleKey, pending = m_pendingKey] {
            Journal opening;
            result->outcome = opening.open(path);
            if (!result->outcome.opened)
                return;
            // The key as articleKey() works it out: the one known, or being
            // worked out, or else the saved files'.
            result->article = !known.isEmpty()  ? known
                              : pending.valid() ? pending.get()
                                                : savedArticleKey(settings);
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
        auto* progress = new QProgressDialog(
            QCoreApplication::translate("quillcast::SiteJournal", "Upgrading the journal..."),
            QString(), 0, 0, owner, Qt::Dialog);
        progress->setObjectName(QStringLiteral("upgradeProgressDialog"));
        // As every window of the program is called, not by the process's name.
        progress->setWindowTitle(AppInfo::title());
        progress->setAttribute(Qt::WA_DeleteOnClose);
        // Nothing is to be started meanwhile; the windows still repaint.
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setCancelButton(nullptr);
        // A short upgrade is over before it would show.
        progress->setMinimumDuration(300);
        m_upgradeProgress = progress;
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
        const QString path = m_app.settings().dataPath(kJournalFile);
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
                 unreadableJournalText(outcome.trouble) +
                     QCoreApplication::translate(
                         "quillcast::SiteJournal",
                         "\r\nIt was kept as %1, and a new journal was started.")
                         .arg(QDir::toNativeSeparators(outcome.setAsidePath)));
        }
        if (outcome.readOnly) {
            // Told now, and only now: each event that cannot be stored
            // would say the same.
            m_failureTold = true;
            // The folder, or only the file: the author is told which to
            // give write permission.
            const QString folder = QFileInfo(path).absolutePath();
            // Tried as the journal tries it: file modes alone say nothing
            // of a read-only file system or of root's rights.
            QTemporaryFile probe(folder + QStringLiteral("/.journal-probe-XXXXXX"));
            // A folder that cannot be written was told of at start.
            if (!m_app.settings().readOnly)
                tell(m_app.services().toolkit,
                     probe.open()
                         ? QCoreApplication::translate(
                               "quillcast::SiteJournal",
                               "The submission journal is a file Quillcast cannot write "
                               "to.\r\nIts marks are shown, but new events cannot be stored "
                               "until Quillcast can write to %1.")
                               .arg(QDir::toNativeSeparators(path))
                         : QCoreApplication::translate(
                               "quillcast::SiteJournal",
                               "The submission journal is in a folder Quillcast cannot write "
                               "to.\r\nIts marks are shown, but new events cannot be stored "
                               "until Quillcast can write to %1.")
                               .arg(QDir::toNativeSeparators(folder)));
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
    tell(m_app.services().toolkit,
         QCoreApplication::translate(
             "quillcast::SiteJournal",
             "The submission journal cannot be written (%1).\r\n"
             "Quillcast goes on, but will not record where the article went.")
             .arg(problem));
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
        m_recorder = std::make_unique<SubmissionRecorder>(open ? *open : closed, context);
    }
    return *m_recorder;
}

QString SiteJournal::articleKey()
{
    // A key being worked out, and what its save did to the records.
    waitForArticleKey();
    // The thread that reads the journal ahead works the key out too: taken
    // from it (by the open) rather than read again here.
    if (m_articleKey.isEmpty() && m_openedAhead)
        journal();
    if (m_articleKey.isEmpty())
        m_articleKey = savedArticleKey(m_app.settings());
    return m_articleKey;
}

void SiteJournal::articleAboutToBeSaved()
{
    // articleSaved() compares this key with the new text's; worked out
    // after the files are written, it would be the new text's own, and a
    // correction would lose its record. With no journal there is no record
    // to keep, and a long body is not read for nothing.
    if (m_articleKey.isEmpty() && QFile::exists(m_app.settings().dataPath(kJournalFile)))
        articleKey();
}

void SiteJournal::articleRead(const QString& title, const QString& body)
{
    workOutKey(title, body, [this](const QString& key) {
        // A save since has set the key of its own text.
        if (m_articleKey.isEmpty())
            m_articleKey = key;
    });
}

void SiteJournal::articleSaved(const QString& title, const QString& body)
{
    workOutKey(title, body, [this](const QString& after) { keySaved(after); });
}

void SiteJournal::workOutKey(const QString& title, const QString& body,
                             std::function<void(const QString&)> then)
{
    // An earlier key's work first: the events keep their order.
    waitForArticleKey();
    // A short text's key costs next to nothing.
    if (title.size() + body.size() <= kKeyAtOnce) {
        then(articleDigest(title, body));
        return;
    }
    // The texts are shared with the editor's boxes, which replace theirs
    // rather than change them, so the thread reads them safely. The thread
    // that opens the journal ahead may wait for the key too.
    auto promise = std::make_shared<std::promise<QString>>();
    m_pendingKey = promise->get_future().share();
    m_keyArrived = std::move(then);
    m_keyThread.reset(QThread::create(
        [promise, title, body] { promise->set_value(articleDigest(title, body)); }));
    QObject::connect(m_keyThread.get(), &QThread::finished, &m_context, [this] { keyArrived(); });
    m_keyThread->start();
}

void SiteJournal::waitForArticleKey()
{
    if (!m_keyThread)
        return;
    QEventLoop loop;
    m_keyWaits.append(&loop);
    loop.exec();
    m_keyWaits.removeOne(&loop);
    // The loop can also have been ended by the program's end.
    keyArrived();
}

void SiteJournal::keyArrived()
{
    if (!m_keyThread)
        return;
    // Finished is told just before the thread ends.
    std::exchange(m_keyThread, nullptr)->wait();
    for (QEventLoop* loop : std::as_const(m_keyWaits))
        loop->quit();
    const QString key = std::exchange(m_pendingKey, {}).get();
    std::exchange(m_keyArrived, nullptr)(key);
}

void SiteJournal::keySaved(const QString& after)
{
    const QString before = articleKey();
    if (after == before)
        return;
    // With no journal yet there is no record to keep, and a save makes none.
    const bool journalMade = m_openTried || QFile::exists(m_app.settings().dataPath(kJournalFile));
    Journal* open = journalMade ? journal() : nullptr;
    if (open && open->hasArticleEvents(before)) {
        Toolkit::Message question{
            QCoreApplication::translate(
                "quillcast::SiteJournal",
                "The title or the body of the article has changed.\r\n"
                "Is this a new article?\r\n\r\n"
                "No: the corrected article keeps its record of the sites it went to.\r\n"
                "Yes: a new record is started; the old one stays in the journal."),
            QCoreApplication::translate("quillcast::SiteJournal", "New Article?"),
            Toolkit::Buttons::YesNo, Toolkit::Icon::None, Toolkit::Answer::No};
        question.owner = m_app.hasArticleEditor() ? &m_app.articleEditor() : nullptr;
        if (m_app.services().toolkit.messageBox(question) == Toolkit::Answer::No &&
            !open->moveArticle(before, after))
            tellFailure(open->lastError());
    }
    m_articleKey = after;
    if (m_loaded)
        reload();
}

const QHash<QString, SiteRecord>& SiteJournal::records()
{
    if (!m_loaded || m_loadedArticle != articleKey())
        reload();
    return m_records;
}

QStringList SiteJournal::entrySites()
{
    return m_app.articleEditor().siteList->entryModel().siteKeys();
}

void SiteJournal::refresh()
{
    if (!m_loaded || m_loadedArticle != articleKey()) {
        reload();
        return;
    }
    // The list may have changed since: the count follows it.
    showCount();
}

std::optional<QHash<QString, SiteRecord>> SiteJournal::takeRecordsReadAhead()
{
    std::optional<OpenedAhead> ahead = std::exchange(m_readAhead, std::nullopt);
    // Every change goes through the journal opened here, after the thread
    // read (journal() waits for it), but not every one through journal():
    // the recorder keeps the journal it was given and writes through it,
    // and the checks handed aside are stored on a connection of the
    // writer's own. So what was read is still what the file holds only
    // while nothing has been begun through the one and no writer made.
    if (!ahead || !m_journal || ahead->article != m_loadedArticle ||
        m_journal->writesBegun() != 0 || m_checkWriter)
        return std::nullopt;
    return std::move(ahead->records);
}

void SiteJournal::reload()
{
    storeChecks();
    // First, as it may wait for the thread that opens ahead: its key is taken.
    Journal* open = journal();
    m_loaded = true;
    m_loadedArticle = articleKey();
    if (std::optional<QHash<QString, SiteRecord>> ahead = takeRecordsReadAhead())
        m_records = std::move(*ahead);
    else
        m_records = open ? open->records(m_loadedArticle) : QHash<QString, SiteRecord>{};
    SiteListModel& entries = m_app.articleEditor().siteList->entryModel();
    if (!m_marksShown) {
        m_marksShown = true;
        entries.setMarkSource([this](const QString& site) {
            const auto it = m_records.constFind(site);
            if (it == m_records.cend())
                return SiteMark{markIcon(MarkKind::None), QString()};
            return SiteMark{markIcon(markKind(*it)), markToolTip(*it)};
        });
    } else {
        entries.refreshMarks();
    }
    showCount();
}

void SiteJournal::showCount()
{
    ArticleEditor& editor = m_app.articleEditor();
    editor.setSubmittedCount(submittedCount(entrySites(), m_records), editor.siteList->count());
}

void SiteJournal::siteChanged(const QString& site)
{
    if (!m_loaded || m_loadedArticle != articleKey()) {
        reload();
        return;
    }
    Journal* open = journal();
    if (!open)
        return;
    const SiteRecord record = open->record(m_loadedArticle, site);
    const bool wasSubmitted = m_records.value(site).submittedAt.isValid();
    m_records.insert(site, record);
    m_app.articleEditor().siteList->entryModel().refreshMarks({site});
    if (wasSubmitted != record.submittedAt.isValid())
        showCount();
}

void SiteJournal::recordCheck(const QString& entry, const QString& state, const QString& detail)
{
    const QString site = entrySite(entry);
    if (site.isEmpty())
        return;
    m_pendingChecks.append(
        {QString(), site, JournalEvent::Checked, m_app.services().now(), state, detail});
    // A batch's transaction and repaint grow with its rows: when results
    // come quickly (sites that refuse at once), a batch is stored before it
    // grows long enough to hold up the window.
    if (m_pendingChecks.size() >= kChecksPerBatch)
        storeChecksAside();
}

void SiteJournal::storeChecksAside()
{
    if (m_pendingChecks.isEmpty())
        return;
    if (!m_checkWriter) {
        Journal* open = journal();
        if (!open || open->isReadOnly()) {
            // Stored here, as anything else, or told that it cannot be.
            flushChecks();
            return;
        }
        // A batch's commit waits for the disk, which can take tens of
        // milliseconds on a busy machine: a connection of its own on
        // another thread waits instead of the windows.
        m_checkWriter =
            std::make_unique<JournalWriter>(m_app.settings().dataPath(kJournalFile), [this] {
                QMetaObject::invokeMethod(
                    &m_context,
                    [this] {
                        const QSet<QString> sites = takeStoredChecks();
                        if (m_loaded && !sites.isEmpty() && m_app.hasArticleEditor())
                            m_app.articleEditor().siteList->entryModel().refreshMarks(sites);
                    },
                    Qt::QueuedConnection);
            });
    }
    m_checkWriter->store(std::exchange(m_pendingChecks, {}));
}

QSet<QString> SiteJournal::takeStoredChecks()
{
    QSet<QString> sites;
    if (!m_checkWriter)
        return sites;
    for (const JournalWriter::Outcome& outcome : m_checkWriter->takeOutcomes()) {
        if (!outcome.problem.isEmpty()) {
            tellFailure(outcome.problem);
            continue;
        }
        noteStoredChecks(outcome.entries, sites);
    }
    return sites;
}

QSet<QString> SiteJournal::storeChecks()
{
    QSet<QString> handedAside;
    if (m_checkWriter) {
        m_checkWriter->finish();
        handedAside = takeStoredChecks();
    }
    if (m_pendingChecks.isEmpty())
        return handedAside;
    const QList<JournalEntry> pending = std::exchange(m_pendingChecks, {});
    Journal* open = journal();
    if (!open)
        return handedAside;
    if (!open->recordAll(pending)) {
        tellFailure(open->lastError());
        return handedAside;
    }
    QSet<QString> sites = handedAside;
    noteStoredChecks(pending, sites);
    return sites;
}

void SiteJournal::noteStoredChecks(const QList<JournalEntry>& checks, QSet<QString>& sites)
{
    for (const JournalEntry& check : checks) {
        sites.insert(check.site);
        if (m_loaded) {
            // A check changes only the check of its site's record.
            SiteRecord& record = m_records[check.site];
            record.checkedAt = check.at;
            record.checkState = check.state;
            record.checkDetail = check.detail;
        }
    }
}

void SiteJournal::flushChecks()
{
    const QSet<QString> sites = storeChecks();
    if (m_loaded && !sites.isEmpty())
        m_app.articleEditor().siteList->entryModel().refreshMarks(sites);
}

void SiteJournal::removeDeadSites()
{
    flushChecks();
    refresh();
    SiteListBox& list = *m_app.articleEditor().siteList;
    const QStringList sites = entrySites();
    QList<int> dead;
    QList<int> doubtful;
    int checked = 0;
    for (int i = 0; i < sites.size(); ++i) {
        const QString state = m_records.value(sites.at(i)).checkState;
        if (!state.isEmpty())
            ++checked;
        if (state == QLatin1String("dead"))
            dead.append(i);
        else if (state == QLatin1String("moved") || state == QLatin1String("not-directory"))
            doubtful.append(i);
    }
    Toolkit& toolkit = m_app.services().toolkit;
    if (dead.isEmpty() && doubtful.isEmpty()) {
        tell(toolkit, QCoreApplication::translate(
                          "quillcast::SiteJournal",
                          "No site of the list was found dead. Check Sites finds them."));
        return;
    }
    QList<int> doomed;
    QWidget* editor = &m_app.articleEditor();
    const auto ask = [&](const QString& prompt) {
        return toolkit.messageBox(
                   {prompt,
                    QCoreApplication::translate("quillcast::SiteJournal", "Remove Dead Sites"),
                    Toolkit::Buttons::YesNo, Toolkit::Icon::None, Toolkit::Answer::No,
                    editor->isVisible() ? editor : nullptr}) == Toolkit::Answer::Yes;
    };
    // When most sites look dead, the author's own connection is the likelier
    // culprit (offline, a proxy, a firewall): one more question, which
    // defaults to keeping them.
    const bool mostlyDead = dead.size() * 2 > checked;
    if (!dead.isEmpty() &&
        ask(countedText("quillcast::SiteJournal",
                        QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                            "Remove the %n dead site(s) from the list?"),
                        dead.size())) &&
        (!mostlyDead ||
         ask(countedText("quillcast::SiteJournal",
                         QT_TRANSLATE_N_NOOP(
                             "quillcast::SiteJournal",
                             "%n of the %1 sites checked were found dead. So many usually means "
                             "the check could not get out (no connection, a proxy or a "
                             "firewall) rather than that the sites are gone.\r\n"
                             "Remove the %n dead site(s) all the same?"),
                         dead.size())
                 .arg(checked))))
        doomed += dead;
    if (!doubtful.isEmpty() &&
        ask(countedText("quillcast::SiteJournal",
                        QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                            "%n site(s) moved to another host or run no "
                                            "article directory. Remove them too?"),
                        doubtful.size())))
        doomed += doubtful;
    // The selection is the author's place in the list: it stays on its
    // entry when that entry stays, and where it was when it goes.
    list.removeEntries(doomed);
    refresh();
}

bool SiteJournal::isExporting() const
{
    return m_exportThread != nullptr;
}

void SiteJournal::exportCsv()
{
    Toolkit& toolkit = m_app.services().toolkit;
    if (m_exportThread) {
        if (m_exportProgress)
            m_exportProgress->raise();
        toolkit.beep();
        return;
    }
    const QString path = toolkit.saveFileName(
        QCoreApplication::translate("quillcast::SiteJournal", "Export Journal"),
        QDir::home().filePath(QStringLiteral("quillcast-journal.csv")),
        QCoreApplication::translate("quillcast::SiteJournal", "CSV files (*.csv);;All files (*)"));
    if (path.isEmpty() || m_exportThread)
        return;
    // Whatever the marks show is in the file before its second connection
    // reads it.
    flushChecks();
    refresh();
    // Reading the records and making the rows of a long journal takes a
    // good part of a second: another thread does it, with copies of the
    // list as it is now.
    const QString journalPath = journal() ? m_app.settings().dataPath(kJournalFile) : QString();
    SiteListModel& model = m_app.articleEditor().siteList->entryModel();
    auto outcome = std::make_shared<JournalExport>();
    m_exportThread.reset(
        QThread::create([outcome, journalPath, article = articleKey(), entries = model.entries(),
                         sites = model.siteKeys(), path] {
            *outcome = exportJournal(journalPath, article, entries, sites, path);
        }));
    QObject::connect(m_exportThread.get(), &QThread::finished, &m_context, [this, outcome, path] {
        // Finished is told just before the thread ends.
        std::exchange(m_exportThread, nullptr)->wait();
        delete m_exportProgress.data();
        Toolkit& toolkit = m_app.services().toolkit;
        if (!outcome->written) {
            tell(toolkit, QCoreApplication::translate("quillcast::SiteJournal",
                                                      "The journal could not be written to %1: %2")
                              .arg(QDir::toNativeSeparators(path), outcome->problem));
            return;
        }
        tell(toolkit,
             countedText("quillcast::SiteJournal",
                         QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                             "The journal of %n site(s) was written to %1."),
                         outcome->sites)
                 .arg(QDir::toNativeSeparators(path)));
    });
    m_exportThread->start();
    // A short export is over before anything would show; a long one shows
    // that it is under way, without holding up the windows.
    QTimer::singleShot(400, &m_context, [this] {
        if (!m_exportThread || m_exportProgress || !m_app.hasArticleEditor() ||
            !m_app.articleEditor().isVisible())
            return;
        ArticleEditor& editor = m_app.articleEditor();
        auto* progress = new QProgressDialog(
            QCoreApplication::translate("quillcast::SiteJournal", "Exporting the journal..."),
            QString(), 0, 0, &editor, Qt::Dialog);
        progress->setObjectName(QStringLiteral("exportProgressDialog"));
        progress->setWindowTitle(
            QCoreApplication::translate("quillcast::SiteJournal", "Export Journal"));
        progress->setWindowModality(Qt::NonModal);
        progress->setCancelButton(nullptr);
        progress->setMinimumDuration(0);
        progress->setValue(0);
        m_exportProgress = progress;
        progress->adjustSize();
        centreOnOwner(progress, &editor);
        progress->show();
    });
}

} // namespace quillcast
