#include "models/ArticleRecords.h"

#include <QSignalSpy>
#include <QTest>

using namespace quillcast;

namespace {

const QDateTime kAt = QDateTime(QDate(2026, 12, 16), QTime(14, 2), Qt::UTC);

SiteRecord checked(const char* state)
{
    SiteRecord record;
    record.checkedAt = kAt;
    record.checkState = QLatin1String(state);
    return record;
}

SiteRecord submitted()
{
    SiteRecord record;
    record.submittedAt = kAt;
    record.answerTitle = QStringLiteral("Thank you");
    return record;
}

SiteRecord refused()
{
    SiteRecord record;
    record.refusedAt = kAt;
    record.refusal = QStringLiteral("already submitted");
    return record;
}

} // namespace

// The journal's view of one article, with no journal and no window: the
// marks as data, the count, Next Unsubmitted and the dead-site rule.
class TestArticleRecords : public QObject
{
    Q_OBJECT

private slots:
    void deadSitesAreThoseTheLastCheckFoundDead_data()
    {
        // One per entry; "" for none; a trailing "+" for a site where the
        // article was submitted.
        QTest::addColumn<QStringList>("states");
        QTest::addColumn<QList<int>>("dead");
        QTest::addColumn<QList<int>>("doubtful");
        QTest::addColumn<QList<int>>("submitted");
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("mostlyDead");
        QTest::newRow("a few dead among the alive")
            << QStringList{"alive", "dead", "alive", "", "alive"} << QList<int>{1} << QList<int>{}
            << QList<int>{} << 4 << false;
        QTest::newRow("moved and no directory are doubtful")
            << QStringList{"moved", "not-directory", "dead"} << QList<int>{2} << QList<int>{0, 1}
            << QList<int>{} << 3 << false;
        QTest::newRow("most of those checked dead")
            << QStringList{"dead", "dead", "alive", ""} << QList<int>{0, 1} << QList<int>{}
            << QList<int>{} << 3 << true;
        QTest::newRow("a state of another version is none of them")
            << QStringList{"asleep", "DEAD"} << QList<int>{} << QList<int>{} << QList<int>{} << 2
            << false;
        QTest::newRow("nothing checked")
            << QStringList{"", ""} << QList<int>{} << QList<int>{} << QList<int>{} << 0 << false;
        QTest::newRow("dead and doubtful sites that took the article are apart")
            << QStringList{"dead+", "dead", "moved+", "not-directory", "alive+"} << QList<int>{1}
            << QList<int>{3} << QList<int>{0, 2} << 5 << false;
        QTest::newRow("a submitted site still counts towards mostly dead")
            << QStringList{"dead+", "dead+", "alive"} << QList<int>{} << QList<int>{}
            << QList<int>{0, 1} << 3 << true;
    }
    void deadSitesAreThoseTheLastCheckFoundDead()
    {
        QFETCH(QStringList, states);
        QFETCH(QList<int>, dead);
        QFETCH(QList<int>, doubtful);
        QFETCH(QList<int>, submitted);
        QFETCH(int, checked);
        QFETCH(bool, mostlyDead);
        QStringList sites;
        QHash<QString, SiteRecord> records;
        for (int i = 0; i < states.size(); ++i) {
            sites.append(QStringLiteral("s%1.test").arg(i));
            QString state = states.at(i);
            if (state.isEmpty())
                continue;
            const bool took = state.endsWith(u'+');
            if (took)
                state.chop(1);
            SiteRecord record = ::checked(qPrintable(state));
            if (took)
                record.submittedAt = ::submitted().submittedAt;
            records.insert(sites.last(), record);
        }
        ArticleRecords view;
        view.reset(QStringLiteral("article"), records);
        const ArticleRecords::DeadSites found = view.deadSites(sites);
        QCOMPARE(found.dead, dead);
        QCOMPARE(found.doubtful, doubtful);
        QCOMPARE(found.submitted, submitted);
        QCOMPARE(found.checked, checked);
        QCOMPARE(found.mostlyDead(), mostlyDead);
    }

    void nextUnsubmittedPassesOverSubmittedSitesOnly()
    {
        ArticleRecords view;
        view.reset(
            QStringLiteral("article"),
            {{"a", submitted()}, {"b", refused()}, {"c", submitted()}, {"d", checked("dead")}});
        const QStringList sites{"a", "b", "c", "d", "a"};
        QCOMPARE(view.nextUnsubmitted(-1, sites), 1); // a refusal is no submission
        QCOMPARE(view.nextUnsubmitted(1, sites), 3);
        QCOMPARE(view.nextUnsubmitted(3, sites), -1); // the second "a" went already
        QCOMPARE(view.submittedCount(sites), 3);
        QCOMPARE(view.markKind("a"), MarkKind::Submitted);
        QCOMPARE(view.markKind("b"), MarkKind::Refused);
        QCOMPARE(view.markKind("unknown"), MarkKind::None);
        QVERIFY(view.markToolTip("a").contains(QStringLiteral("Thank you")));
        QVERIFY(view.markToolTip("unknown").isEmpty());
    }

    // Each record that changes repaints its own site; the count is told
    // only when a submission came or went.
    void aChangedRecordTellsItsSiteAndTheCount()
    {
        ArticleRecords view;
        QSignalSpy marks(&view, &ArticleRecords::marksChanged);
        QSignalSpy count(&view, &ArticleRecords::submittedChanged);
        view.reset(QStringLiteral("article"), {{"a", checked("alive")}});
        QCOMPARE(marks.count(), 1);
        QVERIFY(marks.takeFirst().at(0).value<QSet<QString>>().isEmpty()); // every mark
        QCOMPARE(count.count(), 1);
        view.setRecord("a", refused());
        QCOMPARE(marks.takeFirst().at(0).value<QSet<QString>>(), QSet<QString>{"a"});
        QCOMPARE(count.count(), 1);
        view.setRecord("b", submitted());
        QCOMPARE(marks.takeFirst().at(0).value<QSet<QString>>(), QSet<QString>{"b"});
        QCOMPARE(count.count(), 2);
    }

    // Stored checks change only the check of a record, and show once the
    // records are loaded.
    void storedChecksChangeOnlyTheCheck()
    {
        ArticleRecords view;
        QSignalSpy marks(&view, &ArticleRecords::marksChanged);
        const JournalEntry check{QString(), "a", JournalEvent::Checked, kAt, "dead", "refused"};
        QCOMPARE(view.takeChecks({check}), QSet<QString>{"a"});
        QCOMPARE(marks.count(), 0);
        QVERIFY(view.records().isEmpty());
        view.reset(QStringLiteral("article"), {{"a", submitted()}});
        marks.clear();
        view.takeChecks({check});
        QCOMPARE(marks.count(), 1);
        QCOMPARE(view.record("a").checkState, QStringLiteral("dead"));
        QCOMPARE(view.record("a").answerTitle, QStringLiteral("Thank you"));
        QCOMPARE(view.markKind("a"), MarkKind::Submitted);
    }
};

QTEST_GUILESS_MAIN(TestArticleRecords)
#include "test_articlerecords.moc"
