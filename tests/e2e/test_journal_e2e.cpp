#include "E2eApp.h"

#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "support/FilePermissions.h"
#include "support/PostedEvents.h"
#include "web/SiteAddress.h"

#include <QScopeGuard>

#include <QFileDialog>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// The tooltip the site list shows for its entry at the index.
QString toolTipOf(const SiteListBox& list, int index)
{
    return list.model()->index(index, 0).data(Qt::ToolTipRole).toString();
}

// Answers the save-file dialog with the path, as a user would type it.
void answerSaveDialogWith(const QString& path)
{
    auto* timer = new QTimer;
    timer->setInterval(100);
    auto seen = std::make_shared<bool>(false);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, path, seen, tries] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (*seen)
                timer->deleteLater();
            return;
        }
        *seen = true;
        // Typed into the name box, as a user would; selectFile() leaves a
        // focused box as it is.
        if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit"))
            name->setText(path);
        // A dialog that will not take the name is closed rather than hang
        // the test; the missing file then fails it.
        if (dialog->selectedFiles() == QStringList{path})
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        else if (++*tries > 50)
            QMetaObject::invokeMethod(dialog, "reject", Qt::DirectConnection);
    });
    timer->start();
}

// A run of the program that left the journal holding a submission of the
// stored article at the site, and an answer page's title when one is given.
bool runThatSubmittedAt(E2eApp& t, const QString& site, const QString& answerTitle = {})
{
    t.start();
    const QString key = t.app->siteJournal().articleKey();
    Journal* journal = t.app->siteJournal().journal();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const bool ok = journal && journal->record(key, site, JournalEvent::Submitted, now) &&
                    (answerTitle.isEmpty() ||
                     journal->record(key, site, JournalEvent::Answered, now, {}, answerTitle));
    t.stop();
    return ok;
}

} // namespace

