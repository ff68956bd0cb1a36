// Reading an answer within its caps: framings, caps to the byte, and
// answers that are no HTTP, each fed whole and a byte at a time.

#include "sitecheck/HttpResponseReader.h"

#include <QtTest>

using namespace quillcast;
using State = HttpResponseReader::State;
using Problem = HttpResponseReader::Problem;

Q_DECLARE_METATYPE(HttpResponseReader::State)
Q_DECLARE_METATYPE(HttpResponseReader::Problem)

namespace {

// Feeds `answer` in pieces of `piece` bytes (all of it when 0), then the
// close when `close` is set; returns how many bytes the reader used.
qsizetype read(HttpResponseReader& reader, const QByteArray& answer, int piece, bool close)
{
    qsizetype used = 0;
    const qsizetype step = piece > 0 ? piece : std::max<qsizetype>(1, answer.size());
    for (qsizetype at = 0; at < answer.size() && !reader.isFinished(); at += step)
        used += reader.feed(QByteArrayView(answer).sliced(at, std::min(step, answer.size() - at)));
    if (close)
        reader.closed();
    return used;
}

} // namespace

class TestHttpResponseReader : public QObject
{
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("close");
        QTest::addColumn<qint64>("bodyCap");
        QTest::addColumn<qint64>("headerCap");
        QTest::addColumn<State>("state");
        QTest::addColumn<Problem>("problem");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qsizetype>("used"); // -1: all of it

        const qint64 big = 1 << 20;
        const qint64 head = HttpResponseReader::kDefaultHeaderCap;
        QTest::newRow("content length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello") << false << big
            << head << State::Done << Problem::None << 200 << QByteArray("hello") << qsizetype(-1);
        QTest::newRow("bytes after the length are not read")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhello") << false << big
            << head << State::Done << Problem::None << 200 << QByteArray("he") << qsizetype(40);
        QTest::newRow("bare line feeds")
            << QByteArray("HTTP/1.0 200 OK\nContent-Length: 2\n\nhi") << false << big << head
            << State::Done << Problem::None << 200 << QByteArray("hi") << qsizetype(-1);
        QTest::newRow("chunked with extension")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "5;x=y\r\nhello\r\nA\r\n, world!!!\r\n0\r\n\r\n")
            << false << big << head << State::Done << Problem::None << 200
            << QByteArray("hello, world!!!") << qsizetype(79); // the trailers are not read
        QTest::newRow("until close")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\nall of it") << true << big << head << State::Done
            << Problem::None << 200 << QByteArray("all of it") << qsizetype(-1);
        QTest::newRow("interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404 Not Found\r\n"
                          "Content-Length: 3\r\n\r\nnope")
            << false << big << head << State::Done << Problem::None << 404 << QByteArray()
            << qsizetype(70);
        QTest::newRow("redirect: done with its headers")
            << QByteArray("HTTP/1.1 301 Moved\r\nLocation: /x\r\n\r\nnever read") << false << big
            << head << State::Done << Problem::None << 301 << QByteArray() << qsizetype(36);
        QTest::newRow("body cap to the byte")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n0123456789") << false
            << qint64(4) << head << State::Done << Problem::None << 200 << QByteArray("0123")
            << qsizetype(43);
        QTest::newRow("body cap inside a chunk")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "3\r\nabc\r\n5\r\ndefgh\r\n0\r\n\r\n")
            << false << qint64(5) << head << State::Done << Problem::None << 200
            << QByteArray("abcde") << qsizetype(60);
        QTest::newRow("header cap reached")
            << QByteArray("HTTP/1.1 200 OK\r\nX-Long: " + QByteArray(200, 'a')) << false << big
            << qint64(100) << State::Failed << Problem::HeadersTooLong << 0 << QByteArray()
            << qsizetype(100);
        QTest::newRow("header cap counts interim answers")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\n").repeated(10) << false << big
            << qint64(100) << State::Failed << Problem::HeadersTooLong << 0 << QByteArray()
            << qsizetype(100);
        QTest::newRow("blank lines count toward the header cap")
            << QByteArray(300, '\n') << false << big << qint64(100) << State::Failed
            << Problem::HeadersTooLong << 0 << QByteArray() << qsizetype(100);
        QTest::newRow("headers that fit the cap exactly")
            << QByteArray("HTTP/1.1 204 No Content\r\n\r\n") << false << big << qint64(27)
            << State::Done << Problem::None << 204 << QByteArray() << qsizetype(-1);
        QTest::newRow("not http") << QByteArray("SSH-2.0-OpenSSH_9.2\r\n\r\n") << false << big
                                  << head << State::Failed << Problem::Malformed << 0
                                  << QByteArray() << qsizetype(-1);
        QTest::newRow("bad content length")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nx") << false << big << head
            << State::Failed << Problem::Malformed << 200 << QByteArray() << qsizetype(39);
        QTest::newRow("two content lengths")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nxy")
            << false << big << head << State::Failed << Problem::Malformed << 200 << QByteArray()
            << qsizetype(57);
        QTest::newRow("bad chunk size")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n") << false
            << big << head << State::Failed << Problem::Malformed << 200 << QByteArray()
            << qsizetype(-1);
        QTest::newRow("closed inside the body")
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc") << true << big << head
            << State::Failed << Problem::ClosedEarly << 200 << QByteArray("abc") << qsizetype(-1);
        QTest::newRow("closed before any answer")
            << QByteArray() << true << big << head << State::Failed << Problem::ClosedEarly << 0
            << QByteArray() << qsizetype(-1);
    }
    void reads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, close);
        QFETCH(qint64, bodyCap);
        QFETCH(qint64, headerCap);
        QFETCH(State, state);
        QFETCH(Problem, problem);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(qsizetype, used);
        const qsizetype expectedUse = used < 0 ? answer.size() : used;
        for (int piece : {0, 1, 7}) {
            HttpResponseReader reader(bodyCap, headerCap);
            const qsizetype taken = read(reader, answer, piece, close);
            const QByteArray label = "in pieces of " + QByteArray::number(piece);
            QVERIFY2(reader.state() == state, label);
            QVERIFY2(reader.problem() == problem, label);
            QVERIFY2(reader.status() == status, label);
            QVERIFY2(reader.body() == body, label + ": " + reader.body());
            QVERIFY2(taken == expectedUse, label + ": used " + QByteArray::number(taken));
        }
    }

    void headersAreFoundInAnyCase()
    {
        HttpResponseReader reader(100);
        reader.feed("HTTP/1.1 302 Found\r\nlOcAtIoN:  http://a.example/  \r\n"
                    "Location: http://b.example/\r\n\r\n");
        QCOMPARE(reader.state(), State::Done);
        QCOMPARE(reader.header("Location"), QByteArray("http://a.example/"));
        QCOMPARE(reader.header("Content-Length"), QByteArray());
    }

    // However much an endless header sends, the reader holds no more than
    // its cap.
    void endlessHeaderCostsOnlyTheCap()
    {
        HttpResponseReader reader(1 << 20, 4096);
        reader.feed("HTTP/1.1 200 OK\r\nX-Long: ");
        const QByteArray filler(1000, 'a');
        qsizetype used = 0;
        for (int i = 0; i < 1000 && !reader.isFinished(); ++i)
            used += reader.feed(filler);
        QCOMPARE(reader.problem(), Problem::HeadersTooLong);
        QVERIFY(used < 4096);
        QCOMPARE(reader.feed(filler), 0);
    }
};

QTEST_GUILESS_MAIN(TestHttpResponseReader)
#include "test_httpresponsereader.moc"
