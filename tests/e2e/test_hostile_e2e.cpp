// Hostile feeds and pages against the real browser: what they may not do to
// the site list, the registration details or the program's window.

#include "E2eApp.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kNotLoaded = QStringLiteral("Hmm. For some reason the XML file was not loaded.");

// Counts the turns of the event loop while a feed is read, and whether the
// reader's progress dialog was up: the window answers meanwhile.
struct Heartbeat
{
    QTimer timer;
    int beats = 0;
    bool progressShown = false;

    Heartbeat()
    {
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            ++beats;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QLatin1String("feedProgress") && w->isVisible())
                    progressShown = true;
            }
        });
        timer.start();
    }
};

} // namespace

class TestHostileE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<E2eApp> t;

    QString feedUrl() const { return t->sim.makerHost() + "/directory/rss.php?c=473"; }

private slots:
    void init()
    {
        t = std::make_unique<E2eApp>();
        QVERIFY(t->startSimulator({"--sites", "3"}));
    }
    void cleanup() { t.reset(); }

    // Start-up gives up on a feed it cannot read within its limits, says so
    // and goes home; the browser never loads the feed.
    void startUpGivesUpOnAFeedBeyondItsLimits_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<QString>("reason"); // the message's last line
        QTest::newRow("100 MiB") << "huge" << 30000
                                 << "Reason: the file is larger than a list of sites can be.";
        QTest::newRow("never answers")
            << "silent" << 60000 << "Reason: the server took too long to answer.";
        QTest::newRow("maker gone")
            << "gone" << 30000 << "Reason: the server refused the connection.";
        QTest::newRow("server error")
            << "error" << 30000 << "Reason: the server answered with HTTP status 500.";
        QTest::newRow("not a feed")
            << "broken" << 30000 << "Reason: the file that came is not a feed.";
    }
    void startUpGivesUpOnAFeedBeyondItsLimits()
    {
        QFETCH(QString, mode);
        QFETCH(int, timeoutMs);
        QFETCH(QString, reason);
        if (mode == "gone")
            t->sim.stop();
        else
            QVERIFY(t->sim.set("feed", mode));
        t->start();
        QTRY_COMPARE_WITH_TIMEOUT(t->boxes.texts.size(), 1, timeoutMs);
        QVERIFY(t->boxes.texts.first().startsWith(kNotLoaded));
        QCOMPARE(t->boxes.texts.first().split(QStringLiteral("\r\n")).last(), reason);
        QCOMPARE(t->articleEditor().siteList->count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(t->currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        QVERIFY(!t->completed.contains(feedUrl()));
        // No progress dialog or other window is left behind.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible())
                QVERIFY2(w == &t->mainWindow(), qPrintable(w->objectName()));
        }
        if (mode != "gone")
            QCOMPARE(t->sim.requestsTo("/directory/rss.php").size(), 1);
    }

    // At start-up and at Refresh List alike: a feed that comes a byte a
    // second ends with the failure message within the reader's 30 s while
    // the window answers; a redirect loop ends with the failure message; a
    // feed that declares entities gives its items with the references left
    // as written, nothing expanded and nothing of the local disk.
    void hostileFeedsAtStartUpAndAtRefresh_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("atRefresh");
        for (const bool refresh : {false, true}) {
            const char* when = refresh ? "refresh" : "start-up";
            QTest::addRow("a byte a second, %s", when) << "drip" << refresh;
            QTest::addRow("redirect loop, %s", when) << "redirect" << refresh;
            QTest::addRow("entities, %s", when) << "entities" << refresh;
        }
    }
    void hostileFeedsAtStartUpAndAtRefresh()
    {
        QFETCH(QString, mode);
        QFETCH(bool, atRefresh);
        if (atRefresh) {
            QVERIFY(t->writeFreshData({1}));
            t->start();
            QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        }
        QVERIFY(t->sim.set("feed", mode));
        QElapsedTimer clock;
        clock.start();
        Heartbeat heartbeat;
        if (atRefresh)
            t->articleEditor().refreshList();
        else
            t->start();
        const bool fails = mode != "entities";
        if (fails) {
            QTRY_COMPARE_WITH_TIMEOUT(t->boxes.texts.size(), 1,
                                      NetworkFeedSource::kTimeoutMs + 10000);
            QVERIFY(t->boxes.texts.first().startsWith(kNotLoaded));
            // A refresh that fails leaves the list as it was.
            QCOMPARE(t->articleEditor().siteList->entries(),
                     atRefresh ? QStringList{t->sim.siteUrl(1)} : QStringList());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(t->articleEditor().siteList->count(), 3, 20000);
            QStringList entries = t->articleEditor().siteList->entries();
            QVERIFY(entries.contains(t->sim.siteUrl(1)));
            QFile passwd("/etc/passwd");
            QVERIFY(passwd.open(QIODevice::ReadOnly));
            const QString firstLine = QString::fromUtf8(passwd.readLine()).trimmed();
            QVERIFY(!firstLine.isEmpty());
            for (const QString& entry : entries) {
                QVERIFY2(entry.size() < 100, qPrintable(entry.left(200)));
                QVERIFY2(!entry.contains(firstLine), qPrintable(entry));
                QVERIFY2(!entry.contains("lollol"), qPrintable(entry));
            }
            QVERIFY(t->settle());
            QVERIFY(t->boxes.texts.isEmpty());
        }
        QTRY_COMPARE_WITH_TIMEOUT(t->currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        if (mode == "drip") {
            // It gave up after its 30 s, not before, and answered all along.
            QVERIFY(clock.elapsed() >= NetworkFeedSource::kTimeoutMs - 1000);
            QVERIFY(heartbeat.progressShown);
            QVERIFY2(heartbeat.beats > 100, qPrintable(QString::number(heartbeat.beats)));
            QCOMPARE(t->sim.requestsTo("/directory/rss.php").size(), 1);
        }
        if (mode == "redirect")
            QVERIFY(t->sim.requestsTo("/directory/rss.php").size() > 1);
        QVERIFY(!t->completed.contains(feedUrl()));
    }

    // A feed of 40000 items fills the list up to its 32767 entries and says
    // once, each time, how many were left out: at start-up and at Refresh
    // List.
    void feedOfFortyThousandItemsFillsTheListToItsLimit()
    {
        t->sim.stop();
        QVERIFY(t->startSimulator({"--sites", "3", "--feed-items", "40000"}));
        const QString leftOut =
            QStringLiteral("The site list holds at most 32767 sites: 7233 sites were left out.");
        t->start();
        QTRY_COMPARE_WITH_TIMEOUT(t->articleEditor().siteList->count(), 32767, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(t->boxes.texts, QStringList{leftOut}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t->mainWindow().totalLabel->text(), QStringLiteral("32767"),
                                  20000);
        t->articleEditor().refreshList();
        QTRY_COMPARE_WITH_TIMEOUT(t->boxes.texts, (QStringList{leftOut, leftOut}), 60000);
        QCOMPARE(t->articleEditor().siteList->count(), 32767);
        QVERIFY(t->settleLoads());
        QCOMPARE(t->boxes.texts.size(), 2);
        QCOMPARE(t->sim.requestsTo("/directory/rss.php").size(), 2);
    }

    // Entries that are no web addresses reach the list (they contain
    // "http:"), but stepping onto them opens nothing.
    void feedEntriesOfOtherSchemesAreNeverOpened()
    {
        QVERIFY(t->sim.set("feed", "hostile"));
        t->start();
        QTRY_COMPARE_WITH_TIMEOUT(t->articleEditor().siteList->count(), 4, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t->currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        const QString site = t->sim.siteUrl(1);
        for (int i = 0; i < 4; ++i) {
            t->mainWindow().nextSite();
            QVERIFY(t->settle());
        }
        QCOMPARE(t->articleEditor().siteList->selectedIndex(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(t->completed.contains(site), 20000);
        QVERIFY(t->settleLoads());
        for (const QString& url : t->completed) {
            QVERIFY2(url.startsWith("http://") || url.startsWith("qrc:"), qPrintable(url));
        }
        QVERIFY(t->mainWindow().windowTitle() != QStringLiteral("ran"));
    }

    // An unlisted page that frames the feed address does not run the feed
    // reader: the list neither grows nor is saved with duplicates.
    void framedFeedChangesNothing()
    {
        QVERIFY(t->writeFreshData({1}));
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        t->sim.reset();
        const QString page = t->sim.siteUrl(2) + "feedframes.php";
        t->browser->navigate(page);
        QVERIFY(t->waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(int(t->completed.count(feedUrl())), 3, 20000);
        QVERIFY(t->settleLoads());
        QCOMPARE(t->articleEditor().siteList->count(), 1);
        QCOMPARE(t->currentUrl(), page);
        QCOMPARE(t->sim.requestsTo("/directory/rss.php").size(), 3); // the frames' own
        QVERIFY(t->boxes.texts.isEmpty());
    }

    // A page that sends the browser itself to the feed or the update marker
    // (by script, by a redirect or by a new window) runs neither the feed
    // reader nor the update step: the list stays as it is, no question is
    // asked and the browser stays where the page sent it.
    void pageSendingTheBrowserToTheFeedOrMarkerChangesNothing_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("by");
        for (const char* to : {"feed", "marker"}) {
            for (const char* by : {"href", "redirect", "open"})
                QTest::addRow("%s by %s", to, by) << to << by;
        }
    }
    void pageSendingTheBrowserToTheFeedOrMarkerChangesNothing()
    {
        QFETCH(QString, to);
        QFETCH(QString, by);
        // No list yet: the start-up reads the feed (and leaves the update
        // check for another day).
        t->start();
        QTRY_COMPARE_WITH_TIMEOUT(t->articleEditor().siteList->count(), 3, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t->currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        QVERIFY(t->sim.set("nextver", "999"));
        t->sim.reset();
        t->completed.clear();
        const QString target = to == "feed" ? feedUrl() : t->sim.makerHost() + "/nextver.txt";
        const QString page = t->sim.siteUrl(2) + "leave.php?to=" + to + "&by=" + by;
        for (int visit = 0; visit < 2; ++visit) {
            t->browser->navigate(page);
            QTRY_COMPARE_WITH_TIMEOUT(int(t->completed.count(target)), visit + 1, 20000);
            QVERIFY(t->settleLoads());
            QCOMPARE(t->currentUrl(), target);
        }
        QCOMPARE(t->articleEditor().siteList->count(), 3);
        QCOMPARE(t->mainWindow().totalLabel->text(), QStringLiteral("3"));
        QVERIFY2(t->boxes.texts.isEmpty(), qPrintable(t->boxes.texts.join('\n')));
        // Only the browser's own loads reached the address (a new window
        // loads it too before the browser takes it over); the feed reader's
        // requests would carry no browser's User-Agent.
        const QString path = to == "feed" ? "/directory/rss.php" : "/nextver.txt";
        const QList<QJsonObject> requests = t->sim.requestsTo(path);
        QVERIFY(requests.size() >= 2);
        if (by != "open")
            QCOMPARE(int(requests.size()), 2);
        for (const QJsonObject& request : requests)
            QCOMPARE(request.value("userAgent").toString(), t->browser->userAgent());
    }

    // The listed site is 127.0.0.2 on one port; the same address on another
    // port is another site and gets nothing.
    void loginPageOnAnotherPortOfAListedHostGetsNothing()
    {
        Simulator other;
        QVERIFY(other.start({"--sites", "3"}));
        QVERIFY(t->writeFreshData({1}));
        t->start();
        QVERIFY(t->waitForCompletion("qrc:/quillcast/start.html"));
        RegistrationWindow& details = t->registrationWindow();
        details.emailEdit->setText("author@example.test");
        details.passwordEdit->setText("secret password");
        details.penNameEdit->setText("A. Pen");

        for (const char* path : {"login.php", "penname.php"}) {
            const QString page = other.siteUrl(1) + path;
            t->browser->navigate(page);
            QVERIFY(t->waitForCompletion(page));
            QVERIFY(t->settle());
            QCOMPARE(t->formsSent(), 0);
            QCOMPARE(t->currentUrl(), page);
        }
        QVERIFY(other.requestsTo("/login.php", "POST").isEmpty());
        QVERIFY(other.requestsTo("/penname.php", "POST").isEmpty());
        // On the listed port the same page is filled and pressed.
        t->browser->navigate(t->sim.siteUrl(1) + "login.php");
        QTRY_VERIFY_WITH_TIMEOUT(!t->sim.requestsTo("/login.php", "POST").isEmpty(), 20000);
        QCOMPARE(t->sim.requestsTo("/login.php", "POST")
                     .first()
                     .value("form")
                     .toObject()
                     .value("f_password")
                     .toString(),
                 QStringLiteral("secret password"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestHostileE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_hostile_e2e.moc"
