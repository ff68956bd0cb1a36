/*
 * Drives the journal through real SQLite files, then checks the functions that turn its records
 * into CSV, file names, marks and tooltips. Events go in through record() under an article and a
 * site key, records() folds them into one SiteRecord per site, and those records feed the export,
 * the marks and the search for the next unsubmitted site. The later tests fill SiteRecord by hand
 * and need no database. Tests that touch disk work in their own temporary folder. The time zone
 * and the installed translators belong to the whole process, so tests that change them put them
 * back through scope guards.
 */
#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "journal/SiteMarks.h"
#include "platform/Translations.h"
#include "sitecheck/Classification.h"
#include "support/Csv.h"
#include "support/FilePermissions.h"
#include "support/Files.h"
#include "translations/PseudoText.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <QTranslator>
#include <sys/stat.h>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// The base of nearly every time below. It is in UTC, so the expected local times can be worked out
// from the zone a test sets, and it has no fraction of a second, because csvTime writes none and a
// fraction would be lost in the round trip.
const QDateTime kT0 = QDateTime(QDate(2026, 12, 16), QTime(14, 2, 0), Qt::UTC);

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills a table,
// and the slot without that ending then runs once for each row, reading the columns by name and
// exact type with QFETCH. The class has no fields and no init or cleanup slot, so a test must
// prepare and restore everything it uses itself.
class TestJournal : public QObject
{
    Q_OBJECT

private slots:
    // Writes with one Journal and reads with another, then checks how events of several articles
    // and sites are folded.
    void eventsOutliveTheProcessAndFoldIntoRecords()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        {
            // This journal ends with the inner block, so the values compared further down have
            // come out of the file and not out of memory.
            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            QVERIFY(outcome.opened);
            QVERIFY(outcome.setAsidePath.isEmpty());
            QVERIFY2(journal.record("a1", "one.test", JournalEvent::Filled, kT0),
                     qPrintable(journal.lastError()));
            QVERIFY(journal.record("a1", "one.test", JournalEvent::Submitted, kT0.addSecs(60)));
            // The last two arguments of record() depend on the event. An answer leaves the first
            // empty and gives the page's title in the second; a check gives the state, such as
            // dead, and then the detail.
            QVERIFY(journal.record("a1", "one.test", JournalEvent::Answered, kT0.addSecs(61), {},
                                   "Thank you"));
            // The port is part of the site key. This site is submitted, answered and submitted
            // again, and the new submission must clear the title of the old answer: the record
            // ends with the time five seconds after kT0 and an empty title, not with Sorry.
            QVERIFY(journal.record("a1", "two.test:8080", JournalEvent::Submitted, kT0));
            QVERIFY(
                journal.record("a1", "two.test:8080", JournalEvent::Answered, kT0, {}, "Sorry"));
            // A second submission has not been answered yet.
            QVERIFY(journal.record("a1", "two.test:8080", JournalEvent::Submitted, kT0.addSecs(5)));
            QVERIFY(journal.record("a2", "three.test", JournalEvent::Submitted, kT0));
            QVERIFY(journal.record("a2", "one.test", JournalEvent::SignedUp, kT0));
            // Checks belong to the site, whatever the article.
            QVERIFY(journal.record({}, "three.test", JournalEvent::Checked, kT0, "dead",
                                   "connection refused"));
        }
        Journal journal;
        QVERIFY(journal.open(path).opened);
        const QHash<QString, SiteRecord> a1 = journal.records("a1");
        QCOMPARE(a1.value("one.test").filledAt, kT0);
        QCOMPARE(a1.value("one.test").submittedAt, kT0.addSecs(60));
        QCOMPARE(a1.value("one.test").answerTitle, QStringLiteral("Thank you"));
        QVERIFY(!a1.value("one.test").signedUpAt.isValid()); // the other article's
        QCOMPARE(a1.value("two.test:8080").submittedAt, kT0.addSecs(5));
        QCOMPARE(a1.value("two.test:8080").answerTitle, QString());
        // This site is in a1's records just because of its check, which was recorded with no
        // article. Its submission belongs to a2 and must not leak across, though the check state
        // and detail must show here.
        QVERIFY(!a1.value("three.test").submittedAt.isValid());
        QCOMPARE(a1.value("three.test").checkState, QStringLiteral("dead"));
        QCOMPARE(a1.value("three.test").checkDetail, QStringLiteral("connection refused"));
        QCOMPARE(journal.records("a2").value("three.test").submittedAt, kT0);
        // QHash::value gives a default SiteRecord for a key it lacks, so a null time is the right
        // result for an article with no events.
        QVERIFY(journal.records("a3").value("one.test").submittedAt.isNull());
    }

    void unreadableFilesAreSetAsideNeverEmptied_data()
    {
        // The kind picks the branch that builds the file in the test below; a kind that is neither
        // garbage nor truncated is built as an SQLite database.
        QTest::addColumn<QByteArray>("kind");
        QTest::newRow("garbage") << QByteArray("garbage");
        QTest::newRow("another program's database") << QByteArray("foreign");
        QTest::newRow("a newer version") << QByteArray("newer");
        QTest::newRow("truncated journal") << QByteArray("truncated");
    }
    // The rule for a file that cannot be used as a journal: open() still succeeds, but it first
    // moves the old file aside, reports the problem and the new path, and starts an empty journal
    // in the old place.
    void unreadableFilesAreSetAsideNeverEmptied()
    {
        QFETCH(QByteArray, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        if (kind == "garbage") {
            // Sixteen bytes repeated 500 times give 8000 bytes, so the file is refused for what it
            // holds and not for being empty or tiny.
            QVERIFY(writeBytes(path, QByteArray("not a database\r\n").repeated(500)));
        } else if (kind == "truncated") {
            {
                Journal journal;
                QVERIFY(journal.open(path).opened);
                // Enough events to make the file grow over several pages, so that the cut below
                // removes real content.
                for (int i = 0; i < 200; ++i)
                    QVERIFY(journal.record("a", QString("s%1.test").arg(i), JournalEvent::Submitted,
                                           kT0));
            }
            const QByteArray whole = bytesOf(path);
            QVERIFY(whole.size() > 8192);
            // Half the size plus 100 bytes keeps the start of the file, with its SQLite header,
            // but ends in the middle of a page. A file of 16384 bytes, for instance, would be cut
            // to 8292. It still looks like a database at first sight, which makes this case harder
            // than plain garbage.
            QVERIFY(writeBytes(path, whole.left(whole.size() / 2 + 100)));
        } else {
            const QString name = QStringLiteral("setup-") + QString::fromLatin1(kind);
            {
                // A named connection is registered for the whole process. The database handle and
                // the query must both be gone before removeDatabase() is called, or Qt warns that
                // the connection is still in use; that is why they live in a block of their own.
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
                db.setDatabaseName(path);
                QVERIFY(db.open());
                QSqlQuery q(db);
                if (kind == "foreign") {
                    QVERIFY(q.exec("CREATE TABLE notes (text TEXT)"));
                } else {
                    QVERIFY(q.exec("CREATE TABLE events (id INTEGER PRIMARY KEY)"));
                    // SQLite keeps user_version in the file's header for the application to use.
                    // With a table named events and the number 99, the file differs from the
                    // foreign one in that it looks like a journal from a later version.
                    QVERIFY(q.exec("PRAGMA user_version=99"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        // Taken before the journal sees the file. Comparing it with the file set aside shows that
        // looking into the file and moving it changed no byte of it.
        const QByteArray before = bytesOf(path);

        Journal journal;
        const Journal::OpenOutcome outcome = journal.open(path);
        QVERIFY(outcome.opened);
        QVERIFY(!outcome.problem.isEmpty());
        QVERIFY(outcome.setAsidePath.startsWith(path + ".set-aside-"));
        QCOMPARE(bytesOf(outcome.setAsidePath), before);
        // The new journal works and starts empty.
        QVERIFY(journal.records("a").isEmpty());
        QVERIFY(journal.record("a", "one.test", JournalEvent::Filled, kT0));
        QVERIFY(journal.records("a").value("one.test").filledAt.isValid());
    }

    // Opening a FIFO waits for a writer for ever; nor may a socket or a
    // device be taken for the journal. Each is moved aside, never opened.
    void aSpecialFileInTheJournalsPlaceIsSetAsideUnopened()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        // mkfifo returns 0 on success. Nothing ever writes to this FIFO, so if any call below
        // opened it for reading, the test would hang and not merely fail.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QVERIFY(!Journal::needsUpgrade(path));
        Journal reader;
        // Opening for reading refuses the FIFO and leaves it where it is. The full open() that
        // follows still finds it in place and is the one that moves it.
        QVERIFY(!reader.openForReading(path).opened);
        Journal journal;
        const Journal::OpenOutcome outcome = journal.open(path);
        QVERIFY2(outcome.opened, qPrintable(outcome.problem));
        QCOMPARE(outcome.trouble, Journal::OpenOutcome::Trouble::NotAJournal);
        QVERIFY(outcome.setAsidePath.startsWith(path + ".set-aside-"));
        struct stat aside = {};
        // stat() reads the type of the file from its path without opening it, so it cannot block
        // on the FIFO. The type shows that the FIFO itself was moved, not replaced by a copy.
        QCOMPARE(::stat(QFile::encodeName(outcome.setAsidePath).constData(), &aside), 0);
        QVERIFY(S_ISFIFO(aside.st_mode));
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(journal.record("a", "one.test", JournalEvent::Filled, kT0));
        QVERIFY(journal.records("a").value("one.test").filledAt.isValid());
    }

    void aFolderThatCannotHoldTheJournalIsReported()
    {
        QTemporaryDir dir;
        Journal journal;
        // The parent folder does not exist and open() does not create it, so there is nothing to
        // set aside and no place for a new journal. The object must stay usable after that:
        // record() returns false and leaves a reason in lastError().
        const Journal::OpenOutcome outcome =
            journal.open(dir.filePath("no-such-folder/journal.sqlite"));
        QVERIFY(!outcome.opened);
        QVERIFY(!outcome.problem.isEmpty());
        QVERIFY(!journal.record("a", "one.test", JournalEvent::Filled, kT0));
        QVERIFY(!journal.lastError().isEmpty());
    }

    void aJournalThatCannotBeWrittenIsReadAsItIs_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("read-only folder") << true;
        QTest::newRow("read-only file") << false;
    }
    // A journal that can be read but not written is opened read-only where it lies. It must not be
    // treated like an unreadable one, because setting it aside would hide records that are
    // perfectly good.
    void aJournalThatCannotBeWrittenIsReadAsItIs()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        {
            Journal journal;
            QVERIFY(journal.open(path).opened);
            QVERIFY(journal.record("a", "one.test", JournalEvent::Submitted, kT0));
            QVERIFY(journal.record("a", "one.test", JournalEvent::Answered, kT0, {}, "Thanks"));
            QVERIFY(journal.record("a", "two.test", JournalEvent::Filled, kT0));
        }
        // Read after the writing journal has closed, so this is the finished file.
        const QByteArray before = bytesOf(path);
        const QString locked = folder ? dir.path() : path;
        const QFileDevice::Permissions permissions = QFile::permissions(locked);
        // The execute bit matters for the folder, where it is the right to reach the files inside.
        // Without it the journal could not even be read, and the test would be about something
        // else.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Declared after the temporary folder, so it runs first on the way out and the folder is
        // writable again when QTemporaryDir deletes it. It also runs when a failed check returns
        // early.
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(locked, permissions); });
        {
            FilePermissionsObeyed obeyed;
            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            QVERIFY2(outcome.opened, qPrintable(outcome.problem));
            QVERIFY(outcome.readOnly);
            QVERIFY(journal.isReadOnly());
            QVERIFY(outcome.setAsidePath.isEmpty());
            const QHash<QString, SiteRecord> records = journal.records("a");
            QCOMPARE(records.value("one.test").submittedAt, kT0);
            QCOMPARE(records.value("one.test").answerTitle, QStringLiteral("Thanks"));
            QCOMPARE(records.value("two.test").filledAt, kT0);
            // Reading works while writing is refused, and the refusal is reported like that of a
            // journal that never opened: false, with a reason in lastError().
            QVERIFY(!journal.record("a", "three.test", JournalEvent::Filled, kT0));
            QVERIFY(!journal.lastError().isEmpty());
        }
        // The journal has been closed by now, so this covers opening, reading, the refused write
        // and closing: none of them may change the file.
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(QDir(dir.path()).entryList({"journal.sqlite.set-aside-*"}), QStringList());
    }

    void aKilledWriterLosesNoCommittedEvent()
    {
        // Starts a helper process that writes events to one journal, kills it after a random wait
        // and checks that everything it reported as committed can still be read. The file is kept
        // from round to round, so later writers carry on from what earlier kills left behind.
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        // The fixed seed repeats the same list of waits on each run. Where the writer is at the
        // moment of the kill still depends on the machine.
        QRandomGenerator random(20261216);
        qint64 committed = 0;
        for (int round = 0; round < 40; ++round) {
            QProcess writer;
            writer.start(QStringLiteral(QUILLCAST_JOURNAL_HELPER_PATH), {path});
            QVERIFY(writer.waitForStarted());
            // Some rounds are killed while the journal is still being made.
            QTest::qSleep(int(random.bounded(round < 4 ? 1 : 20, 150)));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            // The helper prints each event's number once it is committed.
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (const QByteArray& line : lines) {
                // The kill can cut the last line short, and the closing plus sign tells a whole
                // line from a torn one. If 123+ arrives as 12, the line is skipped and not taken
                // for event 12; a whole 123+ loses its last character and counts as 123.
                if (line.endsWith('+'))
                    committed = std::max(committed, line.chopped(1).toLongLong());
            }

            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            // An interrupted write has to be recovered in place. Setting the file aside would also
            // give a journal that opens, but an empty one, so that outcome counts as a failure
            // here.
            QVERIFY2(outcome.opened && outcome.setAsidePath.isEmpty(),
                     qPrintable(QString("round %1: %2").arg(round).arg(outcome.problem)));
            const QHash<QString, SiteRecord> records = journal.records("killed");
            // Runs from 1 in each round, so events of earlier rounds are checked again after later
            // kills. An event that was stored but not yet printed may be there as well, and that
            // is no error.
            for (qint64 n = 1; n <= committed; ++n)
                QVERIFY2(records.contains(QString("s%1.test").arg(n)),
                         qPrintable(QString("round %1: event %2 is lost").arg(round).arg(n)));
        }
        // Without this the test would pass when no helper ever got as far as a commit, since the
        // loop above would have nothing to check.
        QVERIFY(committed > 0);
    }

    // The same kill test for events written in groups. Besides keeping what was reported, the
    // journal must never show part of a batch.
    void aKillDuringABatchLeavesTheJournalWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        QRandomGenerator random(20261217);
        qint64 committed = 0;
        for (int round = 0; round < 25; ++round) {
            QProcess writer;
            // The second argument makes the helper write batches; the number it prints before the
            // plus sign is then that of a batch, not of a single event.
            writer.start(QStringLiteral(QUILLCAST_JOURNAL_HELPER_PATH), {path, "batches"});
            QVERIFY(writer.waitForStarted());
            QTest::qSleep(int(random.bounded(round < 3 ? 1 : 20, 200)));
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished());
            const QList<QByteArray> lines = writer.readAllStandardOutput().split('\n');
            for (const QByteArray& line : lines) {
                if (line.endsWith('+'))
                    committed = std::max(committed, line.chopped(1).toLongLong());
            }

            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            QVERIFY2(outcome.opened && outcome.setAsidePath.isEmpty(),
                     qPrintable(QString("round %1: %2").arg(round).arg(outcome.problem)));
            const QHash<QString, SiteRecord> records = journal.records("killed");
            // A batch is there whole, with its checks, or not at all.
            qint64 batches = 0;
            // Counts up with no limit and stops at the first batch with none of its sites, so it
            // relies on batches being numbered from 1 without gaps across all rounds.
            for (qint64 n = 1;; ++n) {
                int present = 0;
                for (int k = 0; k < 10; ++k) {
                    const SiteRecord r = records.value(QString("b%1-%2.test").arg(n).arg(k));
                    // A site counts when both its submission and its check arrived. A batch that
                    // had stored its submissions but not its checks would therefore show as 0 of
                    // 10, and one with some of its checks as cut.
                    if (r.submittedAt.isValid() && r.checkState == "alive")
                        ++present;
                }
                QVERIFY2(present == 0 || present == 10,
                         qPrintable(QString("round %1: batch %2 is cut, %3 of 10 sites")
                                        .arg(round)
                                        .arg(n)
                                        .arg(present)));
                if (present == 0)
                    break;
                batches = n;
            }
            // More batches than were reported is allowed: the kill may fall between the commit and
            // the printed line. Fewer means a reported batch has been lost.
            QVERIFY2(batches >= committed,
                     qPrintable(QString("round %1: batch %2 is lost").arg(round).arg(committed)));
            // The detail of the last check at this site is the number of the newest batch. With 12
            // whole batches it must read 12, which shows that among many checks of one site the
            // latest wins.
            if (batches > 0)
                QCOMPARE(records.value("again.test").checkDetail, QString::number(batches));
        }
        QVERIFY(committed > 0);
    }

    // The category chosen at a site is found there again for any article,
    // the latest first; elsewhere, each text once, the most recent first;
    // and it follows a corrected article.
    void categoryChoicesAreFoundBySiteAndByTime()
    {
        QTemporaryDir dir;
        Journal journal;
        QVERIFY(journal.open(dir.filePath("journal.sqlite")).opened);
        // Records a choice so many minutes after kT0. The 7 goes into the first of the two event
        // arguments and the category's text into the second; the lookups below return the text.
        const auto choose = [&](const char* article, const char* site, int minutes,
                                const char* text) {
            return journal.record(article, site, JournalEvent::CategoryChosen,
                                  kT0.addSecs(60 * minutes), "7", text);
        };
        QVERIFY(choose("a1", "one.test", 0, "Business"));
        QVERIFY(choose("a1", "two.test", 1, "Home & Garden"));
        QVERIFY(choose("a2", "one.test", 2, "Writing"));
        QVERIFY(choose("a2", "three.test", 3, "Business"));
        QCOMPARE(journal.lastCategoryAt("one.test"), QStringLiteral("Writing"));
        QCOMPARE(journal.lastCategoryAt("four.test"), QString());
        // Business comes from three.test at minute 3 and Home & Garden from two.test at minute 1.
        // Writing was chosen at one.test itself and is left out.
        QCOMPARE(journal.recentCategoriesElsewhere("one.test"),
                 QStringList({"Business", "Home & Garden"}));
        // With three.test excluded, its Business of minute 3 no longer counts and the one chosen
        // at one.test at minute 0 takes its place. The order is therefore Writing at 2, Home &
        // Garden at 1, Business at 0.
        QCOMPARE(journal.recentCategoriesElsewhere("three.test"),
                 QStringList({"Writing", "Home & Garden", "Business"}));
        // A choice is no event of the site's record.
        QVERIFY(!journal.records("a1").contains("two.test"));
        // Moves the events of a2 over to a1. The choices keep their times, so the latest at
        // one.test is still Writing and the latest outside two.test is still the Business of
        // minute 3.
        QVERIFY(journal.moveArticle("a2", "a1"));
        QCOMPARE(journal.lastCategoryAt("one.test"), QStringLiteral("Writing"));
        // value(0) gives an empty string for an empty list, where at(0) would assert, so a lost
        // choice shows as a plain mismatch.
        QCOMPARE(journal.recentCategoriesElsewhere("two.test").value(0),
                 QStringLiteral("Business"));
    }

    // A site's answer to a pen name holds for every article, the latest
    // answer winning, and is no event of the site's record.
    void penNameAnswersAreKeptPerSiteAndName()
    {
        QTemporaryDir dir;
        Journal journal;
        QVERIFY(journal.open(dir.filePath("journal.sqlite")).opened);
        QCOMPARE(journal.penNameAnswer("one.test", "jane roe"), QString());
        // The answer goes into the first event argument and the pen name into the second. The
        // lookup needs both site and name to match and returns an empty string when that pair has
        // no answer.
        QVERIFY(journal.record("a1", "one.test", JournalEvent::PenNameAnswered, kT0, "taken",
                               "jane roe"));
        QVERIFY(journal.record("a2", "two.test", JournalEvent::PenNameAnswered, kT0, "yours",
                               "jane roe"));
        QVERIFY(journal.record("a2", "one.test", JournalEvent::PenNameAnswered, kT0.addSecs(9),
                               "yours", "jane roe"));
        // Taken at kT0 from a1 and yours nine seconds later from a2: the later answer holds
        // although another article brought it.
        QCOMPARE(journal.penNameAnswer("one.test", "jane roe"), QStringLiteral("yours"));
        QCOMPARE(journal.penNameAnswer("two.test", "jane roe"), QStringLiteral("yours"));
        QCOMPARE(journal.penNameAnswer("one.test", "j. roe"), QString());
        QVERIFY(journal.records("a1").isEmpty());
        // Closing and opening the same object again shows that the answers are read from the file
        // and that a closed Journal can be used once more.
        journal.close();
        QVERIFY(journal.open(dir.filePath("journal.sqlite")).opened);
        QCOMPARE(journal.penNameAnswer("one.test", "jane roe"), QStringLiteral("yours"));
    }

    void theDigestKeysTitleAndBodyApart()
    {
        QCOMPARE(articleDigest("Title", "Body"), articleDigest("Title", "Body"));
        // Both pairs join to abc, so a digest of the bare concatenation would be the same for
        // them. A separator between title and body keeps them apart.
        QVERIFY(articleDigest("ab", "c") != articleDigest("a", "bc"));
        QVERIFY(articleDigest("Title", "Body") != articleDigest("Title", "Body "));
        // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits.
        QCOMPARE(articleDigest("x", "y").size(), 64);
    }

    // Journals key their records by the digest, so digesting in pieces
    // must give what digesting the whole UTF-8 at once gave.
    void theDigestIsThatOfTheWholeText_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // The rows are built around this length, counted in UTF-16 units, because mistakes show
        // where one piece ends and the next begins. A character outside the first plane takes two
        // units there, and converting its halves to UTF-8 separately would not give its four
        // bytes.
        const qsizetype piece = kDigestPiece;
        const QString pair = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two units
        const QChar high(char16_t(0xD83D));
        const QChar low(char16_t(0xDE00));
        const auto filled = [](qsizetype length) { return QString(length, QLatin1Char('a')); };
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("ascii") << "A title"
                               << "First line\r\nSecond line";
        QTest::newRow("non-ascii") << QString::fromUtf8("Caf\xC3\xA9 \xE4\xB8\xAD")
                                   << QString::fromUtf8("na\xC3\xAFve \xE2\x82\xAC ") + pair;
        // One unit short of a piece, exactly one, one over, and several pieces with a rest.
        for (const qsizetype length : {piece - 1, piece, piece + 1, 3 * piece + 7})
            QTest::addRow("%lld characters", qlonglong(length)) << "t" << filled(length);
        // The high half is the last unit of the first piece and the low half the first unit of the
        // second, so the two have to be brought together before they are encoded.
        QTest::newRow("a pair across a piece's end")
            << "t" << filled(piece - 1) + pair + filled(piece);
        QTest::newRow("a pair across the second piece's end")
            << "t" << filled(2 * piece - 1) + pair + "z";
        QTest::newRow("a pair that ends the text at a piece's end")
            << "t" << filled(piece - 1) + pair;
        QTest::newRow("a long title, a pair across a piece's end")
            << filled(piece - 1) + pair << "b";
        // Here the high half has no partner: the next unit is a plain z. Whatever is carried over
        // the boundary must come out as it would in a conversion of the whole text, and the z must
        // not be swallowed.
        QTest::newRow("a lone high surrogate ending a piece")
            << "t" << filled(piece - 1) + high + "z";
        QTest::newRow("a lone low surrogate starting a piece") << "t" << filled(piece) + low + "z";
        QTest::newRow("a lone high surrogate ending the text") << "t" << filled(piece - 1) + high;
        QTest::newRow("a lone surrogate in a short text") << QString(low) << QString("x") + high;
        // The first high half stands alone and the second forms a pair with the low one. Joining
        // the carried unit to whatever comes next would get both wrong.
        QTest::newRow("two highs across a piece's end")
            << "t" << filled(piece - 1) + high + high + low;
        // Three turns of the loop add a pair, a two-byte letter and an x, so characters of four,
        // two and one UTF-8 bytes mix all the way past the second boundary.
        QString mixed;
        for (int i = 0; mixed.size() < 2 * piece + 5; ++i)
            mixed += (i % 3 == 0 ? pair : i % 3 == 1 ? QString::fromUtf8("\xC3\xA9") : "x");
        QTest::newRow("mixed, past two pieces") << "t" << mixed;
    }
    void theDigestIsThatOfTheWholeText()
    {
        QFETCH(QString, title);
        QFETCH(QString, body);
        QCryptographicHash whole(QCryptographicHash::Sha256);
        // The reference value, and thus the format that stored keys depend on: the title in UTF-8,
        // one zero byte, then the body in UTF-8. The byte is built with an explicit length because
        // a zero in a plain string literal would end it.
        whole.addData(title.toUtf8() + QByteArray(1, '\0') + body.toUtf8());
        QCOMPARE(articleDigest(title, body), QString::fromLatin1(whole.result().toHex()));
    }

    void csvCellsAreQuotedAsTheStandardSays_data()
    {
        // A cell is put in quotes when it holds a comma, a quote, a line break, a semicolon or a
        // tab, and quotes inside it are doubled. Other text, the empty one included, is written
        // bare.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("plain") << "Thank you"
                               << "Thank you";
        QTest::newRow("comma") << "Thanks, friend"
                               << "\"Thanks, friend\"";
        QTest::newRow("quote") << "He said \"hi\""
                               << "\"He said \"\"hi\"\"\"";
        QTest::newRow("line break") << "a\r\nb"
                                    << "\"a\r\nb\"";
        QTest::newRow("empty") << ""
                               << "";
        // Spreadsheets of other locales split at these.
        QTest::newRow("semicolon") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("tab") << "a\tb"
                             << "\"a\tb\"";
    }
    void csvCellsAreQuotedAsTheStandardSays()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QCOMPARE(csvCell(text), cell);
    }

    // The suggested file name says whose journal it is and of which day,
    // and is a name every desktop's file system takes.
    void theExportsFileNameCarriesTheTitleAndTheDay_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        const QString day = QStringLiteral("-2027-01-02.csv");
        QTest::newRow("plain") << "Growing Tomatoes"
                               << "quillcast-journal-Growing-Tomatoes" + day;
        QTest::newRow("blanks at the ends and inside") << "  Ten \t  Tips  "
                                                       << "quillcast-journal-Ten-Tips" + day;
        // Blanks become hyphens, while dots, slashes, quotes and the other special characters
        // vanish without leaving a gap. So a/b: gives ab, the quoted c stays c, and the last word
        // shrinks to defg.
        QTest::newRow("path and shell characters") << "../a/b: \"c\" *d?<e>|f\\g"
                                                   << "quillcast-journal-ab-c-defg" + day;
        QTest::newRow("hyphens run together") << "Well-being -- now"
                                              << "quillcast-journal-Well-being-now" + day;
        QTest::newRow("other scripts kept")
            << QString::fromUtf8("Caf\u00e9 \u0416\u0443\u043a 42")
            << QString::fromUtf8("quillcast-journal-Caf\u00e9-\u0416\u0443\u043a-42") + day;
        // With no title left, the hyphen that would join it goes too, so the name has no double
        // hyphen before the date.
        QTest::newRow("empty") << QString() << "quillcast-journal" + day;
        QTest::newRow("nothing safe in it") << " ?!* / "
                                            << "quillcast-journal" + day;
        QTest::newRow("long, cut to the cap")
            << QString(70, QLatin1Char('x'))
            << "quillcast-journal-" + QString(kExportTitleLength, QLatin1Char('x')) + day;
        // A cut never ends the title on a hyphen, nor splits a character
        // outside the first plane in two.
        QTest::newRow("cut at a gap")
            << QString(kExportTitleLength, QLatin1Char('y')) + " z"
            << "quillcast-journal-" + QString(kExportTitleLength, QLatin1Char('y')) + day;
        // One letter short of the cap, the blank becomes the hyphen that fills it. The cut would
        // end on that hyphen, so it is dropped and the title comes out one shorter than the cap.
        QTest::newRow("cut after a gap")
            << QString(kExportTitleLength - 1, QLatin1Char('y')) + " zz"
            << "quillcast-journal-" + QString(kExportTitleLength - 1, QLatin1Char('y')) + day;
        QString wide;
        for (int i = 0; i < kExportTitleLength + 5; ++i)
            wide += QString::fromUcs4(U"\U0001D400", 1); // a letter, two UTF-16 units
        // The cap counts characters and not UTF-16 units. Five letters too many go in, and twice
        // the cap in units, which is the cap in letters, must remain.
        QTest::newRow("letters outside the first plane")
            << wide << "quillcast-journal-" + wide.left(2 * kExportTitleLength) + day;
    }
    void theExportsFileNameCarriesTheTitleAndTheDay()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(exportFileName(title, QDate(2027, 1, 2)), name);
    }

    void theCsvExportRoundTrips()
    {
        // A zone with an offset of hours and minutes, and no summer time.
        const QByteArray zone = qgetenv("TZ");
        qputenv("TZ", "Asia/Kolkata");
        // qgetenv() returns a null array for a variable that was not set. Such a variable is
        // removed again, because setting it to an empty value would not restore the earlier state.
        const auto restoreZone = qScopeGuard([zone] {
            if (zone.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
        });
        QHash<QString, SiteRecord> records;
        records["b.test"].filledAt = kT0;
        records["a.test:8080"].filledAt = kT0;
        records["a.test:8080"].submittedAt = kT0.addSecs(3600);
        records["a.test:8080"].answerTitle = "Thanks, \"friend\"\r\nsee you — café";
        records["c.test"].submittedAt = kT0;
        records["c.test"].answerTitle = "=HYPERLINK(\"http://evil.test\")";
        records["d.test"].failedAt = kT0;
        records["d.test"].failure = "HTTP 500";
        records["e.test"].filledAt = kT0;
        records["e.test"].refusedAt = kT0.addSecs(60);
        records["e.test"].refusal = "Sorry, this article has already been submitted; =1+1";
        records["gone.test"].filledAt = kT0;              // no longer on the list
        records["checked-only.test"].checkState = "dead"; // no row: not this article's
        // The entry at a position and the site key at the same position below belong together. The
        // entry is written as the author has it, the key is used to look up the record, and the
        // order of the rows follows this list, since a QHash has no order to rely on.
        const QStringList entries{"http://www.A.test:8080/",
                                  "b.test",
                                  "http://c.test/x",
                                  "https://d.test",
                                  "http://checked-only.test/",
                                  "http://never.test/",
                                  "e.test"};
        const QStringList sites{"a.test:8080",       "b.test",     "c.test", "d.test",
                                "checked-only.test", "never.test", "e.test"};

        const JournalCsv csv = journalCsv(entries, sites, records);
        // Five entries have something to export, and gone.test adds a row of its own. The site
        // with just a check and the one with no record get none. The header line makes it seven
        // rows.
        QCOMPARE(csv.sites, 6);
        const QList<QStringList> rows = readCsv(QString::fromUtf8(csv.text));
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows.at(0), QStringList({"site", "site key", "filled at", "submitted at",
                                          "answer title", "submission failed at", "failure",
                                          "state", "refused at", "refusal"}));
        // 14:02 UTC is 19:32 in India.
        const QString t0 = "2026-12-16T19:32:00+05:30";
        // Filled at kT0 and submitted an hour later, so the state is submitted. The title with its
        // comma, quotes, line break and non-ASCII letters must come back from the reader
        // unchanged.
        QCOMPARE(
            rows.at(1),
            QStringList({"http://www.A.test:8080/", "a.test:8080", t0, "2026-12-16T20:32:00+05:30",
                         records["a.test:8080"].answerTitle, "", "", "submitted", "", ""}));
        QCOMPARE(rows.at(2),
                 QStringList({"b.test", "b.test", t0, "", "", "", "", "filled", "", ""}));
        // A title a spreadsheet would run as a formula is kept as text.
        QCOMPARE(rows.at(3),
                 QStringList({"http://c.test/x", "c.test", "", t0,
                              "'" + records["c.test"].answerTitle, "", "", "submitted", "", ""}));
        QCOMPARE(rows.at(4), QStringList({"https://d.test", "d.test", "", "", "", t0, "HTTP 500",
                                          "failed", "", ""}));
        // The site's words; a formula after a separator is defused there too.
        QCOMPARE(rows.at(5),
                 QStringList({"e.test", "e.test", t0, "", "", "", "", "refused",
                              "2026-12-16T19:33:00+05:30", "'" + records["e.test"].refusal}));
        // A site that has left the list has no entry text, so its first cell is empty. Its row
        // comes after those of the list.
        QCOMPARE(rows.at(6), QStringList({"", "gone.test", t0, "", "", "", "", "filled", "", ""}));
    }

    void timesCarryTheirOffset_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("time");
        // UTC is written as a numeric offset like any other zone, not as the letter Z.
        QTest::newRow("UTC") << QByteArray("UTC") << "2026-12-16T14:02:00+00:00";
        QTest::newRow("west") << QByteArray("America/Sao_Paulo") << "2026-12-16T11:02:00-03:00";
        QTest::newRow("half hours") << QByteArray("Asia/Kolkata") << "2026-12-16T19:32:00+05:30";
    }
    void timesCarryTheirOffset()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, time);
        const QByteArray before = qgetenv("TZ");
        qputenv("TZ", zone);
        const auto restoreZone = qScopeGuard([before] {
            if (before.isNull())
                qunsetenv("TZ");
            else
                qputenv("TZ", before);
        });
        QCOMPARE(csvTime(kT0), time);
        // The parsed time carries an offset while kT0 is in UTC. QDateTime compares moments, so
        // they are equal when the offset written is the right one.
        QCOMPARE(QDateTime::fromString(csvTime(kT0), Qt::ISODate), kT0);
        QCOMPARE(csvTime(QDateTime()), QString());
    }

    void cellsASpreadsheetWouldSplitAndRunAreDefused_data()
    {
        // The danger is a spreadsheet that splits at another separator, so that a piece from the
        // middle starts with an equals, plus, minus or at sign. An apostrophe then goes before the
        // whole cell, inside its quotes if it has any; blanks after the separator do not hide the
        // sign. A separator or a hyphen without such a start changes nothing.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cell"); // as written to the file
        QTest::newRow("semicolon, formula") << "Thanks;=HYPERLINK(\"http://evil.test\")"
                                            << "\"'Thanks;=HYPERLINK(\"\"http://evil.test\"\")\"";
        QTest::newRow("comma, plus") << "Thanks,+1+1"
                                     << "\"'Thanks,+1+1\"";
        QTest::newRow("semicolon, space, at") << "Done; @SUM(A1)"
                                              << "\"'Done; @SUM(A1)\"";
        QTest::newRow("tab, minus") << "Ok\t-2+3"
                                    << "\"'Ok\t-2+3\"";
        QTest::newRow("formula at the start") << "-1+1"
                                              << "'-1+1";
        QTest::newRow("semicolon alone") << "Thanks; see you"
                                         << "\"Thanks; see you\"";
        QTest::newRow("hyphen in a word") << "Well-being"
                                          << "Well-being";
    }
    void cellsASpreadsheetWouldSplitAndRunAreDefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, cell);
        QHash<QString, SiteRecord> records;
        records["a.test"].submittedAt = kT0;
        records["a.test"].answerTitle = title;
        const QString text = QString::fromUtf8(journalCsv({"a.test"}, {"a.test"}, records).text);
        const QString line = text.section("\r\n", 1, 1);
        // Compares the raw text, since a CSV reader would remove the quotes this test is about.
        // After the title come two empty failure cells, the state, and two empty refusal cells.
        QVERIFY2(line.endsWith("," + cell + ",,,submitted,,"), qPrintable(line));
    }

    void marksTellTheMostImportantFirst()
    {
        SiteRecord none;
        QCOMPARE(markKind(none), MarkKind::None);
        QCOMPARE(markToolTip(none), QString());

        SiteRecord filled;
        filled.filledAt = kT0;
        QCOMPARE(markKind(filled), MarkKind::Filled);
        // The amber mark says when.
        QCOMPARE(markToolTip(filled),
                 "Filled " + kT0.toLocalTime().toString("yyyy-MM-dd HH:mm") + ", not submitted");

        // Holds a fill, a submission and a dead check at once. The submission decides the mark and
        // the first line of the tooltip, and the check is still told further down.
        SiteRecord submitted = filled;
        submitted.submittedAt = kT0;
        submitted.answerTitle = "Thank you";
        submitted.checkState = "dead";
        submitted.checkDetail = "connection refused";
        submitted.checkedAt = kT0;
        QCOMPARE(markKind(submitted), MarkKind::Submitted);
        const QString tip = markToolTip(submitted);
        QCOMPARE(tip.section('\n', 0, 0), "Submitted " +
                                              kT0.toLocalTime().toString("yyyy-MM-dd HH:mm") +
                                              QString::fromUtf8(" — Thank you"));
        QVERIFY(tip.contains("Dead: connection refused (checked "));

        // A site that was filled in and then found dead shows as dead: the check outranks a form
        // that never went out.
        SiteRecord dead = filled;
        dead.checkState = "dead";
        QCOMPARE(markKind(dead), MarkKind::Dead);
        SiteRecord moved;
        moved.checkState = "moved";
        moved.checkDetail = "elsewhere.test";
        moved.checkedAt = kT0;
        QCOMPARE(markKind(moved), MarkKind::Doubtful);
        QVERIFY(markToolTip(moved).startsWith("Moved to elsewhere.test (checked "));
        // The cache keys differ when the icons are different images, so two kinds of mark cannot
        // look alike by sharing one icon.
        QVERIFY(markIcon(MarkKind::Submitted).cacheKey() != markIcon(MarkKind::Dead).cacheKey());

        // A post that failed is no submission, and says so first.
        SiteRecord failed = dead;
        failed.failedAt = kT0;
        failed.failure = "HTTP 500";
        QCOMPARE(markKind(failed), MarkKind::Failed);
        QCOMPARE(markToolTip(failed).section('\n', 0, 0),
                 "Submission failed " + kT0.toLocalTime().toString("yyyy-MM-dd HH:mm") +
                     QString::fromUtf8(" — HTTP 500"));
        QVERIFY(markIcon(MarkKind::Failed).cacheKey() != markIcon(MarkKind::Filled).cacheKey());
        failed.submittedAt = kT0.addSecs(60); // tried again, and it went
        QCOMPARE(markKind(failed), MarkKind::Submitted);
    }

    // Each state a check stores, read back by its stored name, gives its
    // mark and its line; a name no version wrote gives neither.
    void eachStoredCheckStateHasItsMark_data()
    {
        QTest::addColumn<QString>("stored");
        // The mark is kept as an int because QTest columns need a type known to Qt's meta-type
        // system.
        QTest::addColumn<int>("kind");
        // The expected lines stop where the date begins. The same detail is set for each row, but
        // it appears in the lines for moved and dead and not in those for alive and not a
        // directory.
        QTest::addColumn<QString>("line");
        QTest::newRow("alive") << "alive" << int(MarkKind::Alive) << "Alive (checked ";
        QTest::newRow("not a directory")
            << "not-directory" << int(MarkKind::Doubtful) << "Not a directory (checked ";
        QTest::newRow("moved") << "moved" << int(MarkKind::Doubtful)
                               << "Moved to elsewhere.test (checked ";
        QTest::newRow("dead") << "dead" << int(MarkKind::Dead) << "Dead: elsewhere.test (checked ";
        QTest::newRow("unknown") << "asleep" << int(MarkKind::None) << "";
        // Stored names are matched with their exact case.
        QTest::newRow("another case") << "Dead" << int(MarkKind::None) << "";
    }
    void eachStoredCheckStateHasItsMark()
    {
        QFETCH(QString, stored);
        QFETCH(int, kind);
        QFETCH(QString, line);
        SiteRecord r;
        r.checkState = stored;
        r.checkDetail = "elsewhere.test";
        r.checkedAt = kT0;
        QCOMPARE(int(markKind(r)), kind);
        if (line.isEmpty())
            QCOMPARE(markToolTip(r), QString());
        else
            QVERIFY2(markToolTip(r).startsWith(line), qPrintable(markToolTip(r)));
    }

    // A refusal is no submission: a mark of its own, with the site's words
    // and the time; the later of a refusal and a failure comes first.
    void aRefusalHasAMarkOfItsOwn_data()
    {
        QTest::addColumn<int>("refusedAfter"); // seconds after kT0; -1: never
        QTest::addColumn<int>("failedAfter");
        QTest::addColumn<int>("submittedAfter");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstLine"); // of the tooltip, before its time
        QTest::newRow("refused") << 0 << -1 << -1 << int(MarkKind::Refused) << "Refused ";
        QTest::newRow("failed, then refused")
            << 60 << 0 << -1 << int(MarkKind::Refused) << "Refused ";
        QTest::newRow("refused, then failed")
            << 0 << 60 << -1 << int(MarkKind::Failed) << "Submission failed ";
        // A submission keeps the first place even when a refusal is recorded a minute after it.
        QTest::newRow("refused after it went")
            << 60 << -1 << 0 << int(MarkKind::Submitted) << "Submitted ";
    }
    void aRefusalHasAMarkOfItsOwn()
    {
        QFETCH(int, refusedAfter);
        QFETCH(int, failedAfter);
        QFETCH(int, submittedAfter);
        QFETCH(int, kind);
        QFETCH(QString, firstLine);
        SiteRecord r;
        // Filled a minute before everything else, so no row depends on how two equal times are
        // ordered.
        r.filledAt = kT0.addSecs(-60);
        const QString words = "Sorry, <b>this</b> article has already been submitted";
        if (refusedAfter >= 0) {
            r.refusedAt = kT0.addSecs(refusedAfter);
            r.refusal = words;
        }
        if (failedAfter >= 0) {
            r.failedAt = kT0.addSecs(failedAfter);
            r.failure = "HTTP 500";
        }
        if (submittedAfter >= 0)
            r.submittedAt = kT0.addSecs(submittedAfter);
        QCOMPARE(int(markKind(r)), kind);
        const QString tip = markToolTip(r);
        QVERIFY2(tip.startsWith(firstLine), qPrintable(tip));
        // This also covers the row where the failure is later: the refusal then loses the first
        // line but must still be in the tooltip, with its markup characters unchanged.
        if (submittedAfter < 0) {
            // The site's own words, as written, with the time.
            QVERIFY2(tip.contains("Refused " +
                                  r.refusedAt.toLocalTime().toString("yyyy-MM-dd HH:mm") +
                                  QString::fromUtf8(" — ") + words),
                     qPrintable(tip));
            QVERIFY(!tip.contains("not submitted") || tip.contains("Filled"));
        }
        QVERIFY(markIcon(MarkKind::Refused).cacheKey() != markIcon(MarkKind::Submitted).cacheKey());
        QVERIFY(markIcon(MarkKind::Refused).cacheKey() != markIcon(MarkKind::Failed).cacheKey());
        // Not counted, and Next Unsubmitted takes it.
        const QHash<QString, SiteRecord> records{{"a.test", r}};
        QCOMPARE(submittedCount({"a.test"}, records), submittedAfter >= 0 ? 1 : 0);
        // The search begins after the given position, so -1 starts at the first site. The result
        // is 0 for the one site still open, or -1 when there is none.
        QCOMPARE(nextUnsubmitted(-1, {"a.test"}, records), submittedAfter >= 0 ? -1 : 0);
    }

    // The journal keeps its reasons in English, as data; the marks show them
    // in the author's language, and a reason the program does not know
    // (another version's) as it was stored.
    void storedReasonsShowInTheAuthorsLanguage_data()
    {
        QTest::addColumn<QString>("stored");
        // For reasons that contain a number the catalogue holds one text with a placeholder, so
        // HTTP 404 has to be recognized as HTTP %1 with 404 put back in afterwards.
        QTest::addColumn<QString>("source"); // the catalogue's text; empty: not known
        QTest::addColumn<QString>("status"); // the HTTP status in it
        QTest::newRow("check") << "connection refused"
                               << "connection refused" << QString();
        QTest::newRow("check, redirects") << "too many redirects"
                                          << "too many redirects" << QString();
        QTest::newRow("browser") << "no answer: connection refused"
                                 << "no answer: connection refused" << QString();
        QTest::newRow("recorder") << "the answer came from another site"
                                  << "the answer came from another site" << QString();
        QTest::newRow("HTTP status") << "HTTP 404"
                                     << "HTTP %1"
                                     << "404";
        QTest::newRow("no page, with status") << "no page in answer (HTTP 204)"
                                              << "no page in answer (HTTP %1)"
                                              << "204";
        QTest::newRow("no page") << "no page in answer"
                                 << "no page in answer" << QString();
        QTest::newRow("unknown") << "refused by a newer version" << QString() << QString();
        // Four digits are no HTTP status, so this must be treated as an unknown reason and not be
        // translated in part.
        QTest::newRow("not a status") << "HTTP 5000" << QString() << QString();
        QTest::newRow("no status") << "HTTP " << QString() << QString();
        QTest::newRow("markup") << "<b>HTTP 500</b>" << QString() << QString();
        QTest::newRow("placeholder") << "HTTP %1" << QString() << QString();
    }
    void storedReasonsShowInTheAuthorsLanguage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, source);
        QFETCH(QString, status);
        // Runs even after a failed check, so the later tests do not inherit the pseudo
        // translation. The translators are found as children of the application object.
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>())
                delete translator; // uninstalls it
        });
        // In English, as stored.
        QCOMPARE(shownReason(stored), stored);

        // Uses a pseudo language, whose texts pseudoText() can compute from the English. A reason
        // that was not translated then stands out as plain English.
        QVERIFY(!installTranslations({QStringLiteral("en_XA")}).isEmpty());
        QString shown = stored;
        if (!source.isEmpty()) {
            shown = pseudoText(source);
            // The number is filled in after the text has been converted, just as a program fills a
            // placeholder in a text from the catalogue.
            if (!status.isEmpty())
                shown = shown.arg(status);
        }
        QCOMPARE(shownReason(stored), shown);

        // The mark's tooltip, which is also the entry's accessible
        // description, says it so.
        SiteRecord failed;
        failed.failedAt = kT0;
        failed.failure = stored;
        // The time is filled in before the reason is appended. In the other order, a stored reason
        // such as HTTP %1 would have its own placeholder replaced.
        QCOMPARE(markToolTip(failed), pseudoText(QStringLiteral("Submission failed %1"))
                                              .arg(kT0.toLocalTime().toString("yyyy-MM-dd HH:mm")) +
                                          QString::fromUtf8(" — ") + shown);
        SiteRecord dead;
        dead.checkState = "dead";
        dead.checkDetail = stored;
        dead.checkedAt = kT0;
        // Both values go into one arg() call, which replaces in a single pass. Two chained calls
        // would put the date into a %1 that came with the reason itself.
        QCOMPARE(markToolTip(dead), pseudoText(QStringLiteral("Dead: %1 (checked %2)"))
                                        .arg(shown, kT0.toLocalTime().toString("yyyy-MM-dd")));
    }

    // Why an event could not be stored is told to the author, in their
    // language.
    void closedJournalSaysWhyInTheAuthorsLanguage()
    {
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>())
                delete translator; // uninstalls it
        });
        QVERIFY(!installTranslations({QStringLiteral("en_XA")}).isEmpty());
        // Never opened, so record() has to refuse at once and explain itself through lastError().
        Journal closed;
        QVERIFY(!closed.record("article", "site.test", JournalEvent::Filled, kT0));
        QCOMPARE(closed.lastError(), pseudoText(QStringLiteral("the journal is not open")));
    }

    // Every reason the site check stores is one the marks can translate.
    void everyCheckReasonIsKnown()
    {
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>())
                delete translator; // uninstalls it
        });
        QVERIFY(!installTranslations({QStringLiteral("en_XA")}).isEmpty());
        const QUrl page(QStringLiteral("http://site.test/"));
        QList<FetchOutcome> outcomes;
        // Walks through the whole numeric range, including numbers between the named errors, so an
        // error that has no text of its own must still end in a reason that can be translated. The
        // status is 0, as when no HTTP answer came.
        for (int error = QNetworkReply::NoError; error <= QNetworkReply::UnknownServerError;
             ++error)
            outcomes.append({page, 0, QNetworkReply::NetworkError(error), {}, {}, false});
        outcomes.append({page, 200, QNetworkReply::NoError, {}, {}, true});
        outcomes.append({page, 404, QNetworkReply::NoError, {}, {}, false});
        // Three redirects that cannot be followed to a page: one without a target, one to a mail
        // address and one to a path.
        outcomes.append({page, 302, QNetworkReply::NoError, {}, {}, false});
        outcomes.append({page, 302, QNetworkReply::NoError, "mailto:x@site.test", {}, false});
        outcomes.append({page, 302, QNetworkReply::NoError, "/again", {}, false});
        for (const FetchOutcome& outcome : outcomes) {
            const SiteCheckResult result = classifyFetch(page.toString(), outcome);
            QCOMPARE(result.state, SiteState::Dead);
            // An unknown reason is returned as it was stored, so under the pseudo language a
            // changed text proves that the marks know it.
            QVERIFY2(shownReason(result.detail) != result.detail, qPrintable(result.detail));
        }
    }

    void nextUnsubmittedSkipsSubmittedSites_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("next");
        // Sites: 0 a (submitted), 1 b, 2 a again, 3 c (submitted), 4 d.
        QTest::newRow("from nowhere") << -1 << 1;
        QTest::newRow("from a submitted site") << 0 << 1;
        // From position 1 the search passes a.test at 2, which is submitted although it is listed
        // a second time, and c.test at 3, and stops at d.test.
        QTest::newRow("skips two") << 1 << 4;
        // The search does not wrap around: b.test at position 1 is still open, but from the last
        // position the answer is -1.
        QTest::newRow("at the end") << 4 << -1;
    }
    void nextUnsubmittedSkipsSubmittedSites()
    {
        QFETCH(int, position);
        QFETCH(int, next);
        QHash<QString, SiteRecord> records;
        records["a.test"].submittedAt = kT0;
        records["c.test"].submittedAt = kT0;
        records["b.test"].filledAt = kT0; // filled is not submitted
        const QStringList sites{"a.test", "b.test", "a.test", "c.test", "d.test"};
        QCOMPARE(nextUnsubmitted(position, sites, records), next);
        // Counts places in the list and not distinct sites: a.test counts twice and c.test once.
        QCOMPARE(submittedCount(sites, records), 3);
    }
};

// Provides main() with the application object that the icons and translators above rely on. The
// moc output is included below because a class with Q_OBJECT defined in a source file needs its
// generated code in the same unit, after the class.
QTEST_MAIN(TestJournal)
#include "test_journal.moc"
