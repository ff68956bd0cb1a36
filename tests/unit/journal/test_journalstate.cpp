// The journal's current records against its log: the records read are the
// log folded in order, after any mix of events, moves and batches, and a
// journal written by the first version is brought up to date in place.

#include "journal/Journal.h"
#include "support/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

// The clock reading is built in UTC because foldOfLog also reads the log's times as UTC. With a
// local time here, the two sides of a comparison could differ by the machine's offset.
const QDateTime kT0 = QDateTime(QDate(2026, 12, 16), QTime(14, 2, 0), Qt::UTC);

// Compares twelve fields one by one. A field added to SiteRecord must be added here as well, or
// the tests would pass while it differs. Times that were never set are default QDateTime values,
// which compare equal to each other.
bool sameRecord(const SiteRecord& a, const SiteRecord& b)
{
    return a.filledAt == b.filledAt && a.submittedAt == b.submittedAt &&
           a.answerTitle == b.answerTitle && a.failedAt == b.failedAt && a.failure == b.failure &&
           a.signedUpAt == b.signedUpAt && a.loggedInAt == b.loggedInAt &&
           a.checkedAt == b.checkedAt && a.checkState == b.checkState &&
           a.checkDetail == b.checkDetail && a.refusedAt == b.refusedAt && a.refusal == b.refusal;
}

// Puts a record in one line for the failure messages. The fields are the ones sameRecord compares,
// so whatever made two records differ can be seen in the text.
QString describe(const SiteRecord& r)
{
    // The form of arg that takes several strings accepts nine at most, so the twelve values go in
    // two calls. The first fills %1 to %9, and the second fills %10 to %12, the lowest numbers
    // then left.
    return QStringLiteral("filled %1 submitted %2 '%3' failed %4 '%5' signed-up %6 logged-in %7 "
                          "checked %8 %9 '%10' refused %11 '%12'")
        .arg(r.filledAt.toString(Qt::ISODateWithMs), r.submittedAt.toString(Qt::ISODateWithMs),
             r.answerTitle, r.failedAt.toString(Qt::ISODateWithMs), r.failure,
             r.signedUpAt.toString(Qt::ISODateWithMs), r.loggedInAt.toString(Qt::ISODateWithMs),
             r.checkedAt.toString(Qt::ISODateWithMs), r.checkState)
        .arg(r.checkDetail, r.refusedAt.toString(Qt::ISODateWithMs), r.refusal);
}

