// Judging a site from what its fetch brought back, and the address rules
// the checker shares with the browser.

#include "browser/Browser.h"
#include "sitecheck/Classification.h"
#include "web/SiteAddress.h"

#include <QtTest>

using namespace quillcast;

namespace {

const QUrl kPage(QStringLiteral("http://site.test/start/"));

} // namespace

class TestClassification : public QObject
{
    Q_OBJECT

private slots:
    void classifies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("error");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("detail");

        const int ok = QNetworkReply::NoError;
        const int alive = int(SiteState::Alive);
        const int notDirectory = int(SiteState::NotDirectory);
        const int moved = int(SiteState::Moved);
        const int dead = int(SiteState::Dead);
        const QByteArray front = "<ul><li><a href=\"/index.php\">Members</a></li>\n"
                                 "<li><a href=\"/submitarticles.php\">Submit</a></li></ul>";

        // Answers with a page.
        QTest::newRow("front page") << 200 << ok << QByteArray() << front << alive << "";
        QTest::newRow("a form's action alone")
            << 200 << ok << QByteArray()
            << QByteArray("<form method=\"post\" action=\"/login.php\"><input name=x></form>")
            << alive << "";
        QTest::newRow("letter case, relative, single quotes")
            << 200 << ok << QByteArray() << QByteArray("<A class=x HREF='SignUp.PHP'>Join</A>")
            << alive << "";
        QTest::newRow("unquoted with a query")
            << 200 << ok << QByteArray() << QByteArray("<a href=penname.php?id=3>Pen</a>") << alive
            << "";
        QTest::newRow("spaces around =, area")
            << 200 << ok << QByteArray() << QByteArray("<area shape=rect href = \"/login.php\">")
            << alive << "";
        QTest::newRow("absolute, www., https")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"https://WWW.site.test/submitarticles.php\">x</a>") << alive
            << "";
        QTest::newRow("another 2xx") << 203 << ok << QByteArray() << front << alive << "";
        QTest::newRow("cut short after the links")
            << 200 << int(QNetworkReply::RemoteHostClosedError) << QByteArray() << front << alive
            << "";
        QTest::newRow("names in the text only")
            << 200 << ok << QByteArray()
            << QByteArray("<p>Use signup.php, login.php or submitarticles.php.</p>"
                          "<p>href=\"/login.php\"</p>")
            << notDirectory << "";
        QTest::newRow("another site's pages")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"http://other.test/signup.php\">a</a>"
                          "<form action=\"//else.test/login.php\"></form>")
            << notDirectory << "";
        QTest::newRow("another port of the host")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"http://site.test:8080/login.php\">a</a>") << notDirectory
            << "";
        QTest::newRow("names inside other names")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"/mysignup.php\">a</a><a href=\"/login.php.bak\">b</a>"
                          "<a href=\"/penname.phpx\">c</a><a href=\"/login.php/\">d</a>")
            << notDirectory << "";
        QTest::newRow("name in a query or fragment")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"/go?to=signup.php\">a</a><a href=\"/#login.php\">b</a>")
            << notDirectory << "";
        QTest::newRow("other tags and attributes")
            << 200 << ok << QByteArray()
            << QByteArray("<link rel=x href=\"/login.php\"><img src=\"/signup.php\">"
                          "<a data-href=\"/login.php\" href=\"/about\">a</a>"
                          "<a action=\"/penname.php\">b</a><form href=\"/login.php\"></form>"
                          "<abbr href=\"/login.php\">c</abbr>")
            << notDirectory << "";
        QTest::newRow("script address")
            << 200 << ok << QByteArray()
            << QByteArray("<a href=\"javascript:location='/login.php'\">a</a>") << notDirectory
            << "";
        QTest::newRow("empty page")
            << 200 << ok << QByteArray() << QByteArray() << notDirectory << "";

        // Answers that are no page.
        QTest::newRow("404, even with links") << 404 << int(QNetworkReply::ContentNotFoundError)
                                              << QByteArray() << front << dead << "HTTP 404";
        QTest::newRow("503") << 503 << int(QNetworkReply::ServiceUnavailableError) << QByteArray()
                             << QByteArray() << dead << "HTTP 503";
        QTest::newRow("500") << 500 << int(QNetworkReply::InternalServerError) << QByteArray()
                             << QByteArray() << dead << "HTTP 500";
        QTest::newRow("304") << 304 << ok << QByteArray() << QByteArray() << dead << "HTTP 304";
        QTest::newRow("100") << 100 << ok << QByteArray() << QByteArray() << dead << "HTTP 100";

        // Redirects.
        QTest::newRow("to another host")
            << 301 << ok << QByteArray("http://other.test/x") << front << moved << "other.test";
        QTest::newRow("to another host and port")
            << 302 << ok << QByteArray("http://Other.test:8080/") << QByteArray() << moved
            << "other.test:8080";
        QTest::newRow("to https on its own port")
            << 308 << ok << QByteArray("https://moved.test:443/") << QByteArray() << moved
            << "moved.test";
        QTest::newRow("scheme-relative")
            << 307 << ok << QByteArray("//new.test/a?b") << QByteArray() << moved << "new.test";
        QTest::newRow("to a loopback address") << 301 << ok << QByteArray("http://127.1.0.5:34567/")
                                               << QByteArray() << moved << "127.1.0.5:34567";
        QTest::newRow("to a look-alike host in UTF-8")
            << 301 << ok << QByteArray("http://p\xd0\xb0ypal.com/") << QByteArray() << moved
            << "xn--pypal-4ve.com";
        QTest::newRow("to a look-alike host in ASCII")
            << 302 << ok << QByteArray("https://xn--pypal-4ve.com/login") << QByteArray() << moved
            << "xn--pypal-4ve.com";
        QTest::newRow("same site, still redirecting")
            << 302 << ok << QByteArray("/elsewhere") << QByteArray() << dead
            << "too many redirects";
        QTest::newRow("same site under https") << 301 << ok << QByteArray("https://www.site.test/")
                                               << QByteArray() << dead << "too many redirects";
        QTest::newRow("to a non-web address")
            << 302 << ok << QByteArray("ftp://site.test/") << QByteArray() << dead
            << "redirect to a non-web address";
        QTest::newRow("without a target")
            << 302 << ok << QByteArray() << QByteArray() << dead << "HTTP 302";

        // No answer.
        QTest::newRow("refused") << 0 << int(QNetworkReply::ConnectionRefusedError) << QByteArray()
                                 << QByteArray() << dead << "connection refused";
        QTest::newRow("no such host") << 0 << int(QNetworkReply::HostNotFoundError) << QByteArray()
                                      << QByteArray() << dead << "host not found";
        QTest::newRow("time limit") << 0 << int(QNetworkReply::TimeoutError) << QByteArray()
                                    << QByteArray() << dead << "timed out";
        QTest::newRow("time limit in the middle of a page")
            << 200 << int(QNetworkReply::TimeoutError) << QByteArray() << front << dead
            << "timed out";
        QTest::newRow("TLS") << 0 << int(QNetworkReply::SslHandshakeFailedError) << QByteArray()
                             << QByteArray() << dead << "TLS failure";
        QTest::newRow("closed") << 0 << int(QNetworkReply::RemoteHostClosedError) << QByteArray()
                                << QByteArray() << dead << "connection closed";
        QTest::newRow("proxy") << 0 << int(QNetworkReply::ProxyConnectionRefusedError)
                               << QByteArray() << QByteArray() << dead << "proxy failure";
        QTest::newRow("other failure") << 0 << int(QNetworkReply::UnknownNetworkError)
                                       << QByteArray() << QByteArray() << dead << "network error";
        QTest::newRow("not HTTP") << 0 << int(QNetworkReply::ProtocolFailure) << QByteArray()
                                  << QByteArray() << dead << "bad answer";
        QTest::newRow("nothing at all")
            << 0 << ok << QByteArray() << QByteArray() << dead << "no answer";
    }
    void classifies()
    {
        QFETCH(int, status);
        QFETCH(int, error);
        QFETCH(QByteArray, location);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, detail);
        FetchOutcome outcome;
        outcome.url = kPage;
        outcome.status = status;
        outcome.error = QNetworkReply::NetworkError(error);
        outcome.location = location;
        outcome.body = body;
        const QString entry = QStringLiteral("site.test/start/");
        const SiteCheckResult expected{entry, SiteState(state), detail};
        QCOMPARE(classifyFetch(entry, outcome), expected);
    }

    void redirectTargets_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("location");
        QTest::addColumn<QString>("target");
        QTest::newRow("relative") << 302 << QByteArray("next.php?a=1")
                                  << "http://site.test/start/next.php?a=1";
        QTest::newRow("rooted") << 301 << QByteArray(" /index.php ")
                                << "http://site.test/index.php";
        QTest::newRow("303") << 303 << QByteArray("/x") << "http://site.test/x";
        QTest::newRow("absolute") << 307 << QByteArray("https://b.test/") << "https://b.test/";
        QTest::newRow("no redirect status") << 200 << QByteArray("/x") << "";
        QTest::newRow("300 is no redirect") << 300 << QByteArray("/x") << "";
        QTest::newRow("no location") << 302 << QByteArray() << "";
    }
    void redirectTargets()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, location);
        QFETCH(QString, target);
        FetchOutcome outcome;
        outcome.url = kPage;
        outcome.status = status;
        outcome.location = location;
        QCOMPARE(redirectTarget(outcome).toString(), target);
    }

    // An entry the browser would refuse to open is never fetched either.
    void addressesMatchTheBrowsers_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << "http://site.test/"
                              << "http://site.test/";
        QTest::newRow("https, blanks") << "  https://site.test/a \t"
                                       << "https://site.test/a";
        QTest::newRow("no scheme") << "site.test/login.php"
                                   << "http://site.test/login.php";
        QTest::newRow("address and port") << "127.0.0.4:8080"
                                          << "http://127.0.0.4:8080";
        QTest::newRow("upper-case scheme") << "HTTP://Site.Test/"
                                           << "http://site.test/";
        QTest::newRow("ftp") << "ftp://site.test/"
                             << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("data") << "data:text/html,<a href=/login.php>"
                              << "";
        QTest::newRow("file") << "file:///etc/passwd"
                              << "";
        QTest::newRow("mailto") << "mailto:a@site.test"
                                << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        QTest::newRow("http without host") << "http:///path"
                                           << "";
    }
    void addressesMatchTheBrowsers()
    {
        QFETCH(QString, entry);
        QFETCH(QString, address);
        const QUrl url = checkAddress(entry);
        QCOMPARE(url.toString(), address);
        QCOMPARE(!url.isEmpty(), isSiteAddress(entry));
    }
};

QTEST_GUILESS_MAIN(TestClassification)
#include "test_classification.moc"
