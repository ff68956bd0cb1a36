// What the checker sends for an address: the request line and headers.

#include "sitecheck/PageFetch.h"

#include <QtTest>

using namespace quillcast;

class TestPageFetch : public QObject
{
    Q_OBJECT

private slots:
    void requestFor_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QByteArray>("userAgent");
        QTest::addColumn<QByteArray>("start"); // the request line and Host
        QTest::addColumn<QByteArray>("agentLine");

        QTest::newRow("front page") << QUrl("http://example.org") << QByteArray("UA/1")
                                    << QByteArray("GET / HTTP/1.1\r\nHost: example.org\r\n")
                                    << QByteArray("User-Agent: UA/1\r\n");
        QTest::newRow("path, query, no fragment")
            << QUrl("http://example.org/a b/login.php?x=1&y=%C3%A9#top") << QByteArray("UA/1")
            << QByteArray("GET /a%20b/login.php?x=1&y=%C3%A9 HTTP/1.1\r\nHost: example.org\r\n")
            << QByteArray("User-Agent: UA/1\r\n");
        QTest::newRow("credentials are left out")
            << QUrl("http://author:secret@example.org:8080/") << QByteArray("UA/1")
            << QByteArray("GET / HTTP/1.1\r\nHost: example.org:8080\r\n")
            << QByteArray("User-Agent: UA/1\r\n");
        QTest::newRow("international host in ASCII")
            << QUrl(QString::fromUtf8("http://b\u00fccher.de/")) << QByteArray("UA/1")
            << QByteArray("GET / HTTP/1.1\r\nHost: xn--bcher-kva.de\r\n")
            << QByteArray("User-Agent: UA/1\r\n");
        QTest::newRow("IPv6 literal") << QUrl("https://[::1]:8443/p") << QByteArray("UA/1")
                                      << QByteArray("GET /p HTTP/1.1\r\nHost: [::1]:8443\r\n")
                                      << QByteArray("User-Agent: UA/1\r\n");
        QTest::newRow("line breaks in the agent stay on its line")
            << QUrl("http://example.org/") << QByteArray("UA/1\r\nCookie: a=b\n")
            << QByteArray("GET / HTTP/1.1\r\nHost: example.org\r\n")
            << QByteArray("User-Agent: UA/1Cookie: a=b\r\n");
        QTest::newRow("no agent") << QUrl("http://example.org/") << QByteArray()
                                  << QByteArray("GET / HTTP/1.1\r\nHost: example.org\r\n")
                                  << QByteArray();
    }
    void requestFor()
    {
        QFETCH(QUrl, url);
        QFETCH(QByteArray, userAgent);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, agentLine);
        const QByteArray request = PageFetch::requestFor(url, userAgent);
        QVERIFY2(request.startsWith(start), request);
        QVERIFY2(request.endsWith("Connection: close\r\n\r\n"), request);
        QCOMPARE(request.count("\r\n\r\n"), 1);
        QCOMPARE(request.contains("User-Agent:"), !agentLine.isEmpty());
        if (!agentLine.isEmpty())
            QVERIFY2(request.contains("\r\n" + agentLine), request);
        // Nothing that would let a site's own cookies or credentials in.
        const QList<QByteArray> lines = request.split('\n');
        for (const QByteArray& line : lines) {
            QVERIFY2(!line.startsWith("Cookie") && !line.startsWith("Authorization"), line);
            QVERIFY2(!line.contains("secret") && !line.contains("author:"), line);
        }
        QVERIFY(request.contains("\r\nAccept-Encoding: identity\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestPageFetch)
#include "test_pagefetch.moc"