class TestJournalE2e : public QObject
{
    Q_OBJECT

private slots:
    void aSubmissionPressedInTheBrowserIsMarkedAfterARestart()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2, 3}, "An article\r\n"));
        t.start();
        const QString site2 = entrySite(t.sim.siteUrl(2));

        // Site 1's article page is filled and left; site 2's is filled and sent.
        for (int k : {1, 2}) {
            const QString page = t.sim.siteUrl(k) + "submitarticles.php";
            t.browser->navigate(page);
            QVERIFY(t.waitForCompletion(page));
            QTRY_VERIFY_WITH_TIMEOUT(
                t.app->siteJournal().records().value(entrySite(page)).filledAt.isValid(), 10000);
        }
        QVERIFY(!t.app->siteJournal().records().value(site2).submittedAt.isValid());
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requestsTo("/submitarticles.php", "POST").isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t.app->siteJournal().records().value(site2).answerTitle,
                                  QStringLiteral("Site 2 - Submit Articles"), 10000);
        t.stop();

        // A new run over the same data folder.
        t.start();
        ArticleEditor& editor = t.articleEditor();
        t.app->siteJournal().refresh();
        const SiteListBox& list = *editor.siteList;
        QCOMPARE(list.count(), 3);
        const QDateTime filledAt =
            t.app->siteJournal().records().value(entrySite(t.sim.siteUrl(1))).filledAt;
        QVERIFY(filledAt.isValid());
        QCOMPARE(toolTipOf(list, 0), "Filled " +
                                         filledAt.toLocalTime().toString("yyyy-MM-dd HH:mm") +
                                         ", not submitted");
        QVERIFY2(toolTipOf(list, 1).startsWith("Submitted ") &&
                     toolTipOf(list, 1).endsWith(QString::fromUtf8(" — Site 2 - Submit Articles")),
                 qPrintable(toolTipOf(list, 1)));
        QCOMPARE(toolTipOf(list, 2), QString());
        QCOMPARE(list.entry(1), t.sim.siteUrl(2)); // the text stays as it was
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        QVERIFY(QFile::exists(t.path("journal.sqlite")));
    }

    void nextUnsubmittedSkipsASubmittedSite()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2, 3}, "An article\r\n"));
        MainWindow& mainWindow = t.start();
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        QTRY_VERIFY_WITH_TIMEOUT(
            t.app->siteJournal().records().value(entrySite(page)).submittedAt.isValid(), 20000);

        SiteListBox& list = *t.articleEditor().siteList;
        list.setSelectedIndex(0);
        // The shortcut, as the author presses it in the main window.
        mainWindow.activateWindow();
        QTest::keyClick(&mainWindow, Qt::Key_U, Qt::ControlModifier);
        QCOMPARE(list.selectedIndex(), 2);
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(3)));
        QCOMPARE(mainWindow.currentLabel->text(), QStringLiteral("3"));
        // Nothing after the last site: a beep, and the position stays.
        const int beeps = t.toolkit.beepCount();
        mainWindow.nextUnsubmittedSite();
        QCOMPARE(t.toolkit.beepCount(), beeps + 1);
        QCOMPARE(list.selectedIndex(), 2);
    }

    void aPostThatNoPageOfTheSiteAnsweredIsNoSubmission_data()
    {
        QTest::addColumn<QStringList>("simulator");
        QTest::addColumn<int>("from");        // the site whose page sends the article
        QTest::addColumn<QString>("page");    // that page
        QTest::addColumn<QString>("failure"); // how the failure is recorded; empty: not at all
        QTest::newRow("answered with 500")
            << QStringList{"--site-mode", "2=post-500"} << 2 << "submitarticles.php"
            << "HTTP 500";
        QTest::newRow("connection dropped")
            << QStringList{"--site-mode", "2=post-drop"} << 2 << "submitarticles.php"
            << "no answer";
        QTest::newRow("a page of an unlisted site")
            << QStringList{} << 3 << "postaway.php?site=2" << QString();
        QTest::newRow("a listed page, to a listed site that refuses")
            << QStringList{"--site-mode", "2=refuse"} << 1 << "postaway.php?site=2" << QString();
    }
    void aPostThatNoPageOfTheSiteAnsweredIsNoSubmission()
    {
        QFETCH(QStringList, simulator);
        QFETCH(int, from);
        QFETCH(QString, page);
        QFETCH(QString, failure);
        E2eApp t;
        QVERIFY(t.startSimulator(simulator));
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        t.start();
        const QString target = t.sim.siteUrl(2) + "submitarticles.php";
        const QString site2 = entrySite(target);
        const QString address = t.sim.siteUrl(from) + page;
        t.browser->navigate(address);
        QVERIFY(t.waitForCompletion(address));
        t.completed.clear();
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        // The post is on its way and ends, in one way or another.
        QVERIFY(t.waitForCompletion(target));
        SiteJournal& journal = t.app->siteJournal();
        if (!failure.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(journal.records().value(site2).failedAt.isValid(), 10000);
            QVERIFY2(journal.records().value(site2).failure.startsWith(failure),
                     qPrintable(journal.records().value(site2).failure));
            const SiteListBox& list = *t.articleEditor().siteList;
            QVERIFY2(toolTipOf(list, 1).startsWith("Submission failed "),
                     qPrintable(toolTipOf(list, 1)));
        } else {
            // A wrong record would come from the program's read of the answer.
            QVERIFY(t.settleLoads());
            QVERIFY(!journal.records().value(site2).failedAt.isValid());
        }
        QVERIFY(!journal.records().value(site2).submittedAt.isValid());
        QVERIFY(!journal.records().value(entrySite(t.sim.siteUrl(1))).submittedAt.isValid());
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 0 of 2"));
        // Next Unsubmitted does not skip it.
        t.articleEditor().siteList->setSelectedIndex(0);
        t.mainWindow().nextUnsubmittedSite();
        QCOMPARE(t.articleEditor().siteList->selectedIndex(), 1);
    }

    void aPageThatSendsItsFormOverAndOverMakesOneRow()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--site-mode", "2=post-204"}));
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        // Filling changes the fields, and each change sends the form.
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requestsTo("/submitarticles.php", "POST").isEmpty(), 20000);
        // And again, as the page's own listener does at every change.
        for (int i = 0; i < 3; ++i) {
            const qsizetype posts = t.sim.requestsTo("/submitarticles.php", "POST").size();
            t.evaluate("document.getElementById('f_arttitle').dispatchEvent("
                       "new Event('change', {bubbles: true}))");
            QTRY_VERIFY_WITH_TIMEOUT(t.sim.requestsTo("/submitarticles.php", "POST").size() > posts,
                                     10000);
            QVERIFY(t.settleLoads());
        }
        const QString site = entrySite(page);
        QTRY_VERIFY_WITH_TIMEOUT(t.app->siteJournal().records().value(site).failedAt.isValid(),
                                 10000);
        QVERIFY(!t.app->siteJournal().records().value(site).submittedAt.isValid());
        t.stop();

        QMap<QString, int> counts;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "count");
            db.setDatabaseName(t.path("journal.sqlite"));
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("SELECT kind, count(*) FROM events WHERE kind IN "
                               "('submitted', 'failed') GROUP BY kind"));
            while (query.next())
                counts[query.value(0).toString()] = query.value(1).toInt();
        }
        QSqlDatabase::removeDatabase("count");
        QCOMPARE(counts, (QMap<QString, int>{{"failed", 1}}));
    }

    void theExportWritesTheArticlesJournalAsCsv()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        QTRY_VERIFY_WITH_TIMEOUT(
            !t.app->siteJournal().records().value(entrySite(page)).answerTitle.isEmpty(), 20000);

        const QString csvPath = t.path("exported.csv");
        answerSaveDialogWith(csvPath);
        t.articleEditor().exportJournalAction->trigger();
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(csvPath), qPrintable(t.boxes.texts.join('|')),
                                  10000);
        const QStringList lines = QString::fromUtf8(bytesOf(csvPath)).split("\r\n");
        QCOMPARE(lines.value(0), QStringLiteral("site,site key,filled at,submitted at,answer title,"
                                                "submission failed at,failure,state,refused at,"
                                                "refusal"));
        const QStringList row = lines.value(1).split(',');
        QCOMPARE(row.size(), 10);
        QCOMPARE(row.at(7), QStringLiteral("submitted"));
        QCOMPARE(row.at(0), t.sim.siteUrl(1)); // the entry as the author wrote it
        QCOMPARE(row.at(1), entrySite(page));
        const SiteRecord record = t.app->siteJournal().records().value(entrySite(page));
        // ISO 8601 with the offset: the same moment as recorded, to the second.
        for (int column : {2, 3}) {
            QVERIFY2(
                QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")
                    .match(row.at(column))
                    .hasMatch(),
                qPrintable(row.at(column)));
        }
        QCOMPARE(QDateTime::fromString(row.at(2), Qt::ISODate).toSecsSinceEpoch(),
                 record.filledAt.toSecsSinceEpoch());
        QCOMPARE(QDateTime::fromString(row.at(3), Qt::ISODate).toSecsSinceEpoch(),
                 record.submittedAt.toSecsSinceEpoch());
        QCOMPARE(row.at(4), QStringLiteral("Site 1 - Submit Articles"));
        QCOMPARE(lines.value(2), QString()); // one site, then the final line end
        QCOMPARE(lines.size(), 3);
        // The author learns where it went, and how much it holds.
        QTRY_VERIFY_WITH_TIMEOUT(!t.boxes.texts.isEmpty(), 10000);
        QCOMPARE(t.boxes.texts.last(),
                 "The journal of 1 site was written to " + QDir::toNativeSeparators(csvPath) + ".");
    }

    void checkedSitesAreMarkedAfterARestartAndDeadOnesCanBeRemoved()
    {
        E2eApp t;
        QVERIFY(t.startSimulator(
            {"--sites", "5", "--site-mode", "2=refuse", "--site-mode", "4=plain"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4, 5}, "An article\r\n"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.siteList->setSelectedIndex(3);
        editor.checkSitesAction->trigger();
        SiteCheckRun& run = t.app->siteCheckRun();
        QVERIFY(run.isRunning());
        QVERIFY(run.progressDialog() && run.progressDialog()->isVisible());
        // The program stays usable: the browser goes on meanwhile.
        t.browser->navigate(t.sim.siteUrl(1));
        QTRY_VERIFY_WITH_TIMEOUT(!run.isRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!t.boxes.texts.isEmpty(), 10000);
        QCOMPARE(t.boxes.texts.last(),
                 QStringLiteral("Checked 5 sites: 3 alive, 1 dead, 0 moved, 1 not a directory."));
        // The sites saw the browser's own User-Agent, and no cookie.
        const QString userAgent = t.browser->userAgent();
        QVERIFY(!userAgent.isEmpty());
        int checks = 0;
        for (const QJsonObject& request : t.sim.requestsTo("/")) {
            if (request.value("host").toString() != QStringLiteral("127.0.0.4"))
                continue;
            ++checks;
            QCOMPARE(request.value("userAgent").toString(), userAgent);
            QCOMPARE(request.value("cookie").toString(), QString());
        }
        QCOMPARE(checks, 1);
        t.stop();

        t.start();
        t.app->siteJournal().refresh();
        SiteListBox& list = *t.articleEditor().siteList;
        QVERIFY2(toolTipOf(list, 1).startsWith("Dead: connection refused (checked "),
                 qPrintable(toolTipOf(list, 1)));
        QVERIFY(toolTipOf(list, 3).startsWith("Not a directory (checked "));
        QVERIFY(toolTipOf(list, 0).startsWith("Alive (checked "));

        // Remove the dead, keep the one that runs no directory.
        list.setSelectedIndex(3);
        t.boxes.answers = {QMessageBox::Yes, QMessageBox::No};
        const int before = t.boxes.texts.size();
        t.articleEditor().removeDeadSitesAction->trigger();
        QCOMPARE(t.boxes.texts.size(), before + 2);
        QCOMPARE(t.boxes.texts.at(before), QStringLiteral("Remove the 1 dead site from the list?"));
        QCOMPARE(list.count(), 4);
        QVERIFY(!list.entries().contains(t.sim.siteUrl(2)));
        QVERIFY(list.entries().contains(t.sim.siteUrl(4)));
        // The author's place stays on its entry.
        QCOMPARE(list.entry(list.selectedIndex()), t.sim.siteUrl(4));
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 0 of 4"));
    }

    void anUnreadableJournalIsSetAsideWithAMessage_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("not a journal")
            << "garbage"
            << "The file journal.sqlite is not a submission journal and could not be read.";
        QTest::newRow("damaged") << "damaged"
                                 << "The submission journal is damaged and could not be read.";
        QTest::newRow("newer") << "newer"
                               << "The submission journal was written by a newer version of "
                                  "Quillcast and could not be read.";
        // Opening it would wait for a writer for ever.
        QTest::newRow("a FIFO")
            << "fifo"
            << "The file journal.sqlite is not a submission journal and could not be read.";
    }
    void anUnreadableJournalIsSetAsideWithAMessage()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}, "An article\r\n"));
        const QString path = t.path("journal.sqlite");
        if (kind == "garbage") {
            QVERIFY(writeBytes(path, QByteArray("this is not a journal\n").repeated(100)));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            {
                Journal journal;
                QVERIFY(journal.open(path).opened);
                for (int i = 0; i < 200; ++i)
                    QVERIFY(journal.record("a", QString("s%1.test").arg(i), JournalEvent::Filled,
                                           QDateTime::currentDateTimeUtc()));
            }
            if (kind == "damaged") {
                // A page in the middle overwritten, as a failing disk leaves it.
                QByteArray bytes = bytesOf(path);
                QVERIFY(bytes.size() > 3 * 4096);
                bytes.replace(4096, 4096, QByteArray(4096, '\xff'));
                QVERIFY(writeBytes(path, bytes));
            } else {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec("PRAGMA user_version=99"));
                db.close();
                db = {};
                QSqlDatabase::removeDatabase("newer");
            }
        }
        // (A FIFO's bytes cannot be read without a writer.)
        const QByteArray before = kind == "fifo" ? QByteArray() : bytesOf(path);
        t.start();
        t.app->siteJournal().refresh();
        QTRY_VERIFY_WITH_TIMEOUT(!t.boxes.texts.isEmpty(), 10000);
        const QStringList aside =
            QDir(t.dir.path())
                .entryList({"journal.sqlite.set-aside-*"}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        if (kind == "fifo")
            QVERIFY(!QFileInfo(t.path(aside.first())).isFile());
        else
            QCOMPARE(bytesOf(t.path(aside.first())), before);
        QVERIFY2(t.boxes.texts.first().contains("could not be read"),
                 qPrintable(t.boxes.texts.first()));
        // In the author's words, naming where the old one went.
        QCOMPARE(t.boxes.texts.first(), why + "\r\nIt was kept as " +
                                            QDir::toNativeSeparators(t.path(aside.first())) +
                                            ", and a new journal was started.");
        QVERIFY(t.app->siteJournal().journal() != nullptr);
    }

    void aJournalInAReadOnlyFolderShowsItsMarks_data()
    {
        QTest::addColumn<bool>("folder"); // the folder read-only, or the file alone
        QTest::newRow("a read-only folder") << true;
        QTest::newRow("a read-only file in a writable folder") << false;
    }
    void aJournalInAReadOnlyFolderShowsItsMarks()
    {
        QFETCH(bool, folder);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        // The journal as an earlier run of this article left it.
        QVERIFY(runThatSubmittedAt(t, entrySite(t.sim.siteUrl(1)), "Thank you"));
        const QByteArray before = bytesOf(t.path("journal.sqlite"));
        const QString locked = folder ? t.dir.path() : t.path("journal.sqlite");
        const QFileDevice::Permissions permissions = QFile::permissions(locked);
        QVERIFY(QFile::setPermissions(locked, folder
                                                  ? QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                  : QFileDevice::ReadOwner));
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(locked, permissions); });
        FilePermissionsObeyed obeyed;
        t.start();
        t.app->siteJournal().refresh();
        const SiteListBox& list = *t.articleEditor().siteList;
        QVERIFY2(toolTipOf(list, 0).startsWith("Submitted ") &&
                     toolTipOf(list, 0).endsWith(QString::fromUtf8(" — Thank you")),
                 qPrintable(toolTipOf(list, 0)));
        QCOMPARE(t.articleEditor().submittedLabel->text(), QStringLiteral("Submitted: 1 of 2"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.boxes.texts.isEmpty(), 10000);
        // Which to give write permission: the folder, or the file alone.
        QCOMPARE(t.boxes.texts.first(),
                 QStringLiteral("The submission journal is %1 Quillcast cannot write to.\r\nIts "
                                "marks are shown, but new events cannot be stored until "
                                "Quillcast can write to %2.")
                     .arg(folder ? "in a folder" : "a file", QDir::toNativeSeparators(locked)));
        // An event now is not stored, and not told of again.
        t.app->siteJournal().recorder().articleFilled(t.sim.siteUrl(2) + "submitarticles.php");
        // A failure is told from the recording itself, or from a call it
        // queued: every such call has run, and any box has been answered.
        QVERIFY(waitForPostedEvents());
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCOMPARE(t.boxes.texts.size(), 1);
        t.stop();
        QCOMPARE(bytesOf(t.path("journal.sqlite")), before);
    }

    // A data folder that cannot be written: the files and the marks are
    // shown, the author is told once, and Save & Close and the journal
    // write nothing there.
    void aReadOnlyDataFolderIsShownAndSavesNothing()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        QVERIFY(runThatSubmittedAt(t, entrySite(t.sim.siteUrl(1))));
        QMap<QString, QByteArray> before;
        for (const QString& name : QDir(t.dir.path()).entryList(QDir::Files))
            before.insert(name, bytesOf(t.path(name)));
        const QFileDevice::Permissions permissions = QFile::permissions(t.dir.path());
        QVERIFY(
            QFile::setPermissions(t.dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(t.dir.path(), permissions); });
        FilePermissionsObeyed obeyed;
        t.readOnly = true;
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 10000);
        QVERIFY2(t.boxes.texts.first().startsWith("Quillcast cannot write to the data folder " +
                                                  QDir::toNativeSeparators(t.dir.path())),
                 qPrintable(t.boxes.texts.first()));
        ArticleEditor& editor = t.articleEditor();
        t.app->siteJournal().refresh();
        QCOMPARE(editor.titleEdit->text(), QStringLiteral("An article"));
        QCOMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 2"));

        // A page filled: nothing is stored, and nothing more is said.
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
            QStringLiteral("An article"), 10000);
        QVERIFY(!t.app->siteJournal().records().value(entrySite(page)).filledAt.isValid());

        // Save & Close is refused with the same words, and the edit stays.
        editor.titleEdit->setText("A corrected article");
        QVERIFY(!editor.saveAndClose());
        QCOMPARE(t.boxes.texts.size(), 2);
        QCOMPARE(t.boxes.texts.at(1), t.boxes.texts.first());
        QCOMPARE(editor.titleEdit->text(), QStringLiteral("A corrected article"));
        QVERIFY(!t.registrationWindow().saveAndClose());
        QCOMPARE(t.boxes.texts.size(), 3);
        QCOMPARE(t.boxes.texts.at(2), t.boxes.texts.first());
        t.stop();
        QMap<QString, QByteArray> after;
        for (const QString& name : QDir(t.dir.path()).entryList(QDir::Files))
            after.insert(name, bytesOf(t.path(name)));
        QCOMPARE(after.keys(), before.keys());
        QVERIFY(after == before);
    }
};

QTEST_MAIN(TestJournalE2e)
#include "test_journal_e2e.moc"
