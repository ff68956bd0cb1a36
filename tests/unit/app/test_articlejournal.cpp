// The journal follows the article the author works on: unsaved edits do not
// change whose record is shown, and a corrected text keeps its record unless
// the author says it is a new article.
#include "support/FilePermissions.h"
#include "support/Files.h"
#include "support/TestApp.h"

#include "app/SiteJournal.h"
#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "models/ArticleLibrary.h"
#include "web/SiteAddress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// The index of an entry here is also its row in the editor's list, and the length is the 3 in the
// "Submitted: n of 3" texts. Adding an entry means changing those texts as well.
const QStringList kSites{"http://a.test/", "http://b.test/", "http://c.test/"};

// Writes the site list and the article's parts as the program reads them at its start, so it must
// run before t.start(). In each later line the write stands left of "&& ok": all the files are
// attempted even after a failure, and one failure still makes the result false.
bool writeData(TestApp& t)
{
    bool ok = writeBytes(t.path("ADConfig.dll"), kSites.join("\r\n").toUtf8() + "\r\n");
    ok = writeBytes(t.path("title.dll"), "A title\r\n") && ok;
    ok = writeBytes(t.path("body.dll"), "First line\r\nSecond line\r\n") && ok;
    for (const char* part : {"summary.dll", "resource.dll", "keywords.dll"})
        ok = writeBytes(t.path(part), "x\r\n") && ok;
    return ok;
}

// Records a submission of the current article at the site of the entry.
bool submit(TestApp& t, const QString& entry)
{
    // Writes straight to the Journal and not through recorder(), so callers refresh the
    // SiteJournal before they read its label. The journal pointer is used unchecked: it is null
    // when the file cannot be opened, so call this only where an open journal is expected.
    SiteJournal& journal = t.app->siteJournal();
    return journal.journal()->record(journal.articleKey(), entrySite(entry),
                                     JournalEvent::Submitted, t.now);
}

// A run of the program, ended, that recorded a submission of the article at
// the site of the entry; the next t.start() begins a new run over its data.
bool runThatSubmitted(TestApp& t, const QString& entry)
{
    if (!writeData(t))
        return false;
    t.start();
    const bool recorded = submit(t, entry);
    // Ending the program destroys its SiteJournal, so the result is taken before this. References
    // got from t.app must not be used after it either.
    t.app.reset();
    return recorded;
}

// A body longer than the editor writes and the journal digests at once.
QByteArray longBody()
{
    return QByteArray("A line of a long article body, one of many.\r\n")
        .repeated(2 * MultiLineBox::kLoadAtOnce / 40);
}

// The records of the article as the journal file holds them, read by a
// connection of its own.
QHash<QString, SiteRecord> recordsInFile(TestApp& t, const QString& article)
{
    Journal reading;
    if (!reading.openForReading(t.path("journal.sqlite")).opened)
        return {};
    return reading.records(article);
}

QString checkedSite(int i)
{
    return QStringLiteral("s%1.test").arg(i);
}

// A journal as the first version wrote it, the log alone: `rounds` checks
// of each of `sites` sites, alternating dead and alive, then a fill and a
// submission of the article at the first half of them.
bool writeFirstVersionJournal(const QString& path, const QString& article, int sites, int rounds)
{
    bool ok = false;
    {
        // The connection and the query live in a block of their own because removeDatabase() below
        // needs them destroyed first; with one still alive, Qt warns that the connection is in use
        // and its queries stop working.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "first-version");
        db.setDatabaseName(path);
        QSqlQuery q(db);
        // The chain stops at the first step that fails and leaves ok false. The order matters: the
        // table must exist before its index and before the INSERT is prepared, and prepare() comes
        // last because the same query object runs the statements before it. One transaction holds
        // all the rows, since SQLite would otherwise commit each insert by itself, far too slowly
        // for tens of thousands.
        ok = db.open() &&
             q.exec("CREATE TABLE events (id INTEGER PRIMARY KEY, article TEXT NOT NULL,"
                    " site TEXT NOT NULL, kind TEXT NOT NULL, at TEXT NOT NULL,"
                    " state TEXT NOT NULL DEFAULT '', detail TEXT NOT NULL DEFAULT '')") &&
             q.exec("CREATE INDEX events_by_article ON events (article)") &&
             q.exec("PRAGMA user_version=1") && db.transaction() &&
             q.prepare("INSERT INTO events (article, site, kind, at, state, detail)"
                       " VALUES (?, ?, ?, ?, ?, '')");
        const QDateTime start(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC);
        int n = 0;
        // Binds the five values in the order of the placeholders and runs the prepared INSERT. As
        // n grows by one with each call, events lie one second apart and their times run in the
        // same order as their ids.
        const auto add = [&](const QString& a, const QString& site, const char* kind,
                             const QString& state) {
            q.addBindValue(a);
            q.addBindValue(site);
            q.addBindValue(QString::fromLatin1(kind));
            q.addBindValue(start.addSecs(n++).toString(Qt::ISODateWithMs));
            q.addBindValue(state);
            return q.exec();
        };
        // Rounds are the outer loop, so the checks of one site are spread through the log and not
        // side by side. The last check of site i is that of round rounds - 1: with 30 rounds, site
        // 0 gets (29 + 0) % 2 = 1, "dead", and site 1 gets 30 % 2 = 0, "alive".
        for (int r = 0; ok && r < rounds; ++r) {
            for (int i = 0; ok && i < sites; ++i)
                ok = add("", checkedSite(i), "checked", (r + i) % 2 ? "dead" : "alive");
        }
        // Integer division: 2000 sites give events to sites 0 to 999, two each, while sites 1000
        // to 1999 have checks only.
        for (int i = 0; ok && i < sites / 2; ++i)
            ok = add(article, checkedSite(i), "filled", "") &&
                 add(article, checkedSite(i), "submitted", "");
        // After a failure the commit is skipped and ok stays false, but the connection is closed
        // either way.
        ok = ok && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("first-version");
    return ok;
}

} // namespace

