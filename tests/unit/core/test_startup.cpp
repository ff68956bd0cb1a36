#include "TestApp.h"
#include "support/Files.h"

#include "app/Startup.h"
#include "sitelist/SiteListFile.h"

#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

void writeArticle(TestApp& t)
{
    QVERIFY(writeBytes(t.path("title.dll"), "My title\r\n"));
    QVERIFY(writeBytes(t.path("summary.dll"), "ab\r\ncd\r\n"));
    QVERIFY(writeBytes(t.path("body.dll"), "Body line 1\r\nBody line 2\r\n\r\n"));
    QVERIFY(writeBytes(t.path("resource.dll"), "About me\r\n"));
    QVERIFY(writeBytes(t.path("keywords.dll"), "one\r\ntwo\r\n"));
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void freshnessIsCountedInAbsoluteHours_data()
    {
        QTest::addColumn<qint64>("ageSecs");
        QTest::addColumn<bool>("fresh");
        QTest::newRow("exactly 30 days") << 720LL * 3600 << false;
        QTest::newRow("29 days 23 hours") << (720LL - 1) * 3600 << true;
        QTest::newRow("one second short of 30 days") << 720LL * 3600 - 1 << true;
        QTest::newRow("31 days") << 744LL * 3600 << false;
        QTest::newRow("in the future") << -3600LL << true;
    }
    void freshnessIsCountedInAbsoluteHours()
    {
        QFETCH(qint64, ageSecs);
        QFETCH(bool, fresh);
        const QDateTime now = QDateTime(QDate(2026, 11, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(isSiteListFresh(now.addSecs(-ageSecs), now), fresh);
        // The same instants seen in local time give the same answer.
        QCOMPARE(isSiteListFresh(now.addSecs(-ageSecs).toLocalTime(), now.toLocalTime()), fresh);
    }

    void emptyFolderRequestsTheFeed()
    {
        TestApp t;
        Form1& form1 = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(form1.lblTotal->text(), QStringLiteral("0"));
        QCOMPARE(form1.lblCurrent->text(), QStringLiteral("0"));
        QCOMPARE(t.form2().List1->count(), 0);
        QVERIFY(t.form2().txtTitle->text().isEmpty());
    }

    void freshListIsReadSortedAndTheMarkerRequested()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"),
                           "http://zeta.test/\r\nhttp://Alpha.test/\r\n\r\nhttp://beta.test/\r\n"
                           "http://alpha.test/"));
        setModified(t.path("ADConfig.dll"), t.now.addDays(-29));
        writeArticle(t);
        Form1& form1 = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
        QCOMPARE(t.form2().List1->entries(),
                 (QStringList{"", "http://Alpha.test/", "http://alpha.test/", "http://beta.test/",
                              "http://zeta.test/"}));
        QCOMPARE(form1.lblTotal->text(), QStringLiteral("5"));
        QCOMPARE(t.form2().List1->selectedIndex(), -1);
        QCOMPARE(t.form2().txtTitle->text(), QStringLiteral("My title"));
        QCOMPARE(t.form2().txtSummary->text(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(t.form2().txtBody->text(), QStringLiteral("Body line 1\r\nBody line 2\r\n"));
        QCOMPARE(t.form2().txtKeywords->text(), QStringLiteral("onetwo"));
        QCOMPARE(t.form2().lblSummary->text(), QStringLiteral("6"));
    }

    void staleListStillReadsTheArticle_data()
    {
        QTest::addColumn<qint64>("ageSecs");
        QTest::newRow("exactly 30 days") << 720LL * 3600;
        QTest::newRow("a year") << 365LL * 24 * 3600;
    }
    void staleListStillReadsTheArticle()
    {
        QFETCH(qint64, ageSecs);
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\n"));
        setModified(t.path("ADConfig.dll"), t.now.addSecs(-ageSecs));
        writeArticle(t);
        Form1& form1 = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(t.form2().List1->count(), 0);
        QCOMPARE(form1.lblTotal->text(), QStringLiteral("0"));
        QCOMPARE(t.form2().txtTitle->text(), QStringLiteral("My title"));
        QCOMPARE(t.form2().txtResource->text(), QStringLiteral("About me"));
    }

    void freshButEmptyListRequestsTheMarker()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), ""));
        writeArticle(t);
        Form1& form1 = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
        QCOMPARE(form1.lblTotal->text(), QStringLiteral("0"));
    }

    void missingArticlePartFallsBackAndKeepsWhatWasRead()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://b.test/\r\nhttp://a.test/\r\n"));
        writeArticle(t);
        QFile::remove(t.path("body.dll"));
        Form1& form1 = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(t.form2().List1->entries(), (QStringList{"http://a.test/", "http://b.test/"}));
        QCOMPARE(form1.lblTotal->text(), QStringLiteral("2"));
        QCOMPARE(t.form2().txtTitle->text(), QStringLiteral("My title"));
        QCOMPARE(t.form2().txtSummary->text(), QStringLiteral("ab\r\ncd"));
        QVERIFY(t.form2().txtBody->text().isEmpty());
        QCOMPARE(t.form2().txtResource->text(), QStringLiteral("About me"));
        QCOMPARE(t.form2().txtKeywords->text(), QStringLiteral("onetwo"));
    }

    void startupWritesNothing()
    {
        TestApp t;
        writeArticle(t);
        t.start();
        QVERIFY(!QFile::exists(t.path("ADConfig.dll")));
        QVERIFY(!QFile::exists(t.path("AuthorConfig.dll")));
    }

    void allFourWindowsExistAfterTheFirstLayout()
    {
        TestApp t;
        Form1& form1 = t.start();
        form1.show();
        QVERIFY(t.app->hasForm2() && t.app->hasForm3() && t.app->hasFrmAbout());
        QVERIFY(!t.form2().isVisible());
        QVERIFY(!t.form3().isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
