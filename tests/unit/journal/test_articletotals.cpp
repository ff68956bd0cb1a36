// Each article's totals against its records: after any sequence of events
// and moves, and in a journal brought up from each earlier version or read
// as it is, the totals are what counting the records gives.

#include "journal/Journal.h"
#include "support/FilePermissions.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

const QDateTime kT0 = QDateTime(QDate(2026, 12, 20), QTime(8, 0, 0), Qt::UTC);

const QString kFixtures = QStringLiteral(QUILLCAST_FIXTURES_DIR "/journal/");

JournalEvent eventNamed(const QString& name)
{
    static const QHash<QString, JournalEvent> events{
        {"filled", JournalEvent::Filled},     {"submitted", JournalEvent::Submitted},
        {"answered", JournalEvent::Answered}, {"failed", JournalEvent::Failed},
        {"refused", JournalEvent::Refused},   {"signed-up", JournalEvent::SignedUp},
        {"checked", JournalEvent::Checked},   {"category", JournalEvent::CategoryChosen},
    };
    return events.value(name);
}

// "article: filled submitted refused failed", one per article, sorted.
QStringList described(const QHash<QString, ArticleTotals>& totals)
{
    QStringList lines;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        lines.append(QStringLiteral("%1: %2 %3 %4 %5")
                         .arg(it.key())
                         .arg(it->filled)
                         .arg(it->submitted)
                         .arg(it->refused)
                         .arg(it->failed));
    lines.sort();
    return lines;
}

