// The record of all articles over a real journal: each article's counts
// and entries left, the earlier articles the library no longer has, the
// articles at one site and the whole journal as CSV, read back.

#include "journal/Journal.h"
#include "records/RecordWindow.h"
#include "support/Csv.h"
#include "support/FakeToolkit.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::readCsv;

namespace {

const QDateTime kT0 = QDateTime(QDate(2026, 12, 20), QTime(8, 0, 0), Qt::UTC);

const QString kFirst = QStringLiteral("first-article-key");
const QString kSecond = QStringLiteral("second-article-key");
const QString kEarlier = QStringLiteral("0123456789abcdef-earlier");
const QString kFirstTitle = QStringLiteral("Ten Tips, \"Quoted\"");
const QString kSecondTitle = QStringLiteral("=SUM(A1)");

// The list: five entries, two of them the same site.
const QStringList kEntries{"http://one.test/", "two.test", "three.test", "four.test",
                           "http://one.test/other"};
const QStringList kSiteKeys{"one.test", "two.test", "three.test", "four.test", "one.test"};

// The cells of a table's rows, "a|b|c", in the order shown.
QStringList shownRows(const QTableView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(u'|'));
    }
    return rows;
}

class Fixture
{
public:
    Fixture()
    {
        path = dir.filePath("journal.sqlite");
        journal.open(path);
        int minute = 0;
        const auto at = [&minute] { return kT0.addSecs(60 * ++minute); };
        const auto event = [&at](const QString& article, const QString& site, JournalEvent kind,
                                 const QString& detail = {}) {
            return JournalEntry{article, site, kind, at(), {}, detail};
        };
        const QList<JournalEntry> events{
            event(kFirst, "one.test", JournalEvent::Filled),
            event(kFirst, "one.test", JournalEvent::Submitted),
            event(kFirst, "one.test", JournalEvent::Answered, "Thanks, <b>friend</b>"),
            event(kFirst, "two.test", JournalEvent::Filled),
            event(kFirst, "three.test", JournalEvent::Refused, "=Already here"),
            event(kFirst, "nine.test", JournalEvent::Submitted),
            event(kSecond, "two.test", JournalEvent::Filled),
            event(kSecond, "two.test", JournalEvent::Failed, "HTTP 500"),
            event(kSecond, "one.test", JournalEvent::Filled),
            event(kSecond, "three.test", JournalEvent::SignedUp),
            event(kEarlier, "four.test", JournalEvent::Submitted),
        };
        ok = journal.recordAll(events);
    }

    RecordWindow::Setup setup()
    {
        RecordWindow::Setup s;
        s.journal = &journal;
        s.journalPath = path;
        s.articles = {{kSecond, kSecondTitle}, {kFirst, kFirstTitle}};
        s.currentKey = kFirst;
        s.entries = kEntries;
        s.siteKeys = kSiteKeys;
        s.toolkit = &toolkit;
        return s;
    }

    QTemporaryDir dir;
    QString path;
    Journal journal;
    test::FakeToolkit toolkit;
    bool ok = false;
};

} // namespace

