// The feed fetch against a server of the test's own on loopback that sends
// its document as fast as the connection takes it, with or without saying
// how long it is: what the fetch gives back, and how much it let come.

#include "widgets/NetworkFeedSource.h"

#include "support/Simulator.h"
#include "support/StreamingServer.h"

#include <QApplication>
#include <QTcpServer>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

} // namespace

class TestNetworkFeedSource : public QObject
{
    Q_OBJECT

private slots:
    // A document up to the cap comes back whole; one past it comes back as
    // nothing, said or not said how long it is.
    void documentsUpToTheCapComeBackWhole_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<bool>("returned");
        const qint64 cap = NetworkFeedSource::kMaxBytes;
        for (const bool declare : {false, true}) {
            const char* how = declare ? "length given" : "no length";
            QTest::addRow("1 MiB, %s", how) << kMiB << declare << true;
            QTest::addRow("the cap, %s", how) << cap << declare << true;
            QTest::addRow("a byte past the cap, %s", how) << cap + 1 << declare << false;
        }
    }
    void documentsUpToTheCapComeBackWhole()
    {
        QFETCH(qint64, size);
        QFETCH(bool, declareLength);
        QFETCH(bool, returned);
        StreamingServer server(size, declareLength);
        const FeedFetch fetched = NetworkFeedSource().fetch(server.url());
        QCOMPARE(fetched.loaded(), returned);
        if (returned) {
            QCOMPARE(fetched.body.size(), size);
            QCOMPARE(fetched.body.count('x'), size);
        } else {
            QCOMPARE(fetched.failure, FeedFetch::Failure::TooLarge);
        }
    }

    // A long document stops coming at the cap: the connection is closed
    // once the cap has come (or at once, when the server says the document
    // is longer), so no more than that and what the connection's buffers
    // hold is ever sent. Loopback sockets buffer a few MiB on each side.
    void aLongDocumentStopsAtTheCap_data()
    {
        QTest::addColumn<bool>("declareLength");
        QTest::addColumn<qint64>("mostSent");
        QTest::newRow("no length") << false << NetworkFeedSource::kMaxBytes + 16 * kMiB;
        QTest::newRow("length given") << true << 16 * kMiB;
    }
    void aLongDocumentStopsAtTheCap()
    {
        QFETCH(bool, declareLength);
        QFETCH(qint64, mostSent);
        StreamingServer server(400 * kMiB, declareLength);
        QCOMPARE(NetworkFeedSource().fetch(server.url()).failure, FeedFetch::Failure::TooLarge);
        QVERIFY2(server.sent() < mostSent, qPrintable(QString::number(server.sent())));
    }

    // A fetch that fails says why, as the failure message tells it.
    void failuresSayWhy_data()
    {
        QTest::addColumn<QString>("mode"); // the simulator's feed, or "closed"
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << "error" << int(FeedFetch::Failure::HttpStatus) << 500;
        QTest::newRow("nothing listens") << "closed" << int(FeedFetch::Failure::Refused) << 0;
    }
    void failuresSayWhy()
    {
        QFETCH(QString, mode);
        QFETCH(int, failure);
        QFETCH(int, status);
        QString url;
        Simulator sim;
        if (mode == "closed") {
            // A port that was free a moment ago, with nothing on it now.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            url = QStringLiteral("http://127.0.0.1:%1/directory/rss.php").arg(probe.serverPort());
        } else {
            QVERIFY2(sim.start(), qPrintable(sim.errorString()));
            QVERIFY(sim.set("feed", mode));
            url = sim.makerHost() + QStringLiteral("/directory/rss.php?c=473");
        }
        const FeedFetch fetched = NetworkFeedSource().fetch(url);
        QCOMPARE(int(fetched.failure), failure);
        QCOMPARE(fetched.httpStatus, status);
        QVERIFY(fetched.body.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestNetworkFeedSource test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_networkfeedsource.moc"
