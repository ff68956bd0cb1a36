// Which addresses count as one site: the rule the credential guard, the
// journal, the recorder and the site checker share.
#include "web/SiteAddress.h"

#include <QTest>

using namespace quillcast;

class TestSiteAddress : public QObject
{
    Q_OBJECT

private slots:
    void siteKeys_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("key");
        QTest::newRow("host only") << "http://Site.test/login.php"
                                   << "site.test";
        QTest::newRow("www. dropped") << "https://WWW.site.test/"
                                      << "site.test";
        QTest::newRow("another port") << "http://127.0.0.60:28501/"
                                      << "127.0.0.60:28501";
        // A port is left out only when it belongs to the address's own scheme: 80 under http here,
        // 443 under https below.
        QTest::newRow("http's own port") << "http://site.test:80/"
                                         << "site.test";
        QTest::newRow("https's own port") << "https://site.test:443/x"
                                          << "site.test";
        // The number alone does not decide: 443 is not http's port, so it stays in the key and
        // keeps this address apart from the plain http one.
        QTest::newRow("https port under http") << "http://site.test:443/"
                                               << "site.test:443";
        // No host means an empty key, whatever the path says.
        QTest::newRow("no host") << "file:///etc/passwd"
                                 << "";
        QTest::newRow("http port under https") << "https://site.test:80/"
                                               << "site.test:80";
        // The prefix is removed once, as four characters, not in a loop.
        QTest::newRow("one www. dropped") << "http://www.www.site.test/"
                                          << "www.site.test";
        QTest::newRow("www without its dot") << "http://wwwsite.test/"
                                             << "wwwsite.test";
        // QUrl gives an IPv6 host without its brackets, so the key is a string to compare, not one
        // to parse back into an address.
        QTest::newRow("IPv6 with a port") << "http://[::1]:8080/"
                                          << "::1:8080";
        // siteKey takes the host in the form QUrl returns it; for this name that is still the
        // ASCII one.
        QTest::newRow("international name") << "http://xn--bcher-kva.test/"
                                            << "xn--bcher-kva.test";
    }
    void siteKeys()
    {
        QFETCH(QString, address);
        QFETCH(QString, key);
        QCOMPARE(siteKey(QUrl(address)), key);
    }

    void sameSite_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("http and https") << "http://site.test/"
                                        << "https://www.site.test/x" << true;
        QTest::newRow("other port") << "http://site.test/"
                                    << "http://site.test:8080/" << false;
        // Whole keys are compared, so a host that merely begins with the other's name does not
        // match.
        QTest::newRow("other host") << "http://site.test/"
                                    << "http://site.test.evil/" << false;
        // Equal addresses, yet not one site: two empty keys must not match, or all addresses
        // without a host would count as the same.
        QTest::newRow("no host") << "file:///a"
                                 << "file:///a" << false;
    }
    void sameSite()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(isSameSite(QUrl(a), QUrl(b)), same);
    }

    void hostsForDisplay_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("host");
        QTest::newRow("plain") << "http://www.Example.org/a"
                               << "www.example.org";
        QTest::newRow("own port") << "https://example.org:443/"
                                  << "example.org";
        QTest::newRow("other port") << "http://127.1.0.5:8080/"
                                    << "127.1.0.5:8080";
        QTest::newRow("https port under http") << "http://example.org:443/"
                                               << "example.org:443";
        // A host that mixes scripts in one label is shown as the ASCII it
        // really is, so look-alike letters cannot pass for a known name.
        QTest::newRow("Cyrillic a among Latin")
            << QString::fromUtf8("http://p\u0430ypal.com/") << "xn--pypal-4ve.com";
        QTest::newRow("the same, sent as ASCII") << "http://xn--pypal-4ve.com/"
                                                 << "xn--pypal-4ve.com";
        QTest::newRow("Cyrillic o twice") << "http://xn--ggle-55da.com/"
                                          << "xn--ggle-55da.com";
        QTest::newRow("Greek alpha among Latin")
            << QString::fromUtf8("http://\u03b1pple.com/") << "xn--pple-zld.com";
        // The port is added after the spelling is chosen, so it follows either form.
        QTest::newRow("mixed label with a port") << "http://xn--pypal-4ve.com:8080/"
                                                 << "xn--pypal-4ve.com:8080";
        // One script a label stays readable.
        QTest::newRow("Latin with an umlaut")
            << "http://xn--bcher-kva.de/" << QString::fromUtf8("b\u00fccher.de");
        // Labels are judged one by one: the first is all Cyrillic and com all Latin, so neither
        // mixes.
        QTest::newRow("Cyrillic only")
            << "http://xn--e1afmkfd.com/"
            << QString::fromUtf8("\u043f\u0440\u0438\u043c\u0435\u0440.com");
        // scriptGroup counts Katakana as Han, which leaves this label with one script.
        QTest::newRow("Japanese: Han with Katakana")
            << "http://xn--nckya0bk5909dcvb2w6i.jp/"
            << QString::fromUtf8("\u65e5\u672c\u8a9e\u30c6\u30ad\u30b9\u30c8.jp");
    }
    void hostsForDisplay()
    {
        QFETCH(QString, address);
        QFETCH(QString, host);
        QCOMPARE(hostForDisplay(QUrl(address)), host);
    }
};

QTEST_GUILESS_MAIN(TestSiteAddress)
#include "test_siteaddress.moc"
