// The site checker against sites that attack it: one that sends a header
// line without end at full speed from its own process, and pages of 2 GiB.
// Each may cost only its own site; the rest of the list is judged as usual
// and the checker reads no more than its caps.

#include "sitecheck/SiteChecker.h"
#include "support/Simulator.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using namespace quillcast;
using quillcast::test::Simulator;

namespace {

constexpr int kMaxWaitMs = 90000;

// Sites of the simulator, by what they do.
constexpr int kFloodSite = 1;
constexpr int kVastSite = 2;
constexpr int kFirstOrdinarySite = 3;
constexpr int kOrdinarySites = 12;

QMap<QString, SiteCheckResult> check(const QStringList& entries, SiteChecker& checker)
{
    QMap<QString, SiteCheckResult> results;
    QObject::connect(
        &checker, &SiteChecker::siteChecked,
        [&results](const SiteCheckResult& result) { results.insert(result.entry, result); });
    QSignalSpy finished(&checker, &SiteChecker::finished);
    checker.start(entries);
    if (!finished.wait(kMaxWaitMs))
        qWarning("the check did not finish");
    return results;
}

// The process's resident memory, and its peak since resetPeakMemory(), in KiB.
qint64 statusField(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// Serves one page of 2 GiB (Content-Length given) to one client, from a
// thread of its own and as fast as the client takes it, and counts the
// bytes the client accepted until it hung up.
class VastPageServer
{
public:
    ~VastPageServer()
    {
        stopping_ = true;
        if (listener_ >= 0)
            ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        if (listener_ >= 0)
            ::close(listener_);
    }

    bool listen()
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 || ::bind(listener_, (sockaddr*)&address, sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 || ::getsockname(listener_, (sockaddr*)&address, &length))
            return false;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
        return true;
    }

    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }
    // Makes the server wait after its first block until resume().
    void holdAfterFirstBlock() { held_ = true; }
    bool isHolding() const { return holding_; }
    void resume() { held_ = false; }
    qint64 sent() const { return sent_; }
    bool hungUp() const { return hungUp_; }

private:
    void serve()
    {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0)
            return;
        // A small send buffer keeps the count close to what the client read.
        const int buffer = 64 * 1024;
        ::setsockopt(client, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer);
        char request[4096];
        if (::recv(client, request, sizeof request, 0) <= 0) {
            ::close(client);
            return;
        }
        const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"
                                "Content-Length: 2147483648\r\n\r\n";
        ::send(client, head.data(), head.size(), MSG_NOSIGNAL);
        const QByteArray block(64 * 1024, 'x');
        while (!stopping_) {
            const ssize_t written = ::send(client, block.data(), block.size(), MSG_NOSIGNAL);
            if (written <= 0)
                break;
            sent_ += written;
            while (held_ && !stopping_) {
                holding_ = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            holding_ = false;
        }
        hungUp_ = !stopping_;
        ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<qint64> sent_{0};
    std::atomic<bool> hungUp_{false};
    std::atomic<bool> held_{false};
    std::atomic<bool> holding_{false};
};

} // namespace

class TestSiteCheckHostileE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(sim_.start({"--sites", QString::number(kFirstOrdinarySite + kOrdinarySites - 1),
                             "--site-mode", QStringLiteral("%1=header-flood").arg(kFloodSite),
                             "--site-mode", QStringLiteral("%1=vast").arg(kVastSite)}),
                 qPrintable(sim_.errorString()));
    }

    // The hostile sites among ordinary ones, with the checker's usual
    // settings: sixteen at once and 15 s a site.
    void hostileSiteCostsOnlyItself_data()
    {
        QTest::addColumn<QList<int>>("sites");
        QList<int> ordinary;
        for (int k = 0; k < kOrdinarySites - 2; ++k)
            ordinary.append(kFirstOrdinarySite + k);
        QTest::newRow("endless header first of 11") << QList<int>{kFloodSite} + ordinary;
        QTest::newRow("endless header in the middle")
            << ordinary.mid(0, 5) + QList<int>{kFloodSite} + ordinary.mid(5);
        QTest::newRow("2 GiB page first of 11") << QList<int>{kVastSite} + ordinary;
        QTest::newRow("both, then 12 others")
            << QList<int>{kFloodSite, kVastSite} + ordinary +
                   QList<int>{kFirstOrdinarySite + kOrdinarySites - 2,
                              kFirstOrdinarySite + kOrdinarySites - 1};
    }
    void hostileSiteCostsOnlyItself()
    {
        QFETCH(QList<int>, sites);
        QStringList entries;
        for (int site : sites)
            entries.append(sim_.siteUrl(site));
        SiteChecker checker;
        const auto results = check(entries, checker);
        QCOMPARE(results.size(), entries.size());
        for (int site : sites) {
            const SiteCheckResult result = results.value(sim_.siteUrl(site));
            const QString seen = QStringLiteral("site %1: %2").arg(site).arg(describeCheck(result));
            if (site == kFloodSite)
                QVERIFY2(result.state == SiteState::Dead &&
                             result.detail == QLatin1String("headers too long"),
                         qPrintable(seen));
            else if (site == kVastSite)
                QVERIFY2(result.state == SiteState::NotDirectory, qPrintable(seen));
            else
                QVERIFY2(result.state == SiteState::Alive, qPrintable(seen));
        }
    }

    // The page is read to the cap and the transfer then ends: the server
    // sees the connection closed after little more than the cap, and the
    // checker's memory stays small. That holds too when the program is busy
    // elsewhere for a while as the page comes in.
    void vastPageIsCutAtTheCap_data()
    {
        QTest::addColumn<int>("busyMs");
        QTest::newRow("idle") << 0;
        QTest::newRow("busy for 1.5 s") << 1500;
    }
    void vastPageIsCutAtTheCap()
    {
        QFETCH(int, busyMs);
        VastPageServer server;
        QVERIFY(server.listen());
        const qint64 residentBefore = statusField("VmRSS");
        QVERIFY(resetPeakMemory());
        SiteChecker checker;
        QMap<QString, SiteCheckResult> results;
        QObject::connect(
            &checker, &SiteChecker::siteChecked,
            [&results](const SiteCheckResult& result) { results.insert(result.entry, result); });
        QSignalSpy finished(&checker, &SiteChecker::finished);
        if (busyMs > 0)
            server.holdAfterFirstBlock();
        checker.start({server.url()});
        if (busyMs > 0) {
            // The page has begun to come; the rest follows while the event
            // loop is kept busy.
            QTRY_VERIFY_WITH_TIMEOUT(server.isHolding(), 10000);
            server.resume();
            std::this_thread::sleep_for(std::chrono::milliseconds(busyMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, kMaxWaitMs);
        QCOMPARE(results.value(server.url()).state, SiteState::NotDirectory);
        QTRY_VERIFY_WITH_TIMEOUT(server.hungUp(), 10000);
        const qint64 slack = 4 * 1024 * 1024; // the sockets' buffers on both sides
        QVERIFY2(server.sent() <= SiteChecker::kDefaultByteCap + slack,
                 qPrintable(QStringLiteral("%1 bytes sent").arg(server.sent())));
        const qint64 grownKiB = statusField("VmHWM") - residentBefore;
        qInfo("sent %lld bytes before the hang-up; peak resident grew %lld KiB", server.sent(),
              grownKiB);
        QVERIFY2(grownKiB < 32 * 1024, qPrintable(QStringLiteral("grew %1 KiB").arg(grownKiB)));
    }

private:
    Simulator sim_;
};

QTEST_GUILESS_MAIN(TestSiteCheckHostileE2e)
#include "test_sitecheck_hostile_e2e.moc"
