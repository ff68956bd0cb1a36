/*
 * Starts the whole application against a local simulator and checks what start-up asks for first
 * and what it shows. With no site list on disk it has to read the feed, and with a fresh list it
 * asks for the update marker instead; both runs end on the start page. A further case withholds
 * the marker's answer to separate what waits for the request from what waits for the page. Each
 * test has its own E2eApp, and the simulator, the data on disk and any other maker host must be
 * set before start().
 */
#include "E2eApp.h"

#include <QFile>
#include <QTcpServer>

using namespace quillcast;
using namespace quillcast::test;

class TestStartupE2e : public QObject
{
    Q_OBJECT

private slots:
    void emptyFolderRequestsTheFeedAndFillsTheList()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "3"}));
        MainWindow& mainWindow = t.start();
        const QString feed = t.sim.makerHost() + "/directory/rss.php?c=473";
        // The feed is read after start() returns, so the test polls for the filled list; only then
        // is the request log sure to hold the feed's request.
        QTRY_VERIFY_WITH_TIMEOUT(t.articleEditor().siteList->count() == 3, 20000);
        const QJsonArray requests = t.sim.requests();
        QVERIFY(!requests.isEmpty());
        // The very first request has to be the feed, so nothing else may be sent ahead of it.
        const QJsonObject first = requests.first().toObject();
        QCOMPARE(first.value("path").toString(), QStringLiteral("/directory/rss.php"));
        QCOMPARE(first.value("query").toString(), QStringLiteral("c=473"));
        QCOMPARE(first.value("host").toString(), QStringLiteral("127.0.0.1"));
        // The feed lists the sites in descending order; the list sorts them.
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2), t.sim.siteUrl(3)}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("3"));
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        // The feed reader fetched it; the browser never rendered it.
        QVERIFY(!t.completed.contains(feed));
        // By now the start page is showing, so a second fetch made during start-up would be
        // counted here.
        QCOMPARE(t.sim.requestsTo("/directory/rss.php").size(), 1);
        QVERIFY(t.boxes.texts.isEmpty());
        // No update check on a run that starts with the feed.
        QVERIFY(t.sim.requestsTo("/nextver.txt").isEmpty());
    }

    void freshListRequestsTheMarkerAndLoadsSorted()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "3"}));
        // Written out of order on purpose: 3, 1, 2 on disk must come out as 1, 2, 3 in the list.
        QVERIFY(t.writeFreshData({3, 1, 2}));
        MainWindow& mainWindow = t.start();
        // Compared without waiting, because a list read from disk needs no network answer.
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2), t.sim.siteUrl(3)}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("3"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requests().isEmpty(), 20000);
        const QJsonObject first = t.sim.requests().first().toObject();
        QCOMPARE(first.value("path").toString(), QStringLiteral("/nextver.txt"));
        // Marker 122 equals the version: no question, the browser goes home.
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        QVERIFY(t.boxes.texts.isEmpty());
        // Checked after the browser has reached the start page, when a feed request made on the
        // way would already be in the log.
        QVERIFY(t.sim.requestsTo("/directory/rss.php").isEmpty());
    }

    // Start-up leaves the other windows, and the list, until the marker's
    // request has gone out; they do not wait for its page. Here the maker's
    // server takes the request and never answers.
    void otherWindowsAreMadeOnceTheMarkerRequestHasGone()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "2"}));
        // Nothing takes connections from this server or writes to them, so a client connects and
        // then waits for an answer that does not come.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        t.makerHost = QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort());
        QVERIFY(t.writeFreshData({2, 1}));
        MainWindow& mainWindow = t.start();
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("2"));
        // The total above is already right although the article editor does not exist yet, so the
        // label cannot depend on that window.
        QVERIFY(!t.app->hasArticleEditor() && !t.app->hasRegistrationWindow() &&
                !t.app->hasAboutWindow());
        QTRY_VERIFY_WITH_TIMEOUT(t.app->hasArticleEditor() && t.app->hasRegistrationWindow() &&
                                     t.app->hasAboutWindow(),
                                 20000);
        // The event loop may already have queued the connection, and waitForNewConnection() would
        // then wait for another one, so the queue is looked at first.
        QVERIFY(silent.hasPendingConnections() || silent.waitForNewConnection(5000));
        // No page has completed, the marker's included, so the windows cannot have been waiting
        // for one.
        QVERIFY(t.completed.isEmpty());
        QVERIFY(!t.articleEditor().isVisible() && !t.registrationWindow().isVisible());
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2)}));
        QCOMPARE(t.articleEditor().titleEdit->text(), QStringLiteral("x"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestStartupE2e test;
    // qExec() returns the number of failed tests, so the process exits with 0 only when none
    // failed.
    return QTest::qExec(&test, argc, argv);
}
#include "test_startup_e2e.moc"