class TestArticleJournal : public QObject
{
    Q_OBJECT

private slots:
    void unsavedEditsKeepTheRecord()
    {
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        QVERIFY(submit(t, kSites[0]));
        t.app->siteJournal().refresh();
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        // Typing into the title and the body, not yet saved.
        editor.titleEdit->setText("A title, corrected");
        // Title and body are both changed because the article's key is a digest of these two. The
        // count must stay at 1, which it can only do when the key still comes from the saved
        // texts: a key made from the boxes would have no events and show 0 of 3.
        editor.bodyEdit->setText("Another text");
        t.app->siteJournal().refresh();
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        // Cancelling must not disturb the record either, so the same count is expected after one
        // more refresh.
        editor.cancel();
        t.app->siteJournal().refresh();
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
    }

    void savingAChangedArticleAsksWhetherItIsNew_data()
    {
        QTest::addColumn<QString>("part");     // the box changed before Save & Close
        QTest::addColumn<bool>("withRecords"); // submissions recorded before
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("submittedAfter");
        QTest::newRow("body corrected, not new")
            << "body" << true << Toolkit::Answer::No << true << 2;
        QTest::newRow("title corrected, not new")
            << "title" << true << Toolkit::Answer::No << true << 2;
        QTest::newRow("body changed, a new article")
            << "body" << true << Toolkit::Answer::Yes << true << 0;
        QTest::newRow("keywords changed")
            << "keywords" << true << Toolkit::Answer::Yes << false << 2;
        QTest::newRow("no records yet") << "body" << false << Toolkit::Answer::Yes << false << 0;
        QTest::newRow("nothing changed") << "" << true << Toolkit::Answer::Yes << false << 2;
    }
    void savingAChangedArticleAsksWhetherItIsNew()
    {
        QFETCH(QString, part);
        QFETCH(bool, withRecords);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(int, submittedAfter);
        TestApp t;
        QVERIFY(writeData(t));
        MainWindow& window = t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        const QString oldKey = journal.articleKey();
        if (withRecords) {
            QVERIFY(submit(t, kSites[0]));
            QVERIFY(submit(t, kSites[1]));
        }
        if (part == "body")
            editor.bodyEdit->setText(editor.bodyEdit->text() + " Enjoy!");
        else if (part == "title")
            editor.titleEdit->setText("A title with its typo fixed");
        else if (part == "keywords")
            editor.keywordsEdit->setText("other, words");
        t.toolkit.shown.clear();
        t.toolkit.answers = {answer};
        QVERIFY(editor.saveAndClose());
        QCOMPARE(t.toolkit.shown.size(), asked ? 1 : 0);
        if (asked) {
            const Toolkit::Message& m = t.toolkit.shown.first();
            QVERIFY(m.prompt.contains("Is this a new article?"));
            QCOMPARE(m.buttons, Toolkit::Buttons::YesNo);
            QCOMPARE(m.defaultButton, Toolkit::Answer::No);
        }
        journal.refresh();
        QCOMPARE(editor.submittedLabel->text(),
                 QStringLiteral("Submitted: %1 of 3").arg(submittedAfter));
        // The key is the article's for life: only a new article has one
        // of its own, and the one it was made from stays in the library
        // with its text and record.
        const bool madeNew = asked && answer == Toolkit::Answer::Yes;
        QCOMPARE(journal.articleKey() != oldKey, madeNew);
        QCOMPARE(journal.journal()->hasArticleEvents(oldKey), withRecords);
        const ArticleLibrary& library = t.app->library();
        QCOMPARE(library.articles().size(), madeNew ? 2 : 1);
        QCOMPARE(library.current().title, editor.titleEdit->text());
        if (madeNew) {
            const StoredArticle& old = library.articles().at(1);
            QCOMPARE(old.key, oldKey);
            QVERIFY(LibraryFiles::readTexts(LibraryFiles::articleFolder(t.dir.path(), old.id))
                        .value()[size_t(ArticlePart::Body)]
                        .endsWith("Enjoy!") == false);
        }
        // Next Unsubmitted goes by the record the article now has.
        t.browser->navigations.clear();
        window.nextUnsubmittedSite();
        QCOMPARE(t.browser->navigations, QStringList{submittedAfter == 2 ? kSites[2] : kSites[0]});
    }

