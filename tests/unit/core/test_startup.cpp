/*
 * Checks what the application loads and requests at startup, depending on the files found in its
 * folder. Each test lays out files first and then calls start, because the list and the article
 * are read there. A fresh site list with all article parts leads to the marker page; a missing or
 * stale list, or a missing part, leads to the feed. The feed is checked with QTRY_COMPARE, which
 * lets the event loop run until the request has been made.
 */
#include "TestApp.h"
#include "support/Files.h"

#include "app/Startup.h"
#include "sitelist/SiteListFile.h"

#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Sets the age of a file that is already written; ReadWrite keeps its content. A failed QVERIFY
// here leaves only this helper, and the calling test runs on, though it is marked as failed.
void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Writes the five article parts but not the site list, whose presence and age are what the tests
// vary.
void writeArticle(TestApp& t)
{
    QVERIFY(writeBytes(t.path("title.dll"), "My title\r\n"));
    QVERIFY(writeBytes(t.path("summary.dll"), "ab\r\ncd\r\n"));
    // Ends with two line breaks: the first belongs to the text, the second only closes the value
    // in the file.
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
        // The limit is 720 hours, 30 times 24. One second less is still fresh, while exactly 720
        // hours is not.
        QTest::newRow("one second short of 30 days") << 720LL * 3600 - 1 << true;
        QTest::newRow("31 days") << 744LL * 3600 << false;
        // A negative age puts the file's time one hour after now, which counts as fresh.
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
        MainWindow& mainWindow = t.start();
        // The marker page and the feed are alternatives: with no list on disk the browser is sent
        // nowhere.
        QVERIFY(t.browser->navigations.isEmpty());
        QTRY_COMPARE(t.feeds.fetched, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("0"));
        QCOMPARE(mainWindow.currentLabel->text(), QStringLiteral("0"));
        QCOMPARE(t.articleEditor().siteList->count(), 0);
        QVERIFY(t.articleEditor().titleEdit->text().isEmpty());
    }

    void freshListIsReadSortedAndTheMarkerRequested()
    {
        TestApp t;
        // Five lines in all: the blank one counts as an entry and the last one has no line break.
        // Two addresses differ only in case, and both are kept.
        QVERIFY(writeBytes(t.path("ADConfig.dll"),
                           "http://zeta.test/\r\nhttp://Alpha.test/\r\n\r\nhttp://beta.test/\r\n"
                           "http://alpha.test/"));
        // The age is counted from the test application's own time, and 29 days lies within the
        // limit of 30.
        setModified(t.path("ADConfig.dll"), t.now.addDays(-29));
        writeArticle(t);
        MainWindow& mainWindow = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
        // The entries come out sorted, with the empty one first.
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"", "http://Alpha.test/", "http://alpha.test/", "http://beta.test/",
                              "http://zeta.test/"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("5"));
        QCOMPARE(t.articleEditor().siteList->selectedIndex(), -1);
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().summaryEdit->text(), QStringLiteral("ab\r\ncd"));
        // Only the closing line break is taken off, so the one that belongs to the body remains.
        QCOMPARE(t.articleEditor().bodyEdit->text(),
                 QStringLiteral("Body line 1\r\nBody line 2\r\n"));
        // Keywords from two lines are joined with nothing between them.
        QCOMPARE(t.articleEditor().keywordsEdit->text(), QStringLiteral("onetwo"));
        QCOMPARE(t.articleEditor().summaryLengthLabel->text(), QStringLiteral("6"));
    }

    // A list that is too old is left unread, yet the article beside it is loaded as usual.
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
        MainWindow& mainWindow = t.start();
        QVERIFY(t.browser->navigations.isEmpty());
        QTRY_COMPARE(t.feeds.fetched, QStringList{"http://maker.test/directory/rss.php?c=473"});
        // The file holds one address, so a count of 0 shows that it was not read.
        QCOMPARE(t.articleEditor().siteList->count(), 0);
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("0"));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().resourceEdit->text(), QStringLiteral("About me"));
    }

    // An empty file is still a list: it gives zero entries and the marker request, where a missing
    // file would lead to the feed.
    void freshButEmptyListRequestsTheMarker()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), ""));
        writeArticle(t);
        MainWindow& mainWindow = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("0"));
    }

    void missingArticlePartFallsBackAndKeepsWhatWasRead()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://b.test/\r\nhttp://a.test/\r\n"));
        writeArticle(t);
        // Taken away after all parts were written, so the body is the only thing missing and the
        // list itself is fresh.
        QFile::remove(t.path("body.dll"));
        MainWindow& mainWindow = t.start();
        QVERIFY(t.browser->navigations.isEmpty());
        QTRY_COMPARE(t.feeds.fetched, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"http://a.test/", "http://b.test/"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("2"));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().summaryEdit->text(), QStringLiteral("ab\r\ncd"));
        QVERIFY(t.articleEditor().bodyEdit->text().isEmpty());
        // The resource and keywords come after the body, so loading goes on past the missing part
        // and does not stop there.
        QCOMPARE(t.articleEditor().resourceEdit->text(), QStringLiteral("About me"));
        QCOMPARE(t.articleEditor().keywordsEdit->text(), QStringLiteral("onetwo"));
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
        MainWindow& mainWindow = t.start();
        mainWindow.show();
        // The windows are asked for through the has methods first, so that an accessor that makes
        // its window on use could not cover up a missing one. They exist at this point but stay
        // hidden.
        QVERIFY(t.app->hasArticleEditor() && t.app->hasRegistrationWindow() &&
                t.app->hasAboutWindow());
        QVERIFY(!t.articleEditor().isVisible());
        QVERIFY(!t.registrationWindow().isVisible());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
