// The counts the windows show follow every change of the site list: the
// article editor's "Submitted: N of M" and the main window's total.
#include "support/Files.h"
#include "support/TestApp.h"

#include "app/SiteJournal.h"
#include "journal/Journal.h"
#include "web/SiteAddress.h"

#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QStringList kSites{"http://a.test/", "http://b.test/", "http://c.test/"};
const QString kFeed = QStringLiteral("http://maker.test/directory/rss.php?c=473");

bool writeData(TestApp& t)
{
    bool ok = writeBytes(t.path("ADConfig.dll"), kSites.join("\r\n").toUtf8() + "\r\n");
    for (const char* part :
         {"title.dll", "body.dll", "summary.dll", "resource.dll", "keywords.dll"})
        ok = writeBytes(t.path(part), "x\r\n") && ok;
    return ok;
}

QByteArray feedOf(int sites)
{
    QByteArray xml = "<rss><channel>";
    for (int i = 0; i < sites; ++i)
        xml += "<item><link>http://f" + QByteArray::number(i) + ".test/</link></item>";
    // The submitted site stays listed.
    return xml + "<item><link>http://a.test/</link></item></channel></rss>";
}

} // namespace

class TestCounts : public QObject
{
    Q_OBJECT

private slots:
    void countsFollowEveryChangeOfTheList_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("total");
        QTest::newRow("refresh grows the list") << "refresh" << 50;
        QTest::newRow("feed read from its page adds") << "feed page" << 52;
        QTest::newRow("an entry added") << "add" << 4;
        QTest::newRow("an entry removed") << "remove" << 2;
        QTest::newRow("dead sites removed in one pass") << "remove two" << 1;
    }
    void countsFollowEveryChangeOfTheList()
    {
        QFETCH(QString, change);
        QFETCH(int, total);
        TestApp t;
        QVERIFY(writeData(t));
        t.feeds.documents[kFeed] = feedOf(49);
        MainWindow& mainWindow = t.start();
        ArticleEditor& editor = t.articleEditor();
        SiteJournal& journal = t.app->siteJournal();
        QVERIFY(journal.journal()->record(journal.articleKey(), entrySite(kSites[0]),
                                          JournalEvent::Submitted, t.now));
        journal.refresh();
        QTRY_COMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("3"));

        SiteList& list = t.app->siteList();
        if (change == "refresh")
            editor.refreshList();
        else if (change == "feed page")
            t.app->readSiteFeed(kFeed);
        else if (change == "add")
            QVERIFY(editor.siteList->addEntry("http://d.test/"));
        else if (change == "remove")
            list.remove(2);
        else if (change == "remove two")
            list.remove(QList<int>{1, 2});
        QCOMPARE(list.count(), total);
        QTRY_COMPARE(editor.submittedLabel->text(),
                     QStringLiteral("Submitted: 1 of %1").arg(total));
        QCOMPARE(mainWindow.totalLabel->text(), QString::number(total));
    }
};

QTEST_MAIN(TestCounts)
#include "test_counts.moc"
