// The checker against a tiny HTTP server in the test itself: how many sites
// it fetches at once, and answers that stall or stop in the middle.

#include "sitecheck/SiteChecker.h"
#include "support/PostedEvents.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace quillcast;

namespace {

// Answers each request after `delayMs` with what `answer` gives for its path
// (an empty answer: say nothing and keep the connection open), counting
// the requests it holds at once.
class LocalServer : public QObject
{
public:
    std::function<QByteArray(const QByteArray& path)> answer;
    int delayMs = 0;
    int held = 0;
    int mostHeld = 0;
    QList<QByteArray> requests;

    bool listen()
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
    }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray& buffer = buffers_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        buffer.remove(0, end + 4);
        requests.append(head);
        const QByteArray path = head.split(' ').value(1);
        mostHeld = std::max(mostHeld, ++held);
        QTimer::singleShot(delayMs, socket, [this, socket, path] {
            --held;
            const QByteArray reply = answer(path);
            if (!reply.isEmpty())
                socket->write(reply);
        });
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> buffers_;
};

QByteArray page(const QByteArray& body, const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" + body;
}

const QByteArray kDirectoryPage = "<a href=\"/signup.php\">Sign up</a>";

} // namespace

class TestSiteChecker : public QObject
{
    Q_OBJECT

private slots:
    void fetchesNoMoreSitesAtOnceThanAllowed()
    {
        LocalServer server;
        server.delayMs = 400;
        server.answer = [](const QByteArray&) { return page(kDirectoryPage); };
        QVERIFY(server.listen());
        QStringList entries;
        for (int i = 0; i < 9; ++i)
            entries.append(server.url(QStringLiteral("site%1/").arg(i)));

        SiteChecker checker;
        checker.setConcurrency(3);
        QSignalSpy finished(&checker, &SiteChecker::finished);
        QSignalSpy checked(&checker, &SiteChecker::siteChecked);
        checker.start(entries);
        QVERIFY(finished.wait(20000));
        QCOMPARE(checked.size(), 9);
        QCOMPARE(server.requests.size(), 9);
        QCOMPARE(server.mostHeld, 3);
        for (const auto& arguments : checked)
            QCOMPARE(arguments.at(0).value<SiteCheckResult>().state, SiteState::Alive);
    }

    void answersThatStopShort_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("detail");
        // Headers and part of the page, then nothing more: the time limit ends it.
        QTest::newRow("stalls after the links")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + kDirectoryPage)
            << int(SiteState::Dead) << "timed out";
        QTest::newRow("headers never end")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Le") << int(SiteState::Dead) << "timed out";
        QTest::newRow("answer within the limit")
            << page(kDirectoryPage) << int(SiteState::Alive) << "";
        QTest::newRow("redirect elsewhere")
            << QByteArray("HTTP/1.1 302 Found\r\nLocation: "
                          "http://new.example/\r\nContent-Length: 0\r\n\r\n")
            << int(SiteState::Moved) << "new.example";
    }
    void answersThatStopShort()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, state);
        QFETCH(QString, detail);
        LocalServer server;
        server.answer = [reply](const QByteArray&) { return reply; };
        QVERIFY(server.listen());

        SiteChecker checker;
        checker.setTimeout(std::chrono::milliseconds(700));
        QSignalSpy finished(&checker, &SiteChecker::finished);
        QSignalSpy checked(&checker, &SiteChecker::siteChecked);
        const QString entry = server.url(QString());
        checker.start({entry});
        QVERIFY(finished.wait(20000));
        QCOMPARE(checked.size(), 1);
        const SiteCheckResult expected{entry, SiteState(state), detail};
        QCOMPARE(checked.first().at(0).value<SiteCheckResult>(), expected);
    }

    // Credentials in an entry are never sent, neither at first nor after the
    // site asks for them.
    void sendsNoCredentials_data()
    {
        QTest::addColumn<QByteArray>("challenge");
        QTest::newRow("basic") << QByteArray("Basic realm=\"members\"");
        QTest::newRow("digest") << QByteArray(
            "Digest realm=\"members\", nonce=\"abc\", qop=\"auth\"");
    }
    void sendsNoCredentials()
    {
        QFETCH(QByteArray, challenge);
        LocalServer server;
        server.answer = [&](const QByteArray&) {
            return "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: " + challenge +
                   "\r\nContent-Length: 0\r\n\r\n";
        };
        QVERIFY(server.listen());
        const QString entry = server.url(QString()).replace(QLatin1String("http://"),
                                                            QLatin1String("http://author:secret@"));

        SiteChecker checker;
        QSignalSpy finished(&checker, &SiteChecker::finished);
        QSignalSpy checked(&checker, &SiteChecker::siteChecked);
        checker.start({entry});
        QVERIFY(finished.wait(20000));
        QCOMPARE(checked.size(), 1);
        const SiteCheckResult expected{entry, SiteState::Dead, QStringLiteral("HTTP 401")};
        QCOMPARE(checked.first().at(0).value<SiteCheckResult>(), expected);
        // A second request (a retry with credentials) would have to be
        // answered before the check could finish; anything queued since is
        // delivered here.
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(server.requests.size(), 1);
        for (const QByteArray& request : server.requests) {
            QVERIFY2(!request.toLower().contains("authorization"), request);
            QVERIFY2(!request.contains("author") && !request.contains("secret"), request);
        }
    }

    // A page is judged on its first bytes up to the cap, to the byte.
    void capCountsTheBytesOfThePage()
    {
        const QByteArray filler(2000, 'x');
        LocalServer server;
        server.answer = [&](const QByteArray& path) {
            return page(path == "/early/" ? kDirectoryPage + filler : filler + kDirectoryPage);
        };
        QVERIFY(server.listen());
        // The link counts once its tag is read up to its closing '>'.
        const qint64 tag = kDirectoryPage.indexOf('>') + 1;
        const struct
        {
            QString path;
            qint64 cap;
            SiteState state;
        } cases[] = {{"late/", filler.size() + tag, SiteState::Alive},
                     {"late/", filler.size() + tag - 1, SiteState::NotDirectory},
                     {"early/", tag, SiteState::Alive},
                     {"early/", tag - 1, SiteState::NotDirectory}};
        for (const auto& c : cases) {
            SiteChecker checker;
            checker.setByteCap(c.cap);
            QSignalSpy finished(&checker, &SiteChecker::finished);
            QSignalSpy checked(&checker, &SiteChecker::siteChecked);
            checker.start({server.url(c.path)});
            QVERIFY(finished.wait(20000));
            QCOMPARE(checked.size(), 1);
            QVERIFY2(checked.first().at(0).value<SiteCheckResult>().state == c.state,
                     qPrintable(c.path + QString::number(c.cap) + QLatin1Char(' ') +
                                describeCheck(checked.first().at(0).value<SiteCheckResult>())));
        }
    }
};

QTEST_GUILESS_MAIN(TestSiteChecker)
#include "test_sitechecker.moc"