// The totals as the article's records say, counted here.
QHash<QString, ArticleTotals> countedFromRecords(const Journal& journal)
{
    QHash<QString, ArticleTotals> totals;
    for (const QString& article : journal.articleKeys()) {
        const QHash<QString, SiteRecord> records = journal.records(article);
        bool hasRecord = false;
        ArticleTotals t;
        for (const SiteRecord& r : records) {
            hasRecord = hasRecord || r.filledAt.isValid() || r.submittedAt.isValid() ||
                        r.refusedAt.isValid() || r.failedAt.isValid() || r.signedUpAt.isValid() ||
                        r.loggedInAt.isValid();
            if (r.submittedAt.isValid())
                ++t.submitted;
            else if (r.refusedAt.isValid() && !(r.failedAt.isValid() && r.failedAt > r.refusedAt))
                ++t.refused;
            else if (r.failedAt.isValid())
                ++t.failed;
            else if (r.filledAt.isValid())
                ++t.filled;
        }
        if (hasRecord)
            totals.insert(article, t);
    }
    return totals;
}

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestArticleTotals : public QObject
{
    Q_OBJECT

private slots:
    // Each step is "article site kind" or "move from to".
    void theTotalsFollowEveryEvent_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("totals"); // "article: filled submitted refused failed"
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("filled then submitted") << QStringList{"a s1 filled", "a s1 submitted"}
                                               << QStringList{"a: 0 1 0 0"} << QStringList{"a"};
        QTest::newRow("refused then submitted")
            << QStringList{"a s1 filled", "a s1 refused", "a s1 submitted", "a s2 refused"}
            << QStringList{"a: 0 1 1 0"} << QStringList{"a"};
        QTest::newRow("a refusal after a submission leaves it submitted")
            << QStringList{"a s1 submitted", "a s1 answered", "a s1 refused"}
            << QStringList{"a: 0 1 0 0"} << QStringList{"a"};
        QTest::newRow("failed") << QStringList{"a s1 filled", "a s1 failed", "a s2 failed",
                                               "a s3 filled"}
                                << QStringList{"a: 1 0 0 2"} << QStringList{"a"};
        // The later of the two, as the list's mark shows it.
        QTest::newRow("refused, then failed, is failed")
            << QStringList{"a s1 refused", "a s1 failed"} << QStringList{"a: 0 0 0 1"}
            << QStringList{"a"};
        QTest::newRow("failed, then refused, is refused")
            << QStringList{"a s1 failed", "a s1 refused"} << QStringList{"a: 0 0 1 0"}
            << QStringList{"a"};
        QTest::newRow("repeated events")
            << QStringList{"a s1 filled",    "a s1 filled", "a s1 filled", "b s1 submitted",
                           "b s1 submitted", "a s2 filled", "a s2 filled"}
            << QStringList{"a: 2 0 0 0", "b: 0 1 0 0"} << QStringList{"a", "b"};
        QTest::newRow("signed up only")
            << QStringList{"a s1 signed-up", "b s1 filled"}
            << QStringList{"a: 0 0 0 0", "b: 1 0 0 0"} << QStringList{"a", "b"};
        QTest::newRow("checks and categories count for no state")
            << QStringList{"a s1 checked", "c s1 category", "a s2 filled"}
            << QStringList{"a: 1 0 0 0"} << QStringList{"a", "c"};
        QTest::newRow("moveArticle merges two keys")
            << QStringList{"a s1 filled",  "b s1 submitted", "b s2 failed",
                           "a s3 refused", "a s2 filled",    "move a b"}
            << QStringList{"b: 0 1 1 1"} << QStringList{"b"};
        QTest::newRow("moveArticle to a new key, then more")
            << QStringList{"a s1 submitted", "a s2 filled", "move a c", "c s2 failed",
                           "a s3 filled"}
            << QStringList{"a: 1 0 0 0", "c: 0 1 0 1"} << QStringList{"a", "c"};
    }
    void theTotalsFollowEveryEvent()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, keys);
        // One event at a time, and each article's events as one batch.
        for (const bool batched : {false, true}) {
            QTemporaryDir dir;
            Journal journal;
            QVERIFY(journal.open(dir.filePath("journal.sqlite")).opened);
            QList<JournalEntry> batch;
            const auto flush = [&] {
                QVERIFY2(journal.recordAll(batch), qPrintable(journal.lastError()));
                batch.clear();
            };
            int minute = 0;
            for (const QString& step : steps) {
                const QStringList words = step.split(u' ');
                if (words.at(0) == QLatin1String("move")) {
                    flush();
                    QVERIFY2(journal.moveArticle(words.at(1), words.at(2)),
                             qPrintable(journal.lastError()));
                    continue;
                }
                const JournalEvent event = eventNamed(words.at(2));
                batch.append({words.at(0), words.at(1), event, kT0.addSecs(60 * ++minute),
                              event == JournalEvent::Checked ? "alive" : "", "words"});
                if (!batched)
                    flush();
            }
            flush();
            QCOMPARE(described(journal.articleTotals()), totals);
            QCOMPARE(described(countedFromRecords(journal)), totals);
            QStringList found = journal.articleKeys().values();
            QCOMPARE(sorted(found), keys);
        }
    }

    // Every earlier version's journal gets its totals when brought up to
    // date, and one that can only be read answers as it stands.
    void aJournalOfAnEarlierVersionHasItsTotals_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QStringList>("totals");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("atTwo"); // "article state" at two.test:8080
        const QStringList storyTotals{"article-one: 1 2 0 0", "article-two: 1 1 0 0"};
        const QStringList laterTotals = storyTotals + QStringList{"article-three: 0 0 1 2"};
        const QStringList storyKeys{"article-one", "article-two"};
        const QStringList laterKeys =
            sorted(storyKeys + QStringList{"article-three", "article-four"});
        for (const bool writable : {true, false}) {
            const char* how = writable ? "brought up to date" : "read as it is";
            QTest::addRow("version 1, %s", how)
                << "journal-version1.sqlite" << writable << storyTotals << storyKeys
                << QStringList{"article-one submitted"};
            QTest::addRow("version 2, %s", how)
                << "journal-version2.sqlite" << writable << storyTotals << storyKeys
                << QStringList{"article-one submitted"};
            QTest::addRow("version 3, %s", how)
                << "journal-version3.sqlite" << writable << sorted(laterTotals) << laterKeys
                << QStringList{"article-one submitted", "article-three refused"};
        }
    }
    void aJournalOfAnEarlierVersionHasItsTotals()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, writable);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, atTwo);
        QTemporaryDir dir;
        const QString path = dir.filePath("journal.sqlite");
        QVERIFY(QFile::copy(kFixtures + fixture, path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        const QFileDevice::Permissions folderPermissions = QFile::permissions(dir.path());
        if (!writable)
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        const auto unlock =
            qScopeGuard([&] { QFile::setPermissions(dir.path(), folderPermissions); });
        test::FilePermissionsObeyed obeyed;
        Journal journal;
        const Journal::OpenOutcome outcome = journal.open(path);
        QVERIFY2(outcome.opened, qPrintable(outcome.problem));
        QCOMPARE(outcome.readOnly, !writable);
        QCOMPARE(described(journal.articleTotals()), totals);
        QCOMPARE(sorted(journal.articleKeys().values()), keys);
        QStringList states;
        for (const SiteArticleRecord& row : journal.articlesAt("two.test:8080")) {
            static const char* const names[] = {"none", "filled", "submitted", "refused", "failed"};
            states.append(row.article + u' ' + names[int(recordState(row.record))]);
        }
        QCOMPARE(states, atTwo);
        QCOMPARE(journal.submittedAmong({{"one.test", 1}, {"four.test", 2}}),
                 (QHash<QString, int>{{"article-one", 1}, {"article-two", 2}}));
        if (!writable)
            return;
        // The totals kept go on following the events.
        QVERIFY(journal.record("article-two", "one.test", JournalEvent::Submitted, kT0));
        QVERIFY(journal.record("article-one", "nine.test", JournalEvent::Failed, kT0));
        QCOMPARE(described(journal.articleTotals()), described(countedFromRecords(journal)));
        QCOMPARE(journal.articleTotals().value("article-two"), (ArticleTotals{0, 2, 0, 0}));
    }
};

QTEST_MAIN(TestArticleTotals)
#include "test_articletotals.moc"