    void anEventRepaintsOnlyTheEntriesOfItsSite_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("submitted");
        QTest::newRow("filled") << 1 << false;
        QTest::newRow("submitted and answered") << 2 << true;
    }
    void anEventRepaintsOnlyTheEntriesOfItsSite()
    {
        QFETCH(int, entry);
        QFETCH(bool, submitted);
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 0 of 3"));
        QSignalSpy changed(&editor.siteList->entryModel(), &QAbstractItemModel::dataChanged);
        const QString page = kSites[entry] + "submitarticles.php";
        if (submitted) {
            journal.recorder().formPosted(page, page);
            journal.recorder().navigationEnded(page, 200, QString());
            journal.recorder().documentComplete(page, true, "Thanks");
        } else {
            journal.recorder().articleFilled(page);
        }
        QVERIFY(changed.count() > 0);
        for (const QList<QVariant>& args : changed) {
            QCOMPARE(args.at(0).toModelIndex().row(), entry);
            QCOMPARE(args.at(1).toModelIndex().row(), entry);
        }
        const QString tip = editor.siteList->entryModel()
                                .data(editor.siteList->item(entry), Qt::ToolTipRole)
                                .toString();
        QVERIFY2(tip.startsWith(submitted ? "Submitted " : "Filled "), qPrintable(tip));
        QCOMPARE(editor.submittedLabel->text(),
                 QStringLiteral("Submitted: %1 of 3").arg(submitted ? 1 : 0));
        // What is kept is what the journal holds.
        QCOMPARE(journal.records().value(entrySite(kSites[entry])).submittedAt.isValid(),
                 submitted);
        QCOMPARE(journal.journal()
                     ->records(journal.articleKey())
                     .value(entrySite(kSites[entry]))
                     .submittedAt.isValid(),
                 submitted);
    }

    // recordCheck() only queues a result; flushChecks() stores the queue and repaints. The test
    // looks at the journal and at the model's signals before the flush, after it, and after a
    // second one.
    void checksAreStoredABatchAtATime()
    {
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        QSignalSpy changed(&editor.siteList->entryModel(), &QAbstractItemModel::dataChanged);
        journal.recordCheck(kSites[0], "dead", "connection refused");
        journal.recordCheck(kSites[1], "alive", QString());
        // Queued: nothing is stored or repainted yet.
        QVERIFY(journal.journal()
                    ->record(journal.articleKey(), entrySite(kSites[0]))
                    .checkState.isEmpty());
        QCOMPARE(changed.count(), 0);
        journal.flushChecks();
        QCOMPARE(journal.journal()->record(journal.articleKey(), entrySite(kSites[0])).checkState,
                 QStringLiteral("dead"));
        QCOMPARE(journal.journal()->record(journal.articleKey(), entrySite(kSites[1])).checkState,
                 QStringLiteral("alive"));
        // Two checks give one signal whose range runs from row 0 to row 1. Row 2 was not checked
        // and stays out of it.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        QVERIFY(editor.siteList->entryModel()
                    .data(editor.siteList->item(0), Qt::ToolTipRole)
                    .toString()
                    .startsWith("Dead: connection refused"));
        // With an empty queue a flush must not repaint, so the count stays at 1.
        journal.flushChecks();
        QCOMPARE(changed.count(), 1);
    }

    void aLongBatchIsStoredAsideWithoutWaitingForTheTimer()
    {
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        QSignalSpy changed(&t.articleEditor().siteList->entryModel(),
                           &QAbstractItemModel::dataChanged);
        // These addresses are not in the site list the test wrote, so their checks fill the batch
        // without having a row to repaint.
        const auto entry = [](int i) { return QStringLiteral("http://s%1.test/").arg(i); };
        const auto checkState = [&](int i) {
            return journal.journal()->record(journal.articleKey(), entrySite(entry(i))).checkState;
        };
        const int full = SiteJournal::kChecksPerBatch;
        // The loop queues full - 1 checks, for i from 0 to full - 2, and the one for kSites[0]
        // after it makes the batch full. It is also the only one in the list, which is why a
        // single signal is expected.
        for (int i = 0; i < full - 1; ++i)
            journal.recordCheck(entry(i), "dead", "refused");
        journal.recordCheck(kSites[0], "dead", "refused");
        // The batch is full: it goes to the journal's writing thread, and the
        // list is repainted once it is stored, as the event loop turns.
        QCOMPARE(changed.count(), 0);
        // QTRY_COMPARE keeps turning the event loop until the value fits or its time runs out. A
        // plain comparison would fail here, because the news that the batch is stored arrives
        // through that loop.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(checkState(0), QStringLiteral("dead"));
        // full - 2 is the last index the loop used. Sites outside the list must get their records
        // in memory too.
        QCOMPARE(journal.records().value(entrySite(entry(full - 2))).checkState,
                 QStringLiteral("dead"));
        QVERIFY(t.articleEditor()
                    .siteList->model()
                    ->index(0, 0)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .startsWith("Dead: refused"));
        // The next one waits for the next batch; a flush stores it at once,
        // after whatever the thread still holds.
        journal.recordCheck(kSites[1], "alive", QString());
        // Hands over the queue, now one check long, without waiting for it to fill. The check of
        // kSites[2] is recorded after this and so belongs to the next batch.
        journal.storeChecksAside();
        journal.recordCheck(kSites[2], "alive", QString());
        QVERIFY(journal.journal()
                    ->record(journal.articleKey(), entrySite(kSites[2]))
                    .checkState.isEmpty());
        // No event loop runs between this call and the checks below, so the flush itself has to
        // wait for the batch still with the thread and then store its own. Both sites must be in
        // the journal when it returns.
        journal.flushChecks();
        QCOMPARE(journal.journal()->record(journal.articleKey(), entrySite(kSites[1])).checkState,
                 QStringLiteral("alive"));
        QCOMPARE(journal.journal()->record(journal.articleKey(), entrySite(kSites[2])).checkState,
                 QStringLiteral("alive"));
        QCOMPARE(journal.records().value(entrySite(kSites[1])).checkState, QStringLiteral("alive"));
    }

    void theExportIsWrittenWhileTheWindowsGoOn()
    {
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        QVERIFY(submit(t, kSites[0]));
        QVERIFY(submit(t, kSites[2]));
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        // The expected bytes come from the program's own journalCsv(), called with the same
        // entries and records, so the comparison at the end is about what reaches the file and not
        // about how a row is laid out.
        const QByteArray expected = journalCsv(t.articleEditor().siteList->entries(),
                                               journal.entrySites(), journal.records())
                                        .text;
        // Keeps the final comparison from passing on an empty text: with two sites submitted there
        // must be exactly three line ends.
        QVERIFY(expected.count("\r\n") == 3);
        // The path has to be set before exportCsv() is called, as the test's toolkit stands in for
        // the author choosing a file.
        t.toolkit.savePath = t.path("export.csv");
        // Messages are counted from here, so the one about the export is found whatever was shown
        // before.
        const qsizetype shown = t.toolkit.shown.size();
        journal.exportCsv();
        // The rows are made and written elsewhere: the author hears of the
        // file only once the event loop has turned.
        QVERIFY(journal.isExporting());
        QCOMPARE(t.toolkit.shown.size(), shown);
        QTRY_VERIFY(!journal.isExporting());
        QCOMPARE(t.toolkit.shown.size(), shown + 1);
        QCOMPARE(t.toolkit.shown.last().prompt, "The journal of 2 sites was written to " +
                                                    QDir::toNativeSeparators(t.toolkit.savePath) +
                                                    ".");
        QCOMPARE(bytesOf(t.toolkit.savePath), expected);
    }

    // The file is suggested under the article's title and the day, and the
    // report belongs to the editor it was asked from while it is shown.
    void theExportIsNamedAfterTheArticleAndReportsToTheEditor_data()
    {
        QTest::addColumn<bool>("editorShown");
        QTest::newRow("editor shown") << true;
        QTest::newRow("editor closed") << false;
    }
    void theExportIsNamedAfterTheArticleAndReportsToTheEditor()
    {
        QFETCH(bool, editorShown);
        TestApp t;
        QVERIFY(writeData(t));
        t.now = QDateTime(QDate(2027, 3, 4), QTime(12, 0));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        if (editorShown) {
            editor.show();
            QVERIFY(QTest::qWaitForWindowExposed(&editor));
        }
        editor.titleEdit->setText(QStringLiteral("Roses: a guide / part 2"));
        t.toolkit.savePath = t.path("export.csv");
        editor.exportJournalAction->trigger();
        QCOMPARE(t.toolkit.suggested.size(), 1);
        QCOMPARE(QFileInfo(t.toolkit.suggested.first()).fileName(),
                 QStringLiteral("quillcast-journal-Roses-a-guide-part-2-2027-03-04.csv"));
        QCOMPARE(QFileInfo(t.toolkit.suggested.first()).absolutePath(), QDir::homePath());
        const auto report = [&t]() -> const Toolkit::Message* {
            for (const Toolkit::Message& message : t.toolkit.shown)
                if (message.prompt.startsWith(QStringLiteral("The journal of")))
                    return &message;
            return nullptr;
        };
        QTRY_VERIFY(report());
        QCOMPARE(report()->owner, editorShown ? &editor : nullptr);
    }

    void anExportOutlivesTheEditorAndTheProgram_data()
    {
        QTest::addColumn<bool>("exit"); // else the editor is closed
        QTest::newRow("editor closed") << false;
        QTest::newRow("program ended") << true;
    }
    void anExportOutlivesTheEditorAndTheProgram()
    {
        QFETCH(bool, exit);
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        QVERIFY(submit(t, kSites[1]));
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        // Made before the export starts, because in the row that ends the program neither the
        // editor nor the journal exists when the file is compared.
        const QByteArray expected = journalCsv(t.articleEditor().siteList->entries(),
                                               journal.entrySites(), journal.records())
                                        .text;
        // An export of the day before is replaced whole, never cut short.
        t.toolkit.savePath = t.path("export.csv");
        QVERIFY(writeBytes(t.toolkit.savePath, "an earlier export\r\n"));
        const qsizetype shown = t.toolkit.shown.size();
        journal.exportCsv();
        if (exit) {
            // journal refers to a destroyed object after this, so the branch does not touch it.
            // The file is read below without any wait, which means that ending the program must
            // itself wait until the export is written.
            t.app.reset();
        } else {
            // Only the editor's window is closed here; the program still runs, so the message
            // about the finished export must come as usual.
            t.articleEditor().close();
            QTRY_VERIFY(!journal.isExporting());
            QCOMPARE(t.toolkit.shown.size(), shown + 1);
            QVERIFY(t.toolkit.shown.last().prompt.startsWith("The journal of 1 site was written"));
        }
        // Comparing all the bytes rules out both a file cut short and remains of the earlier text.
        QCOMPARE(bytesOf(t.toolkit.savePath), expected);
        // Nothing is left beside it.
        QCOMPARE(QDir(t.dir.path()).entryList({"export*"}, QDir::Files), QStringList{"export.csv"});
    }

    void theWindowsGoOnWhileAnOldJournalIsBroughtUpToDate_data()
    {
        QTest::addColumn<bool>("eventMeanwhile"); // a page records an event during it
        QTest::newRow("nothing else") << false;
        QTest::newRow("an event recorded meanwhile") << true;
    }
    void theWindowsGoOnWhileAnOldJournalIsBroughtUpToDate()
    {
        QFETCH(bool, eventMeanwhile);
        const int sites = 2000;
        const int rounds = 30;
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        const QString article = t.app->siteJournal().articleKey();
        t.app.reset();
        QVERIFY(writeFirstVersionJournal(t.path("journal.sqlite"), article, sites, rounds));

        t.start();
        SiteJournal& journal = t.app->siteJournal();
        int ticks = 0;
        bool recordedMeanwhile = false;
        QString dialogTitle;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            for (const QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == "upgradeProgressDialog")
                    dialogTitle = w->windowTitle();
            }
            if (++ticks == 1 && eventMeanwhile) {
                // Called again from within the wait, it waits as well.
                Journal* open = journal.journal();
                recordedMeanwhile =
                    open && open->record(article, "late.test", JournalEvent::Filled, t.now);
            }
        });
        ticker.start();
        Journal* open = journal.journal();
        ticker.stop();
        QVERIFY(open);
        // The event loop turned while the upgrade ran.
        QVERIFY(ticks > 0);
        QCOMPARE(recordedMeanwhile, eventMeanwhile);
        QCOMPARE(t.toolkit.shown.size(), 0);
        // Said over the windows, under the program's name as it is written.
        QCOMPARE(dialogTitle, QStringLiteral("Quillcast"));

        // The marks are what the log said, and the file is of this version.
        const QHash<QString, SiteRecord> records = open->records(article);
        QCOMPARE(records.size(), sites + (eventMeanwhile ? 1 : 0));
        for (int i = 0; i < sites; ++i) {
            const SiteRecord r = records.value(checkedSite(i));
            QCOMPARE(r.checkState,
                     (rounds - 1 + i) % 2 ? QStringLiteral("dead") : QStringLiteral("alive"));
            QCOMPARE(r.submittedAt.isValid(), i < sites / 2);
        }
        QCOMPARE(records.value("late.test").filledAt.isValid(), eventMeanwhile);
        t.app.reset();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "after");
            db.setDatabaseName(t.path("journal.sqlite"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA user_version") && q.next());
            QCOMPARE(q.value(0).toInt(), Journal::kVersion);
            QVERIFY(q.exec("SELECT count(*) FROM events WHERE kind = 'checked'") && q.next());
            QCOMPARE(q.value(0).toInt(), sites * Journal::kChecksKept);
        }
        QSqlDatabase::removeDatabase("after");
    }

    void theFirstMarksAreWhatTheJournalHoldsThen_data()
    {
        QTest::addColumn<QString>("meanwhile"); // done after the journal is opened
        QTest::addColumn<int>("submitted");     // the count shown by the first marks
        QTest::newRow("nothing") << "" << 1;
        QTest::newRow("a submission recorded") << "submission" << 2;
        QTest::newRow("an event written directly") << "event" << 2;
        QTest::newRow("checks stored aside") << "checks" << 1;
        QTest::newRow("saved as a new article") << "new article" << 0;
        QTest::newRow("saved as a corrected article") << "corrected" << 1;
    }
    void theFirstMarksAreWhatTheJournalHoldsThen()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, submitted);
        TestApp t;
        QVERIFY(runThatSubmitted(t, kSites[0]));

        // A new run: the editor's making has the journal opened aside.
        t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        // Opened here once the other thread has read the records.
        QVERIFY(journal.journal());
        if (meanwhile == "submission") {
            const QString page = kSites[1] + "submitarticles.php";
            journal.recorder().formPosted(page, page);
            journal.recorder().navigationEnded(page, 200, QString());
            journal.recorder().documentComplete(page, true, "Thanks");
        } else if (meanwhile == "event") {
            QVERIFY(submit(t, kSites[2]));
        } else if (meanwhile == "checks") {
            for (const QString& site : kSites)
                journal.recordCheck(site, "dead", "connection refused");
            journal.storeChecksAside();
        } else if (meanwhile == "new article" || meanwhile == "corrected") {
            // The editor's activation works the key out before any save.
            journal.articleKey();
            editor.bodyEdit->setText("Another body");
            t.toolkit.answers = {meanwhile == "new article" ? Toolkit::Answer::Yes
                                                            : Toolkit::Answer::No};
            QVERIFY(editor.saveAndClose());
        }
        // An ordinary open is said nothing of.
        for (const QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != "upgradeProgressDialog");
        journal.refresh();
        QCOMPARE(editor.submittedLabel->text(),
                 QStringLiteral("Submitted: %1 of 3").arg(submitted));
        // The marks kept are those the file holds, read by another
        // connection.
        Journal reading;
        QVERIFY(reading.openForReading(t.path("journal.sqlite")).opened);
        const QHash<QString, SiteRecord> held = reading.records(journal.articleKey());
        const QHash<QString, SiteRecord> shown = journal.records();
        for (const QString& entry : kSites) {
            const QString site = entrySite(entry);
            QCOMPARE(shown.value(site).submittedAt, held.value(site).submittedAt);
            QCOMPARE(shown.value(site).checkState, held.value(site).checkState);
            QCOMPARE(shown.value(site).checkState,
                     meanwhile == "checks" ? QStringLiteral("dead") : QString());
        }
    }

    void aJournalOpenedAsideThatCannotBeUsedIsToldOfOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("start"); // of the one message
        QTest::addColumn<QString>("end");
        QTest::newRow("not a journal")
            << "garbage"
            << "The file journal.sqlite is not a submission journal and could not be read.\r\n"
               "It was kept as "
            << ", and a new journal was started.";
        // Set aside whole, in the author's words rather than SQLite's.
        QTest::newRow("a folder in its place")
            << "folder"
            << "The file journal.sqlite is not a submission journal and could not be read.\r\n"
               "It was kept as "
            << ", and a new journal was started.";
        QTest::newRow("cannot be made")
            << "read-only folder"
            << "The submission journal cannot be written ("
            << ").\r\nQuillcast goes on, but will not record where the article went.";
    }
    void aJournalOpenedAsideThatCannotBeUsedIsToldOfOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        TestApp t;
        QVERIFY(writeData(t));
        const QString path = t.path("journal.sqlite");
        if (kind == "garbage")
            QVERIFY(writeBytes(path, QByteArray("this is not a journal\n").repeated(100)));
        else if (kind == "folder")
            QVERIFY(QDir(t.dir.path()).mkpath("journal.sqlite/kept"));
        const QFileDevice::Permissions permissions = QFile::permissions(t.dir.path());
        std::optional<FilePermissionsObeyed> obeyed;
        if (kind == "read-only folder") {
            QVERIFY(QFile::setPermissions(t.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            obeyed.emplace();
        }
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(t.dir.path(), permissions); });
        t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        journal.refresh();
        QCOMPARE(t.toolkit.shown.size(), 1);
        const QString told = t.toolkit.shown.first().prompt;
        QVERIFY2(told.startsWith(start) && told.endsWith(end), qPrintable(told));
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 0 of 3"));
        const QStringList aside = QDir(t.dir.path()).entryList({"journal.sqlite.set-aside-*"});
        if (kind != "read-only folder") {
            QCOMPARE(aside.size(), 1);
            QCOMPARE(told, start + QDir::toNativeSeparators(t.path(aside.first())) + end);
            if (kind == "folder")
                QVERIFY(QDir(t.path(aside.first())).exists("kept"));
            QVERIFY(journal.journal());
            QVERIFY(submit(t, kSites[0]));
        } else {
            QCOMPARE(aside.size(), 0);
            QVERIFY(!journal.journal());
        }
        // Told once a run.
        journal.refresh();
        QCOMPARE(t.toolkit.shown.size(), 1);
    }

    // A correction saved in a run that has not used the journal yet (no
    // mark shown, no page filled) is still asked about, and keeps the
    // record when it is the same article.
    void aCorrectionSavedBeforeTheJournalIsUsedKeepsTheRecord_data()
    {
        QTest::addColumn<bool>("readAhead"); // the journal read on its thread first
        QTest::newRow("saved at once") << false;
        QTest::newRow("saved once the journal was read ahead") << true;
    }
    void aCorrectionSavedBeforeTheJournalIsUsedKeepsTheRecord()
    {
        QFETCH(bool, readAhead);
        TestApp t;
        QVERIFY(runThatSubmitted(t, kSites[1]));

        t.start();
        // Making the editor has the journal read ahead on another thread;
        // once that is done, the journal is open here.
        ArticleEditor& editor = t.articleEditor();
        if (readAhead)
            QTRY_VERIFY(t.app->siteJournal().isOpen());
        else
            QVERIFY(!t.app->siteJournal().isOpen());
        editor.titleEdit->setText("A title with its typo fixed");
        t.toolkit.shown.clear();
        t.toolkit.answers = {Toolkit::Answer::No};
        QVERIFY(editor.saveAndClose());
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY(t.toolkit.shown.first().prompt.contains("Is this a new article?"));
        t.app->siteJournal().refresh();
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
    }

    // The first Alt+A takes the key start-up worked out from the text it
    // read, which the editor holds, rather than reading the files again;
    // with a journal, so does the thread that reads its records ahead.
    void theFirstAltATakesStartUpsKey_data()
    {
        QTest::addColumn<bool>("readAhead"); // the files read on another thread
        QTest::addColumn<bool>("longBody");
        QTest::addColumn<bool>("journal"); // a run before recorded a submission
        QTest::newRow("no journal, read ahead, a long body") << true << true << false;
        QTest::newRow("no journal, read here, a short body") << false << false << false;
        QTest::newRow("a journal, read ahead, a long body") << true << true << true;
    }
    void theFirstAltATakesStartUpsKey()
    {
        QFETCH(bool, readAhead);
        QFETCH(bool, longBody);
        QFETCH(bool, journal);
        TestApp t;
        QVERIFY(writeData(t));
        if (longBody)
            QVERIFY(writeBytes(t.path("body.dll"), ::longBody()));
        if (journal) {
            t.start();
            QVERIFY(submit(t, kSites[0]));
            t.app.reset();
        }
        t.start(readAhead);
        // Changed behind the program's back once start-up has read it:
        // what the editor shows is still the text read then.
        QVERIFY(writeBytes(t.path("body.dll"), "Changed on disk\r\n"));
        ArticleEditor& editor = t.articleEditor();
        QTRY_VERIFY(!editor.bodyEdit->isLoading());
        QCOMPARE(QFile::exists(t.path("journal.sqlite")), journal);
        editor.show();
        editor.onActivate();
        QCOMPARE(editor.submittedLabel->text(),
                 QStringLiteral("Submitted: %1 of 3").arg(journal ? 1 : 0));
        QCOMPARE(t.app->siteJournal().articleKey(),
                 articleDigest(editor.titleEdit->text(), editor.bodyEdit->text()));
    }

    // Save & Close of a long body works its key out on another thread; a
    // page filled at once, or the program's end, waits for it and for the
    // question, so the record goes where the author's answer says.
    void aLongBodySavedKeepsItsOrder_data()
    {
        QTest::addColumn<QString>("then"); // right after the save
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::newRow("a page filled, a correction") << "fill" << Toolkit::Answer::No;
        QTest::newRow("a page filled, a new article") << "fill" << Toolkit::Answer::Yes;
        QTest::newRow("saved as the program ends, a correction") << "exit" << Toolkit::Answer::No;
    }
    void aLongBodySavedKeepsItsOrder()
    {
        QFETCH(QString, then);
        QFETCH(Toolkit::Answer, answer);
        TestApp t;
        QVERIFY(writeData(t));
        QVERIFY(writeBytes(t.path("body.dll"), longBody()));
        t.start();
        QVERIFY(submit(t, kSites[1]));
        t.app.reset();

        t.start(true);
        ArticleEditor& editor = t.articleEditor();
        QTRY_VERIFY(!editor.bodyEdit->isLoading());
        SiteJournal& journal = t.app->siteJournal();
        const QString before = journal.articleKey();
        editor.bodyEdit->setText(editor.bodyEdit->text() + "Enjoy!");
        QTRY_VERIFY(!editor.bodyEdit->isLoading());
        t.toolkit.shown.clear();
        if (then == "fill") {
            t.toolkit.answers = {answer};
            QVERIFY(editor.saveAndClose());
            // The key is still being worked out: nothing is asked yet.
            QCOMPARE(t.toolkit.shown.size(), 0);
            journal.recorder().articleFilled(kSites[2] + "submitarticles.php");
            QCOMPARE(t.toolkit.shown.size(), 1);
        } else {
            t.toolkit.answers = {Toolkit::Answer::Save, answer};
            QVERIFY(t.app->confirmExit());
            QCOMPARE(t.toolkit.shown.size(), 2);
        }
        QVERIFY(t.toolkit.shown.last().prompt.contains("Is this a new article?"));
        const bool kept = answer == Toolkit::Answer::No;
        // A correction keeps the article's key; a new article has its own,
        // and the fill after the save is recorded for the article as the
        // answer made it.
        const QString after = journal.articleKey();
        QCOMPARE(after == before, kept);
        QVERIFY(recordsInFile(t, before).value(entrySite(kSites[1])).submittedAt.isValid());
        QCOMPARE(recordsInFile(t, after).value(entrySite(kSites[1])).submittedAt.isValid(), kept);
        QCOMPARE(recordsInFile(t, after).value(entrySite(kSites[2])).filledAt.isValid(),
                 then == "fill");
        if (!kept)
            QVERIFY(!recordsInFile(t, before).value(entrySite(kSites[2])).filledAt.isValid());
        journal.refresh();
        QCOMPARE(editor.submittedLabel->text(),
                 QStringLiteral("Submitted: %1 of 3").arg(kept ? 1 : 0));
    }

    // A journal is made by its first use: Save & Close of a changed text
    // in a run that has not used it makes none, however long the text.
    void aSaveBeforeAnyJournalMakesNone_data()
    {
        QTest::addColumn<bool>("longBody");
        QTest::newRow("a short body") << false;
        QTest::newRow("a long body") << true;
    }
    void aSaveBeforeAnyJournalMakesNone()
    {
        QFETCH(bool, longBody);
        TestApp t;
        QVERIFY(writeData(t));
        if (longBody)
            QVERIFY(writeBytes(t.path("body.dll"), ::longBody()));
        t.start(true);
        ArticleEditor& editor = t.articleEditor();
        QTRY_VERIFY(!editor.bodyEdit->isLoading());
        SiteJournal& journal = t.app->siteJournal();
        const QString before = journal.articleKey();
        editor.titleEdit->setText("Another title");
        QVERIFY(editor.saveAndClose());
        journal.waitForArticleKey();
        QVERIFY(!QFile::exists(t.path("journal.sqlite")));
        QCOMPARE(t.toolkit.shown.size(), 0);
        // The same article, corrected, under its key; the library has it.
        QCOMPARE(journal.articleKey(), before);
        QCOMPARE(t.app->library().current().title, QStringLiteral("Another title"));
    }

    void aRestartKeepsTheCorrectedArticlesRecord()
    {
        TestApp t;
        QVERIFY(writeData(t));
        t.start();
        QVERIFY(submit(t, kSites[1]));
        ArticleEditor& editor = t.articleEditor();
        // Changing the body changes the key, so the submission recorded above lies under a key the
        // next run can no longer work out from the files unless the save moves it.
        editor.bodyEdit->setText("Corrected body");
        t.toolkit.answers = {Toolkit::Answer::No};
        QVERIFY(editor.saveAndClose());
        t.app.reset();

        // The second run has only the files to go by. Its key comes from the saved title and body,
        // and the count of 1 shows that the record was stored under that same key.
        t.start();
        t.app->siteJournal().refresh();
        QCOMPARE(t.articleEditor().bodyEdit->text(), QStringLiteral("Corrected body"));
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
    }
};

QTEST_MAIN(TestArticleJournal)
#include "test_articlejournal.moc"