// The log of the file, read with SQL of its own and folded in order: what
// the article's records must be. Checks count for every article.
QHash<QString, SiteRecord> foldOfLog(const QString& path, const QString& article)
{
    // Keyed by site. An empty hash comes back both when the file can't be opened and when the log
    // has nothing for the article.
    QHash<QString, SiteRecord> folded;
    const QString name = QStringLiteral("fold-of-log");
    {
        // The inner block makes the query and the database handle go out of scope before
        // removeDatabase runs. Qt warns about a connection still in use if any handle to it is
        // alive at that point.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return folded;
        QSqlQuery query(db);
        // Rows are ordered by id, not by their time, so a later row wins even when its time is
        // earlier. The second half of the condition brings in checks stored under any article,
        // which is why an article without events of its own can still have records.
        query.prepare(QStringLiteral("SELECT site, kind, at, state, detail FROM events"
                                     " WHERE article = ? OR kind = 'checked' ORDER BY id"));
        query.addBindValue(article);
        query.exec();
        while (query.next()) {
            // These kinds must be skipped before the hash is touched. The [] below creates an
            // empty record for a site it doesn't know, and that extra site would break the size
            // comparison in matchesLog.
            const QString kind = query.value(1).toString();
            if (kind == "category" || kind == "pen-name") // kept beside the records
                continue;
            SiteRecord& r = folded[query.value(0).toString()];
            // setTimeSpec keeps the clock reading and only marks it as UTC, so a stored time
            // without a zone mark isn't taken as local time.
            QDateTime at = QDateTime::fromString(query.value(2).toString(), Qt::ISODateWithMs);
            at.setTimeSpec(Qt::UTC);
            const QString detail = query.value(4).toString();
            if (kind == "filled") {
                r.filledAt = at;
            } else if (kind == "submitted") {
                // A submission starts a new round: the title of the previous answer and a previous
                // refusal no longer apply. A failure is left in place. For example, submitted,
                // answered "T", submitted again folds to the second time with an empty title.
                r.submittedAt = at;
                r.answerTitle.clear();
                r.refusedAt = {};
                r.refusal.clear();
            } else if (kind == "refused") {
                // A refusal leaves submittedAt and the failure as they were, so a record can hold
                // all three at once. Only a later submission takes the refusal away.
                r.refusedAt = at;
                r.refusal = detail;
            } else if (kind == "answered") {
                // Only the title is kept from an answer; its time has no field in the record.
                r.answerTitle = detail;
            } else if (kind == "failed") {
                r.failedAt = at;
                r.failure = detail;
            } else if (kind == "signed-up") {
                r.signedUpAt = at;
            } else if (kind == "logged-in") {
                r.loggedInAt = at;
            } else if (kind == "checked") {
                r.checkedAt = at;
                // This is the one kind whose state column goes into the record. As the query takes
                // checks of every article, the latest check of a site shows in the records of all
                // of them.
                r.checkState = query.value(3).toString();
                r.checkDetail = detail;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return folded;
}

// Runs one SQL query on the file and gives its first column's values.
QStringList column(const QString& path, const QString& statement)
{
    // The list stays empty for a statement that returns no rows, such as an INSERT, and also for
    // one that fails. Callers that change the file this way therefore confirm the effect by later
    // reads.
    QStringList values;
    const QString name = QStringLiteral("column-of");
    {
        // A connection separate from the journal's own, so the values come from what is stored in
        // the file and not from anything the journal holds in memory. The block again ends the
        // handles before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            query.exec(statement);
            while (query.next())
                values.append(query.value(0).toString());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

// The journal's records of the article equal the fold of its log, site by
// site, read whole and one site at a time.
bool matchesLog(const Journal& journal, const QString& path, const QString& article, QString& why)
{
    // The expected side comes from foldOfLog, which knows nothing of the journal's tables. A
    // mistake in how the journal keeps its current records can't hide by being on both sides.
    const QHash<QString, SiteRecord> expected = foldOfLog(path, article);
    const QHash<QString, SiteRecord> read = journal.records(article);
    // The sizes are compared first because the loop below walks only the sites of the log. A site
    // that the journal has and the log lacks would otherwise go unnoticed.
    if (read.size() != expected.size()) {
        why = QStringLiteral("article '%1': %2 sites read, the log has %3")
                  .arg(article)
                  .arg(read.size())
                  .arg(expected.size());
        return false;
    }
    // Both ways of reading are held against the same fold, since records and record could disagree
    // with each other. A site missing from the whole read gives a default record here. On a
    // mismatch, why holds all three versions; on success it is left untouched.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const SiteRecord whole = read.value(it.key());
        const SiteRecord one = journal.record(article, it.key());
        if (!sameRecord(whole, *it) || !sameRecord(one, *it)) {
            why = QStringLiteral("article '%1', site %2:\n  log   %3\n  read  %4\n  site  %5")
                      .arg(article, it.key(), describe(*it), describe(whole), describe(one));
            return false;
        }
    }
    return true;
}

// QUILLCAST_FIXTURES_DIR must be a string literal set by the build, as it is joined to the rest of
// the path at compile time. The tests copy the fixtures to a temporary folder and open only the
// copies, because opening a journal can rewrite it.
const QString kFixture = QStringLiteral(QUILLCAST_FIXTURES_DIR "/journal/journal-version1.sqlite");
// The same story as the second version keeps it: the log with the current
// records beside it.
const QString kFixtureVersion2 =
    QStringLiteral(QUILLCAST_FIXTURES_DIR "/journal/journal-version2.sqlite");

} // namespace

// Runs the journal on files in temporary folders and compares what it returns with what plain SQL
// finds in the same file. A slot ending in _data fills the rows for the test of the same name,
// which runs once for each row. The tests share no journal or folder, so they can run alone and in
// any order. Several end the journal's life in an inner block before looking at the file, so that
// they see what a finished session leaves behind.
class TestJournalState : public QObject
{
    Q_OBJECT

private slots:
    void theRecordsAreTheFoldOfTheLog_data()
    {
        // Sixty rows, each with its own seed. The seed fixes the random numbers drawn, so a
        // failing row's name is enough to run that sequence again.
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 60; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    // Applies a random sequence of single events, batches and article moves, then compares each
    // article's records with the fold of the log, first in the open journal and then after a
    // reopening.
    void theRecordsAreTheFoldOfTheLog()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        // The empty name stands among the articles so that events without an article, and moves to
        // and from it, are part of the mix.
        const QStringList articles{"a1", "a2", "a3", ""};
        const QStringList sites{"one.test", "two.test:8080", "three.test", "four.test",
                                "five.test"};
        const QStringList states{"alive", "dead", "moved", "not-directory"};
        // bounded gives a value from 0 up to but not including the size, so the index is valid for
        // a list that isn't empty.
        const auto pick = [&random](const QStringList& from) {
            return from.at(int(random.bounded(from.size())));
        };
        // Any event can be paired with any article and site, even in orders that make little
        // sense, such as an answer without a submission. The fold has a result for these as well,
        // and the journal must agree with it.
        const auto randomEntry = [&] {
            JournalEntry e;
            e.article = pick(articles);
            e.site = pick(sites);
            // The upper bound is exclusive, so the + 1 lets PenNameAnswered itself be drawn. An
            // event with a higher value would never be tried until this bound is moved.
            e.event =
                static_cast<JournalEvent>(random.bounded(int(JournalEvent::PenNameAnswered) + 1));
            // Times go back as well as forward: the log's order decides.
            e.at = kT0.addMSecs(qint64(random.bounded(100000000)));
            if (e.event == JournalEvent::Checked)
                e.state = pick(states);
            // A category's state is a number from 0 to 8, given as text. Events other than checks
            // and categories keep an empty state.
            if (e.event == JournalEvent::CategoryChosen)
                e.state = QString::number(random.bounded(9));
            // About one event in three has no detail, so records with an empty title, failure or
            // refusal occur as well. With only fifty different texts, repeats are likely.
            if (random.bounded(3) != 0)
                e.detail = QStringLiteral("detail %1").arg(random.bounded(50));
            return e;
        };
        Journal journal;
        QVERIFY(journal.open(path).opened);
        // Between 20 and 79 steps, as the upper bound is exclusive.
        const int steps = 20 + int(random.bounded(60));
        for (int step = 0; step < steps; ++step) {
            // Of the twenty values, 0 is a move, 1 to 3 are a batch and the other sixteen are a
            // single event.
            const quint32 move = random.bounded(20);
            if (move == 0) {
                // The two picks are independent: an article may be moved onto itself or onto one
                // that already has records for the same sites. The move must succeed in these
                // cases too, and the merged records must still match the log.
                QVERIFY2(journal.moveArticle(pick(articles), pick(articles)),
                         qPrintable(journal.lastError()));
            } else if (move < 4) {
                QList<JournalEntry> batch;
                // A batch has 1 to 11 entries, so it can hold several events for the same article
                // and site, whose order within the batch then matters.
                for (int n = int(random.bounded(1, 12)); n > 0; --n)
                    batch.append(randomEntry());
                QVERIFY2(journal.recordAll(batch), qPrintable(journal.lastError()));
            } else {
                const JournalEntry e = randomEntry();
                QVERIFY2(journal.record(e.article, e.site, e.event, e.at, e.state, e.detail),
                         qPrintable(journal.lastError()));
            }
        }
        QString why;
        for (const QString& article : articles)
            QVERIFY2(matchesLog(journal, path, article, why), qPrintable(why));
        // And again as the file holds them, after a reopening.
        journal.close();
        QVERIFY(journal.open(path).opened);
        for (const QString& article : articles)
            QVERIFY2(matchesLog(journal, path, article, why), qPrintable(why));
    }

    // The four rows combine a writable or read-only folder with a short or long history of checks.
    // The long one exceeds the number of checks kept for a site, so the upgrade has something to
    // drop.
    void aJournalOfTheFirstVersionIsBroughtUpToDate_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("moreChecks"); // checks of one.test added to the fixture's log
        QTest::newRow("writable") << true << 0;
        QTest::newRow("writable, a long history of checks") << true << 40;
        QTest::newRow("read-only folder") << false << 0;
        QTest::newRow("read-only folder, a long history of checks") << false << 40;
    }
    // Opens a copy of the first version's journal and compares its records with the fold taken
    // beforehand. In a writable folder the file must end at the current version; in a read-only
    // one the same records must be read while the file stays as it was.
    void aJournalOfTheFirstVersionIsBroughtUpToDate()
    {
        QFETCH(bool, writable);
        QFETCH(int, moreChecks);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        QVERIFY(QFile::copy(kFixture, path));
        // QFile::copy carries the fixture's permissions over. If the fixture is read-only, the
        // copy would be too, and the rows added below could not be written.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(column(path, "PRAGMA user_version"), QStringList{"1"});
        // Rows as that version wrote them, one check after another.
        for (int i = 0; i < moreChecks; ++i)
            column(path,
                   QStringLiteral("INSERT INTO events (article, site, kind, at, state, detail)"
                                  " VALUES ('', 'one.test', 'checked',"
                                  " '2026-12-02T10:%1:00.000Z', '%2', 'check %3')")
                       .arg(i, 2, 10, QLatin1Char('0'))
                       .arg(i % 2 ? "dead" : "alive")
                       .arg(i));
        // Kept apart from the checks because these ids must survive even when old checks are
        // dropped.
        const QStringList ownEvents =
            column(path, "SELECT id FROM events WHERE kind <> 'checked' ORDER BY id");
        const QStringList articles{"article-one", "article-two", "unknown"};
        // The folds are taken before the journal opens the file, as opening may remove older
        // checks from the log. They are the answer the upgraded records are held to.
        QHash<QString, QHash<QString, SiteRecord>> before;
        for (const QString& article : articles)
            before[article] = foldOfLog(path, article);
        const QStringList logBefore =
            column(path, "SELECT id || kind || site FROM events ORDER BY id");
        // The fixture has 18 rows. This also confirms that the INSERT statements worked, since
        // column reports no errors.
        QCOMPARE(logBefore.size(), 18 + moreChecks);

        // Taking away the right to write in the folder, not on the file, is enough for a read-only
        // opening: SQLite needs to create its journal file beside the database to change it. The
        // right to execute stays, as the folder couldn't be entered without it.
        const QFileDevice::Permissions folderPermissions = QFile::permissions(dir.path());
        if (!writable)
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        // The guard is declared after dir and so runs before it is destroyed, which lets
        // QTemporaryDir delete its content. It also runs when a failed check returns early from
        // the test.
        const auto unlock =
            qScopeGuard([&] { QFile::setPermissions(dir.path(), folderPermissions); });
        {
            // The block ends the journal before the file is read again below. The journal is
            // declared after obeyed, so it is destroyed first.
            test::FilePermissionsObeyed obeyed;
            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            QVERIFY2(outcome.opened, qPrintable(outcome.problem));
            // An empty path means the old file was opened in place and not put aside for a new
            // one.
            QVERIFY(outcome.setAsidePath.isEmpty());
            QCOMPARE(outcome.readOnly, !writable);
            // This holds for the read-only rows as well, where the file keeps the first version's
            // format and the records can't be stored in it.
            for (const QString& article : articles) {
                const QHash<QString, SiteRecord> read = journal.records(article);
                QCOMPARE(read.keys().size(), before[article].size());
                for (auto it = before[article].cbegin(); it != before[article].cend(); ++it) {
                    QVERIFY2(sameRecord(read.value(it.key()), *it),
                             qPrintable(article + " " + it.key() + ": " +
                                        describe(read.value(it.key()))));
                    QVERIFY(sameRecord(journal.record(article, it.key()), *it));
                }
            }
            // The fixture's story, as the author would read it.
            const SiteRecord one = journal.record("article-one", "one.test");
            QCOMPARE(one.submittedAt, QDateTime(QDate(2026, 12, 1), QTime(9, 17), Qt::UTC));
            QCOMPARE(one.answerTitle, QString()); // the latest submission has no answer yet
            // The added checks alternate, odd ones being "dead". With 40 of them the last has i =
            // 39, so it is "dead" and its detail is "check 39". Without them the fixture's own
            // check counts.
            QCOMPARE(one.checkState, moreChecks ? QStringLiteral("dead") : QStringLiteral("alive"));
            if (moreChecks)
                QCOMPARE(one.checkDetail, QStringLiteral("check %1").arg(moreChecks - 1));
            QCOMPARE(journal.record("article-one", "two.test:8080").failure,
                     QStringLiteral("HTTP 500"));
            // A title that looks like a spreadsheet formula comes back exactly as stored, with no
            // escaping.
            QCOMPARE(journal.record("article-two", "four.test").answerTitle,
                     QStringLiteral("=HYPERLINK(\"x\")"));
            QCOMPARE(journal.record("unknown", "three.test").checkDetail,
                     QStringLiteral("elsewhere.test"));
            // An upgraded journal must also accept new events. This one adds a row to the log,
            // which the counts below include.
            if (writable) {
                QVERIFY2(journal.record("article-two", "one.test", JournalEvent::Submitted, kT0),
                         qPrintable(journal.lastError()));
                QCOMPARE(journal.record("article-two", "one.test").submittedAt, kT0);
            }
        }
        // The version is raised only where the file could be written. A read-only opening leaves
        // it at 1.
        QCOMPARE(column(path, "PRAGMA user_version"),
                 QStringList{writable ? QString::number(Journal::kVersion) : "1"});
        // The history is all still there, in its order, but for the
        // older checks of a site checked many times.
        const QStringList logAfter =
            column(path, "SELECT id || kind || site FROM events ORDER BY id");
        // Only here were checks dropped, so the log can't be compared as a whole. The ids of the
        // other events are compared up to their old number, because the new submission follows
        // them.
        if (writable && moreChecks) {
            QCOMPARE(column(path, "SELECT id FROM events WHERE kind <> 'checked' ORDER BY id")
                         .mid(0, ownEvents.size()),
                     ownEvents);
            QCOMPARE(column(path, "SELECT detail FROM events WHERE kind = 'checked' AND site = "
                                  "'one.test' ORDER BY id"),
                     QStringList({QStringLiteral("check %1").arg(moreChecks - 3),
                                  QStringLiteral("check %1").arg(moreChecks - 2),
                                  QStringLiteral("check %1").arg(moreChecks - 1)}));
            // With 40 added checks the log had 58 rows. The fixture's check of one.test and the 37
            // oldest added ones go, and one submission comes: 58 - 38 + 1 = 21.
            QCOMPARE(logAfter.size(), 18 - 1 + 3 + 1); // one.test's first check went; one added
        } else {
            QCOMPARE(logAfter.mid(0, logBefore.size()), logBefore);
        }
        if (writable) {
            // Counted after the submission above. site_records has one row for a pair of article
            // and site, while site_checks has one for a site, whatever the article.
            QCOMPARE(column(path, "SELECT count(*) FROM site_records"), QStringList{"5"});
            QCOMPARE(column(path, "SELECT count(*) FROM site_checks"), QStringList{"3"});
            // Opened once more, it is taken as it is.
            Journal again;
            QVERIFY(again.open(path).opened);
            QString why;
            for (const QString& article : articles)
                QVERIFY2(matchesLog(again, path, article, why), qPrintable(why));
        }
    }

    void aJournalOfTheSecondVersionGainsRefusalsAndCategories_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("writable") << true;
        QTest::newRow("read-only folder") << false;
    }
    // Starts from a file that already has site_records, and shows that its rows survive while
    // refusals, categories and pen name answers can then be stored.
    void aJournalOfTheSecondVersionGainsRefusalsAndCategories()
    {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        QVERIFY(QFile::copy(kFixtureVersion2, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(column(path, "PRAGMA user_version"), QStringList{"2"});
        const QStringList articles{"article-one", "article-two", "unknown"};
        // Each row becomes one string, so a change in any of its columns shows in a plain list
        // comparison. The columns refused_at and refusal of the current format are left out, which
        // lets the same text be read before and after the upgrade.
        const QStringList recordsBefore = column(
            path, "SELECT article || '|' || site || '|' || filled_at || '|' || submitted_at || '|'"
                  " || answer_title || '|' || failed_at || '|' || failure || '|' || signed_up_at"
                  " || '|' || logged_in_at FROM site_records ORDER BY article, site");
        // All five are expected again at the end, where the one pair this test writes to is
        // excluded. The fixture therefore must not have a record for that pair.
        QCOMPARE(recordsBefore.size(), 5);
        const QStringList logBefore =
            column(path, "SELECT id || kind || site || detail FROM events ORDER BY id");
        QHash<QString, QHash<QString, SiteRecord>> before;
        for (const QString& article : articles)
            before[article] = foldOfLog(path, article);

        const QFileDevice::Permissions folderPermissions = QFile::permissions(dir.path());
        if (!writable)
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto unlock =
            qScopeGuard([&] { QFile::setPermissions(dir.path(), folderPermissions); });
        {
            test::FilePermissionsObeyed obeyed;
            // Must be asked before the opening, which does the upgrade. It is false for the
            // read-only folder although the version is old, as nothing could be written there.
            QCOMPARE(Journal::needsUpgrade(path), writable);
            Journal journal;
            const Journal::OpenOutcome outcome = journal.open(path);
            QVERIFY2(outcome.opened, qPrintable(outcome.problem));
            QCOMPARE(outcome.readOnly, !writable);
            for (const QString& article : articles) {
                const QHash<QString, SiteRecord> read = journal.records(article);
                QCOMPARE(read.size(), before[article].size());
                for (auto it = before[article].cbegin(); it != before[article].cend(); ++it)
                    QVERIFY2(sameRecord(read.value(it.key()), *it),
                             qPrintable(article + " " + it.key() + ": " +
                                        describe(read.value(it.key()))));
            }
            QCOMPARE(journal.record("article-one", "two.test:8080").failure,
                     QStringLiteral("HTTP 500"));
            // No category has been chosen at this site yet, which gives an empty string and not an
            // error.
            QCOMPARE(journal.lastCategoryAt("one.test"), QString());
            if (writable) {
                // The new facts are stored, and a submission replaces a refusal.
                QVERIFY2(journal.record("article-two", "two.test:8080", JournalEvent::Refused, kT0,
                                        {}, "Sorry, this article has already been submitted"),
                         qPrintable(journal.lastError()));
                QCOMPARE(journal.record("article-two", "two.test:8080").refusedAt, kT0);
                // A category has two parts: the state holds its value, "7", and the detail its
                // text. lastCategoryAt gives the text.
                QVERIFY(journal.record("article-two", "two.test:8080", JournalEvent::CategoryChosen,
                                       kT0, "7", "Home & Garden"));
                QCOMPARE(journal.lastCategoryAt("two.test:8080"), QStringLiteral("Home & Garden"));
                // For a pen name the state is the answer and the detail is the name asked about.
                // The event belongs to no article, and the answer is looked up by site and name.
                QVERIFY(journal.record(QString(), "two.test:8080", JournalEvent::PenNameAnswered,
                                       kT0, "taken", "jane roe"));
                QCOMPARE(journal.penNameAnswer("two.test:8080", "jane roe"),
                         QStringLiteral("taken"));
                // Comes after the refusal in the log, so it must clear it. The checks that follow
                // look at both the time and the text, as one could be cleared without the other.
                QVERIFY(journal.record("article-two", "two.test:8080", JournalEvent::Submitted,
                                       kT0.addSecs(60)));
                const SiteRecord after = journal.record("article-two", "two.test:8080");
                QVERIFY(!after.refusedAt.isValid());
                QVERIFY(after.refusal.isEmpty());
                QString why;
                QVERIFY2(matchesLog(journal, path, "article-two", why), qPrintable(why));
            }
        }
        QCOMPARE(column(path, "PRAGMA user_version"),
                 QStringList{writable ? QString::number(Journal::kVersion) : "2"});
        // Nothing of the old records and log is lost or changed.
        QCOMPARE(column(path, "SELECT article || '|' || site || '|' || filled_at || '|' ||"
                              " submitted_at || '|' || answer_title || '|' || failed_at || '|' ||"
                              " failure || '|' || signed_up_at || '|' || logged_in_at"
                              " FROM site_records WHERE article <> 'article-two' OR site <>"
                              " 'two.test:8080' ORDER BY article, site"),
                 recordsBefore);
        // Only the start of the log is compared, because the writable case has added four events
        // after it.
        QCOMPARE(column(path, "SELECT id || kind || site || detail FROM events ORDER BY id")
                     .mid(0, logBefore.size()),
                 logBefore);
        // The four highest ids are the events recorded above, in the order of the calls. This
        // shows that category and pen name events enter the log too, though they are no part of
        // the site records.
        if (writable)
            QCOMPARE(column(path, "SELECT kind FROM events WHERE id > (SELECT max(id) - 4 FROM"
                                  " events) ORDER BY id"),
                     QStringList({"refused", "category", "pen-name", "submitted"}));
    }

    // Two checks stay below the limit and ten exceed it. The batched row makes sure that recordAll
    // drops old checks just as single calls do.
    void onlyTheLatestChecksOfASiteStay_data()
    {
        QTest::addColumn<int>("checks");
        QTest::addColumn<bool>("batched");
        QTest::newRow("fewer than kept") << 2 << false;
        QTest::newRow("many, one at a time") << 10 << false;
        QTest::newRow("many, in one batch") << 10 << true;
    }
    void onlyTheLatestChecksOfASiteStay()
    {
        QFETCH(int, checks);
        QFETCH(bool, batched);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        Journal journal;
        QVERIFY(journal.open(path).opened);
        QVERIFY(journal.record("a", "one.test", JournalEvent::Submitted, kT0));
        QList<JournalEntry> batch;
        for (int i = 0; i < checks; ++i) {
            // The two sites take turns, so the newest rows of the log belong to both. A limit
            // applied to the whole log instead of to each site would leave too few for one of
            // them.
            for (const QString site : {"one.test", "two.test"}) {
                // The article is empty, as a check concerns the site alone. Even values of i are
                // "alive" and odd ones "dead", and the detail is i itself, which tells below which
                // checks are left.
                const JournalEntry e{{},
                                     site,
                                     JournalEvent::Checked,
                                     kT0.addSecs(i),
                                     i % 2 ? "dead" : "alive",
                                     QString::number(i)};
                if (batched)
                    batch.append(e);
                else
                    QVERIFY(journal.record(e.article, e.site, e.event, e.at, e.state, e.detail));
            }
        }
        if (batched)
            QVERIFY(journal.recordAll(batch));
        // With ten checks and three kept, the details expected are 7, 8 and 9. With two checks,
        // kept is 2 and both 0 and 1 stay.
        const int kept = std::min(checks, Journal::kChecksKept);
        for (const QString site : {"one.test", "two.test"}) {
            QStringList details;
            for (int i = checks - kept; i < checks; ++i)
                details.append(QString::number(i));
            QCOMPARE(column(path, QStringLiteral("SELECT detail FROM events WHERE kind = "
                                                 "'checked' AND site = '%1' ORDER BY id")
                                      .arg(site)),
                     details);
            // The checks were recorded without an article, yet article "a" sees the latest one,
            // even at two.test where it has no event of its own.
            QCOMPARE(journal.record("a", site).checkDetail, QString::number(checks - 1));
        }
        // The article's own events are never let go.
        QCOMPARE(journal.record("a", "one.test").submittedAt, kT0);
    }

    // A batch whose third entry fails must leave no trace of the first two, neither in the log nor
    // in the current records.
    void aBatchIsStoredWholeOrNotAtAll()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        Journal journal;
        QVERIFY(journal.open(path).opened);
        QVERIFY(journal.record("a", "one.test", JournalEvent::Filled, kT0));
        // A trigger makes the third event of the batch fail.
        QVERIFY(column(path, "CREATE TRIGGER refuse BEFORE INSERT ON events WHEN NEW.site = "
                             "'refused.test' BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .isEmpty());
        journal.close();
        QVERIFY(journal.open(path).opened);
        // The failing entry comes last on purpose: the two before it can be stored, so they have
        // to be undone. One belongs to the article and the other is a check, which are kept in
        // different tables.
        const QList<JournalEntry> batch{
            {"a", "one.test", JournalEvent::Submitted, kT0.addSecs(1), {}, {}},
            {{}, "two.test", JournalEvent::Checked, kT0.addSecs(2), "dead", "refused"},
            {"a", "refused.test", JournalEvent::Filled, kT0.addSecs(3), {}, {}},
        };
        QVERIFY(!journal.recordAll(batch));
        QVERIFY(!journal.lastError().isEmpty());
        // The records and the log are looked at separately, since undoing only one of them would
        // leave the two at odds. The single event left is the Filled recorded before the batch.
        QVERIFY(!journal.record("a", "one.test").submittedAt.isValid());
        QVERIFY(journal.record("a", "two.test").checkState.isEmpty());
        QCOMPARE(column(path, "SELECT count(*) FROM events"), QStringList{"1"});
        QString why;
        QVERIFY2(matchesLog(journal, path, "a", why), qPrintable(why));
    }

    // The names the log stores are the file's words: a journal written by
    // any version is read by every other.
    void eachEventIsStoredUnderItsOwnName_data()
    {
        QTest::addColumn<int>("event");
        QTest::addColumn<QString>("stored");
        // Fixes the stored word for each event. Changing a word here to make the test pass would
        // leave existing files with a word the journal no longer writes. A new event needs a row
        // of its own.
        const std::pair<JournalEvent, const char*> rows[] = {
            {JournalEvent::Filled, "filled"},           {JournalEvent::Submitted, "submitted"},
            {JournalEvent::Answered, "answered"},       {JournalEvent::Failed, "failed"},
            {JournalEvent::SignedUp, "signed-up"},      {JournalEvent::LoggedIn, "logged-in"},
            {JournalEvent::Checked, "checked"},         {JournalEvent::Refused, "refused"},
            {JournalEvent::CategoryChosen, "category"}, {JournalEvent::PenNameAnswered, "pen-name"},
        };
        // The stored word also names the row, and the event travels as an int that the test turns
        // back into a JournalEvent.
        for (const auto& [event, stored] : rows)
            QTest::newRow(stored) << int(event) << QString::fromLatin1(stored);
    }
    void eachEventIsStoredUnderItsOwnName()
    {
        QFETCH(int, event);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        {
            Journal journal;
            QVERIFY(journal.open(path).opened);
            // Every event gets the same state and detail, including those whose record has no
            // place for them.
            QVERIFY2(journal.record("a", "one.test", JournalEvent(event), kT0, "dead", "why"),
                     qPrintable(journal.lastError()));
        }
        QCOMPARE(column(path, "SELECT kind FROM events"), QStringList{stored});
        // Read back from the log alone, the name folds into the same record
        // the journal keeps beside it.
        Journal reader;
        // For "category" and "pen-name" the fold is empty, so this also checks that such an event
        // alone creates no site record.
        QVERIFY(reader.open(path).opened);
        QString why;
        QVERIFY2(matchesLog(reader, path, "a", why), qPrintable(why));
    }

    // Every journal, new or brought up to date, holds the same tables with
    // the same columns, in the words of the file's format.
    void theFileHoldsTheTablesOfItsFormat_data()
    {
        // An empty path stands for a journal created from nothing. The others start from a fixture
        // of an older version and must end with the same schema.
        QTest::addColumn<QString>("fixture");
        QTest::newRow("new") << QString();
        QTest::newRow("of the first version") << kFixture;
        QTest::newRow("of the second version") << kFixtureVersion2;
        QTest::newRow("of the third version")
            << QStringLiteral(QUILLCAST_FIXTURES_DIR "/journal/journal-version3.sqlite");
    }
    // Compares the text of the schema itself, so an upgrade that gives a column another default or
    // order than a new journal has is caught, even if it would work.
    void theFileHoldsTheTablesOfItsFormat()
    {
        QFETCH(QString, fixture);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        if (!fixture.isEmpty()) {
            QVERIFY(QFile::copy(fixture, path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        }
        {
            // Opening alone creates or upgrades the file; no event is recorded. The journal ends
            // with the block, before the schema is read.
            Journal journal;
            QVERIFY(journal.open(path).opened);
        }
        // Written as a number and not as Journal::kVersion, so a raised version fails here until
        // the expected schema below has been looked at again.
        QCOMPARE(column(path, "PRAGMA user_version"), QStringList{"4"});
        // A table renamed in place is quoted by SQLite; the name is the same.
        QStringList schema = column(path, "SELECT name || ': ' || sql FROM sqlite_master"
                                          " WHERE sql IS NOT NULL ORDER BY name");
        // The comparison is character by character, so the quotes SQLite puts around a renamed
        // table must go. Only this one table is treated so.
        schema.replaceInStrings(QStringLiteral("CREATE TABLE \"events\""),
                                QStringLiteral("CREATE TABLE events"));
        // Each article's totals, kept by triggers with its records: the
        // old row's state taken off, the new one's added.
        const QString takeOff = QStringLiteral(
            "UPDATE article_totals SET submitted = submitted - (OLD.submitted_at <> ''), refused ="
            " refused - (OLD.submitted_at = '' AND OLD.refused_at <> '' AND OLD.failed_at <="
            " OLD.refused_at), failed = failed - (OLD.submitted_at = '' AND OLD.failed_at <> ''"
            " AND OLD.failed_at > OLD.refused_at), filled ="
            " filled - (OLD.submitted_at = '' AND OLD.refused_at = '' AND OLD.failed_at = '' AND"
            " OLD.filled_at <> '') WHERE article = OLD.article; DELETE FROM article_totals WHERE"
            " article = OLD.article AND NOT EXISTS (SELECT 1 FROM site_records WHERE article ="
            " OLD.article); ");
        // Each condition gives 1 or 0, and at most one is 1: a submission comes first, then the
        // later of refusal and failure, with a tie going to the refusal, then a filling. Refused
        // at 10:00 and failed at 11:00 counts as failed. An unset time is '', which sorts before
        // any other text. A row with only a sign-up adds 0 to all four, but its article still gets
        // a totals row.
        const QString add = QStringLiteral(
            "INSERT INTO article_totals (article, submitted, refused, failed, filled) VALUES"
            " (NEW.article, (NEW.submitted_at <> ''), (NEW.submitted_at = '' AND NEW.refused_at"
            " <> '' AND NEW.failed_at <= NEW.refused_at), (NEW.submitted_at = '' AND"
            " NEW.failed_at <> '' AND NEW.failed_at > NEW.refused_at),"
            " (NEW.submitted_at = '' AND NEW.refused_at = '' AND NEW.failed_at = '' AND"
            " NEW.filled_at <> '')) ON CONFLICT (article) DO UPDATE SET submitted = submitted +"
            " excluded.submitted, refused = refused + excluded.refused, failed = failed +"
            " excluded.failed, filled = filled + excluded.filled; ");
        // Sorted by name, as the query returns it. The update trigger takes the old state off
        // before adding the new one. When an article's last record moves from "a1" to "a2", the
        // first part deletes the totals of "a1" and the second creates or raises those of "a2".
        const QStringList expected{
            "article_totals: CREATE TABLE article_totals ( article TEXT PRIMARY KEY, filled"
            " INTEGER NOT NULL DEFAULT 0, submitted INTEGER NOT NULL DEFAULT 0, refused INTEGER"
            " NOT NULL DEFAULT 0, failed INTEGER NOT NULL DEFAULT 0) WITHOUT ROWID",
            "article_totals_on_delete: CREATE TRIGGER article_totals_on_delete AFTER DELETE ON"
            " site_records BEGIN " +
                takeOff + "END",
            "article_totals_on_insert: CREATE TRIGGER article_totals_on_insert AFTER INSERT ON"
            " site_records BEGIN " +
                add + "END",
            "article_totals_on_update: CREATE TRIGGER article_totals_on_update AFTER UPDATE OF"
            " article, filled_at, submitted_at, failed_at, refused_at ON site_records BEGIN " +
                takeOff + add + "END",
            "category_choices: CREATE TABLE category_choices ( article TEXT NOT NULL, site TEXT"
            " NOT NULL, chosen_at TEXT NOT NULL, value TEXT NOT NULL, text TEXT NOT NULL,"
            " PRIMARY KEY (article, site)) WITHOUT ROWID",
            "category_choices_by_site: CREATE INDEX category_choices_by_site ON category_choices"
            " (site, chosen_at)",
            "category_choices_by_time: CREATE INDEX category_choices_by_time ON category_choices"
            " (chosen_at)",
            "events: CREATE TABLE events ( id INTEGER PRIMARY KEY, article TEXT NOT NULL, site"
            " TEXT NOT NULL, kind TEXT NOT NULL, at TEXT NOT NULL, state TEXT NOT NULL DEFAULT '',"
            " detail TEXT NOT NULL DEFAULT '')",
            "events_by_article: CREATE INDEX events_by_article ON events (article)",
            "events_by_kind_site: CREATE INDEX events_by_kind_site ON events (kind, site)",
            "pen_name_answers: CREATE TABLE pen_name_answers ( site TEXT NOT NULL, pen_name TEXT"
            " NOT NULL, answer TEXT NOT NULL, answered_at TEXT NOT NULL, PRIMARY KEY (site,"
            " pen_name)) WITHOUT ROWID",
            "site_checks: CREATE TABLE site_checks ( site TEXT PRIMARY KEY, checked_at TEXT NOT"
            " NULL, state TEXT NOT NULL, detail TEXT NOT NULL) WITHOUT ROWID",
            "site_records: CREATE TABLE site_records ( article TEXT NOT NULL, site TEXT NOT NULL,"
            " filled_at TEXT NOT NULL DEFAULT '', submitted_at TEXT NOT NULL DEFAULT '',"
            " answer_title TEXT NOT NULL DEFAULT '', failed_at TEXT NOT NULL DEFAULT '', failure"
            " TEXT NOT NULL DEFAULT '', signed_up_at TEXT NOT NULL DEFAULT '', logged_in_at TEXT"
            " NOT NULL DEFAULT '', refused_at TEXT NOT NULL DEFAULT '', refusal TEXT NOT NULL"
            " DEFAULT '', PRIMARY KEY (article, site)) WITHOUT ROWID",
            "site_records_by_site: CREATE INDEX site_records_by_site ON site_records (site)",
        };
        // The lists are compared whole, so a table, index or trigger too many fails the test as
        // surely as one that is missing.
        QCOMPARE(schema, expected);
    }
};

// Supplies main with an application object and runs the slots. The class is declared in a source
// file, so the moc output has to be included below it for Q_OBJECT to link.
QTEST_MAIN(TestJournalState)
#include "test_journalstate.moc"
