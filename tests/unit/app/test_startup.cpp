#include "support/Files.h"
#include "support/TestApp.h"

#include "about/AboutWindow.h"
#include "app/Startup.h"
#include "article/SiteListBox.h"
#include "models/SiteListFile.h"

#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Gives a file the age a test needs. ReadWrite opens it without emptying it, which WriteOnly alone
// would do, so the bytes written before stay. A failed QVERIFY leaves only this function: the
// calling test is marked as failed but runs on.
void setModified(const QString& path, const QDateTime& when)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}

// Writes the five article parts but no ADConfig.dll, so that each test decides about the list
// itself. The line breaks show how parts are read back: the summary loses its last one, the body
// loses one of its final two, and the keywords lose both of theirs, which gives onetwo.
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
        // 30 days are 720 hours, the first age that is no longer fresh. The rows stand close on
        // both sides of it: 719 hours and 720 hours less one second both still pass, so the age is
        // not rounded up.
        QTest::newRow("exactly 30 days") << 720LL * 3600 << false;
        QTest::newRow("29 days 23 hours") << (720LL - 1) * 3600 << true;
        QTest::newRow("one second short of 30 days") << 720LL * 3600 - 1 << true;
        QTest::newRow("31 days") << 744LL * 3600 << false;
        // A negative age turns into addSecs(3600), a file dated one hour after now. A time ahead
        // of the clock counts as fresh.
        QTest::newRow("in the future") << -3600LL << true;
    }
    void freshnessIsCountedInAbsoluteHours()
    {
        QFETCH(qint64, ageSecs);
        QFETCH(bool, fresh);
        // A fixed instant in UTC keeps the result independent of the day of the run and of the
        // machine's time zone; only the second comparison brings that zone in.
        const QDateTime now = QDateTime(QDate(2026, 11, 10), QTime(12, 0), Qt::UTC);
        QCOMPARE(isSiteListFresh(now.addSecs(-ageSecs), now), fresh);
        // The same instants seen in local time give the same answer.
        QCOMPARE(isSiteListFresh(now.addSecs(-ageSecs).toLocalTime(), now.toLocalTime()), fresh);
    }

    void emptyFolderRequestsTheFeed()
    {
        TestApp t;
        MainWindow& mainWindow = t.start();
        QVERIFY(t.browser->navigations.isEmpty());
        // The fetch may come only once the event loop turns, so it is waited for.
        QTRY_COMPARE(t.feeds.fetched, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("0"));
        QCOMPARE(mainWindow.currentLabel->text(), QStringLiteral("0"));
        QCOMPARE(t.articleEditor().siteList->count(), 0);
        QVERIFY(t.articleEditor().titleEdit->text().isEmpty());
    }

    void freshListIsReadSortedAndTheMarkerRequested()
    {
        TestApp t;
        // Five lines, one of them blank, in mixed case and with no line break after the last: each
        // must become an entry.
        QVERIFY(writeBytes(t.path("ADConfig.dll"),
                           "http://zeta.test/\r\nhttp://Alpha.test/\r\n\r\nhttp://beta.test/\r\n"
                           "http://alpha.test/"));
        // One day inside the 30-day limit, so the list is used.
        setModified(t.path("ADConfig.dll"), t.now.addDays(-29));
        writeArticle(t);
        MainWindow& mainWindow = t.start();
        QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
        // Sorting ignores case, which puts both spellings of alpha before beta; as equals they
        // keep their order in the file. The blank line becomes an empty entry, sorts first and
        // counts towards the total of 5.
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"", "http://Alpha.test/", "http://alpha.test/", "http://beta.test/",
                              "http://zeta.test/"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("5"));
        QCOMPARE(t.articleEditor().siteList->selectedIndex(), -1);
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().summaryEdit->text(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(t.articleEditor().bodyEdit->text(),
                 QStringLiteral("Body line 1\r\nBody line 2\r\n"));
        QCOMPARE(t.articleEditor().keywordsEdit->text(), QStringLiteral("onetwo"));
        // A line break counts as the two characters CR and LF: 2 + 2 + 2 = 6.
        QCOMPARE(t.articleEditor().summaryLengthLabel->text(), QStringLiteral("6"));
    }

    // The program reads the files on another thread, where the list is
    // also put in order; start-up must come out the same.
    void filesReadAheadGiveTheSameStartup()
    {
        // Three spellings of alpha and two of zeta show whether equal entries keep their file
        // order on both paths. The UTF-8 name must be decoded and come after z.
        const QByteArray list = "http://zeta.test/\r\nhttp://Alpha.test/\r\n\r\n"
                                "http://\xc3\xa9t\xc3\xa9.test/\r\nhttp://beta.test/\r\n"
                                "http://ALPHA.test/\r\nhttp://alpha.test/\r\nhttp://Zeta.test/";
        QStringList entries[2];
        QString bodies[2];
        // The flag doubles as the array index: slot 0 takes the result of a plain start, slot 1
        // that of reading ahead. Each pass has a TestApp of its own, so nothing carries over.
        for (const bool readAhead : {false, true}) {
            TestApp t;
            QVERIFY(writeBytes(t.path("ADConfig.dll"), list));
            writeArticle(t);
            MainWindow& mainWindow = t.start(readAhead);
            QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
            QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("8"));
            // Once the request has gone, the entries are made on another
            // thread too.
            if (readAhead) {
                // Plays the browser's first request, which lets the held work go on. The entries
                // then come from a thread, so the editor is waited for; hasArticleEditor() only
                // looks and does not make it.
                t.browser->requestPage(QStringLiteral("http://maker.test/nextver.txt"));
                QTRY_VERIFY(t.app->hasArticleEditor());
            }
            entries[readAhead] = t.articleEditor().siteList->entries();
            bodies[readAhead] = t.articleEditor().bodyEdit->text();
        }
        // Comparing the passes with each other before the literal list tells a difference between
        // the two paths from an order that is wrong in both.
        QCOMPARE(entries[1], entries[0]);
        QCOMPARE(entries[0],
                 (QStringList{"", "http://Alpha.test/", "http://ALPHA.test/", "http://alpha.test/",
                              "http://beta.test/", "http://zeta.test/", "http://Zeta.test/",
                              QString::fromUtf8("http://\xc3\xa9t\xc3\xa9.test/")}));
        QCOMPARE(bodies[1], bodies[0]);
        QCOMPARE(bodies[0], QStringLiteral("Body line 1\r\nBody line 2\r\n"));
    }

    void staleListStillReadsTheArticle_data()
    {
        QTest::addColumn<qint64>("ageSecs");
        // The limit itself once more, now through a whole start: 720 hours is already stale.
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
        // The file names a site, yet nothing of a stale list reaches the box or the total; the
        // article parts do.
        QCOMPARE(t.articleEditor().siteList->count(), 0);
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("0"));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().resourceEdit->text(), QStringLiteral("About me"));
    }

    void freshButEmptyListRequestsTheMarker()
    {
        TestApp t;
        // An empty file differs from a missing one: just written, it is fresh, so the marker is
        // requested although the total is 0.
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
        QFile::remove(t.path("body.dll"));
        MainWindow& mainWindow = t.start();
        QVERIFY(t.browser->navigations.isEmpty());
        // One missing part is enough to turn to the feed, fresh list or not. What could be read
        // stays: both sites and the other four parts, including the resource and keywords.
        QTRY_COMPARE(t.feeds.fetched, QStringList{"http://maker.test/directory/rss.php?c=473"});
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"http://a.test/", "http://b.test/"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("2"));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().summaryEdit->text(), QStringLiteral("ab\r\ncd"));
        QVERIFY(t.articleEditor().bodyEdit->text().isEmpty());
        QCOMPARE(t.articleEditor().resourceEdit->text(), QStringLiteral("About me"));
        QCOMPARE(t.articleEditor().keywordsEdit->text(), QStringLiteral("onetwo"));
    }

    void startupWritesNothing()
    {
        TestApp t;
        writeArticle(t);
        t.start();
        // The test wrote only article parts, so either of these files could exist only if start-up
        // had made it.
        QVERIFY(!QFile::exists(t.path("ADConfig.dll")));
        QVERIFY(!QFile::exists(t.path("AuthorConfig.dll")));
    }

    // The first layout refers to the other windows, which makes them; at
    // start-up that waits until the browser's first request has gone out
    // (or its load ended), as it would hold that request up.
    void otherWindowsAreMadeOnceTheFirstRequestHasGone_data()
    {
        QTest::addColumn<bool>("loadEnds");
        QTest::newRow("page requested") << false;
        QTest::newRow("load ended") << true;
    }
    void otherWindowsAreMadeOnceTheFirstRequestHasGone()
    {
        QFETCH(bool, loadEnds);
        TestApp t;
        MainWindow& mainWindow = t.start();
        mainWindow.show();
        QVERIFY(!t.app->hasArticleEditor() && !t.app->hasRegistrationWindow() &&
                !t.app->hasAboutWindow());
        if (loadEnds)
            emit t.browser->loadEnded();
        else
            t.browser->requestPage(QStringLiteral("http://maker.test/nextver.txt"));
        QVERIFY(t.app->hasArticleEditor() && t.app->hasRegistrationWindow() &&
                t.app->hasAboutWindow());
        QVERIFY(!t.articleEditor().isVisible());
        QVERIFY(!t.registrationWindow().isVisible());
        QVERIFY(!t.aboutWindow().isVisible());
        // Later layouts make them at once.
        t.registrationWindow().close();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        mainWindow.resize(mainWindow.size() + QSize(10, 10));
        QVERIFY(t.app->hasRegistrationWindow());
    }

    // The article editor takes the article and a full list once the
    // marker's request has gone out and the list's entries are ready;
    // anything that needs them before then makes it at once, and the held
    // work that follows leaves it as it is.
    void editorWaitsForTheMarkerRequestUnlessUsed_data()
    {
        QTest::addColumn<QString>("use");
        QTest::newRow("marker requested") << "request";
        QTest::newRow("load ended") << "load ended";
        QTest::newRow("next site") << "next";
        QTest::newRow("editor shown") << "show";
        QTest::newRow("request, then next site at once") << "request, next";
        QTest::newRow("request, then editor shown at once") << "request, show";
    }
    void editorWaitsForTheMarkerRequestUnlessUsed()
    {
        QFETCH(QString, use);
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://c.test/\r\nhttp://a.test/\r\n"
                                                   "http://B.test/\r\n"));
        writeArticle(t);
        MainWindow& mainWindow = t.start();
        mainWindow.show();
        bool heldWorkDone = false;
        t.app->afterStartupWork([&heldWorkDone] { heldWorkDone = true; });
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("3"));
        QVERIFY(!t.app->hasArticleEditor());
        const auto request = [&] {
            t.browser->requestPage(QStringLiteral("http://maker.test/nextver.txt"));
        };
        if (use.startsWith("request"))
            request();
        else if (use == "load ended")
            emit t.browser->loadEnded();
        if (use.endsWith("next")) {
            mainWindow.nextSite();
            QCOMPARE(t.browser->navigations.last(), QStringLiteral("http://a.test/"));
            QCOMPARE(mainWindow.currentLabel->text(), QStringLiteral("1"));
        } else if (use.endsWith("show")) {
            mainWindow.showArticleEditor();
            QVERIFY(t.articleEditor().isVisible());
        }
        if (!use.startsWith("request") && use != "load ended")
            request();
        // The held work is done: every window is there, and only the one
        // the author opened is shown.
        QTRY_VERIFY(heldWorkDone);
        QVERIFY(t.app->hasArticleEditor() && t.app->hasRegistrationWindow() &&
                t.app->hasAboutWindow());
        QCOMPARE(t.articleEditor().isVisible(), use.endsWith("show"));
        QVERIFY(!t.registrationWindow().isVisible());
        QVERIFY(!t.aboutWindow().isVisible());
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"http://a.test/", "http://B.test/", "http://c.test/"}));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("My title"));
        QCOMPARE(t.articleEditor().bodyEdit->text(),
                 QStringLiteral("Body line 1\r\nBody line 2\r\n"));
    }
};

// The tests show real widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(TestStartup)
#include "test_startup.moc"