class TestRecordWindow : public QObject
{
    Q_OBJECT

private slots:
    // Title, submitted, refused, filled, failed and left, for each article.
    void eachArticleHasItsCounts_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("the current article")
            << kFirst << kFirstTitle + " (current article)|2|1|1|0|3" << QString();
        QTest::newRow("another article") << kSecond << kSecondTitle + "|0|0|1|1|5" << QString();
        QTest::newRow("an earlier article")
            << kEarlier << "Earlier article (text not kept)|1|0|0|0|4"
            << "Journal key 0123456789ab…";
    }
    void eachArticleHasItsCounts()
    {
        QFETCH(QString, key);
        QFETCH(QString, row);
        QFETCH(QString, tooltip);
        Fixture fixture;
        QVERIFY(fixture.ok);
        RecordWindow window(fixture.setup());
        window.show();
        auto* view = window.findChild<QTableView*>();
        QVERIFY(view);
        QCOMPARE(view->model()->rowCount(), 3);
        const auto rowOf = [view, &key] {
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                if (view->model()->index(r, 0).data(Qt::UserRole + 1).toString() == key)
                    return r;
            }
            return -1;
        };
        // The library's articles in its order, then the earlier ones.
        QCOMPARE(view->model()->index(0, 0).data(Qt::UserRole + 1).toString(), kSecond);
        QCOMPARE(view->model()->index(2, 0).data(Qt::UserRole + 1).toString(), kEarlier);
        // Until the thread has counted, "left" says it is busy.
        QCOMPARE(view->model()->index(rowOf(), RecordWindow::LeftColumn).data().toString(),
                 QStringLiteral("…"));
        QVERIFY(!window.leftCounted());
        QVERIFY(view->accessibleDescription().contains("Counting"));
        QTRY_VERIFY(window.leftCounted());
        QVERIFY(!view->accessibleDescription().contains("Counting"));
        QCOMPARE(shownRows(view).at(rowOf()), row);
        QVERIFY(
            view->model()->index(rowOf(), 0).data(Qt::ToolTipRole).toString().startsWith(tooltip));
        // A column sorts by number, not by text.
        view->sortByColumn(RecordWindow::LeftColumn, Qt::DescendingOrder);
        QCOMPARE(view->model()->index(0, RecordWindow::LeftColumn).data().toInt(), 5);
        QCOMPARE(view->model()->index(2, RecordWindow::LeftColumn).data().toInt(), 3);
    }

    // What the site box finds: by entry, by site key, nothing.
    void theSiteBoxFindsTheArticlesThatWentThere_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows"); // article|state|answer
        QTest::addColumn<QString>("summary");
        QTest::newRow("an entry") << "http://one.test/other"
                                  << QStringList{kFirstTitle + "|Submitted|Thanks, <b>friend</b>",
                                                 kSecondTitle + "|Filled|"}
                                  << "Articles that went to one.test: 2";
        QTest::newRow("a site key") << "three.test"
                                    << QStringList{kFirstTitle + "|Refused|=Already here",
                                                   kSecondTitle + "|Signed up or logged in only|"}
                                    << "Articles that went to three.test: 2";
        QTest::newRow("a failure")
            << " two.test "
            << QStringList{kFirstTitle + "|Filled|", kSecondTitle + "|Failed|HTTP 500"}
            << "Articles that went to two.test: 2";
        QTest::newRow("an earlier article")
            << "four.test" << QStringList{"Earlier article (text not kept)|Submitted|"}
            << "Articles that went to four.test: 1";
        QTest::newRow("nothing there")
            << "nowhere.test" << QStringList{} << "No article went to nowhere.test.";
    }
    void theSiteBoxFindsTheArticlesThatWentThere()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        QFETCH(QString, summary);
        Fixture fixture;
        QVERIFY(fixture.ok);
        RecordWindow window(fixture.setup());
        window.show();
        auto* box = window.findChild<QLineEdit*>();
        QVERIFY(box);
        box->setFocus();
        QTest::keyClicks(box, typed);
        const QList<QTableView*> views = window.findChildren<QTableView*>();
        QCOMPARE(views.size(), 2);
        QTableView* siteView = views.at(1);
        siteView->sortByColumn(RecordWindow::SiteArticleColumn, Qt::AscendingOrder);
        QStringList shown;
        for (const QString& line : shownRows(siteView)) {
            const QStringList cells = line.split(u'|');
            shown.append(QStringList{cells.at(0), cells.at(1), cells.at(3)}.join(u'|'));
            QVERIFY2(!cells.at(2).isEmpty(), qPrintable(line));
        }
        shown.sort();
        rows.sort();
        QCOMPARE(shown, rows);
        bool summaryShown = false;
        for (const QLabel* label : window.findChildren<QLabel*>())
            summaryShown = summaryShown || label->text() == summary;
        QVERIFY2(summaryShown, qPrintable(summary));
    }

    // The export, read back: one row per record with a fill, a
    // submission, a failure or a refusal, quoted and defused.
    void theExportHoldsEveryRecord_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QStringList>("cells"); // title, key, site, answer, failure, refusal, state
        QTest::newRow("quoted title, answer")
            << kFirst << "one.test"
            << QStringList{kFirstTitle, kFirst, "one.test", "Thanks, <b>friend</b>",
                           "",          "",     "submitted"};
        QTest::newRow("defused refusal")
            << kFirst << "three.test"
            << QStringList{kFirstTitle, kFirst, "three.test", "", "", "'=Already here", "refused"};
        QTest::newRow("a site off the list")
            << kFirst << "nine.test"
            << QStringList{kFirstTitle, kFirst, "nine.test", "", "", "", "submitted"};
        QTest::newRow("defused title, failure")
            << kSecond << "two.test"
            << QStringList{"'" + kSecondTitle, kSecond, "two.test", "", "HTTP 500", "", "failed"};
        QTest::newRow("earlier article")
            << kEarlier << "four.test" << QStringList{"Earlier article (text not kept)",
                                                      kEarlier,
                                                      "four.test",
                                                      "",
                                                      "",
                                                      "",
                                                      "submitted"};
    }
    void theExportHoldsEveryRecord()
    {
        QFETCH(QString, key);
        QFETCH(QString, site);
        QFETCH(QStringList, cells);
        Fixture fixture;
        QVERIFY(fixture.ok);
        const QString destination = fixture.dir.filePath("all.csv");
        QFile old(destination);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("what was there") > 0);
        old.close();
        fixture.toolkit.savePath = destination;
        RecordWindow window(fixture.setup());
        window.show();
        QSignalSpy ended(&window, &RecordWindow::exportEnded);
        auto* button = window.findChild<QPushButton*>();
        QVERIFY(button);
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.at(0).at(0).toBool(), true);
        QCOMPARE(fixture.toolkit.shown.size(), 1);
        QVERIFY2(fixture.toolkit.shown.at(0).prompt.contains(destination) &&
                     fixture.toolkit.shown.at(0).prompt.contains("Rows written: 7"),
                 qPrintable(fixture.toolkit.shown.at(0).prompt));
        QFile file(destination);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = readCsv(QString::fromUtf8(file.readAll()));
        QCOMPARE(rows.size(), 8); // the header and the seven records with a state
        QCOMPARE(rows.at(0), (QStringList{"article title", "article key", "site key", "filled at",
                                          "submitted at", "answer title", "failed at", "failure",
                                          "refused at", "refusal", "state"}));
        QStringList found;
        for (const QStringList& row : rows) {
            QCOMPARE(row.size(), 11);
            if (row.at(1) == key && row.at(2) == site)
                found = QStringList{row.at(0), row.at(1), row.at(2), row.at(5),
                                    row.at(7), row.at(9), row.at(10)};
        }
        QCOMPARE(found, cells);
    }
};

QTEST_MAIN(TestRecordWindow)
#include "test_recordwindow.moc"
