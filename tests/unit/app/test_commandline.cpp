#include "app/CommandLine.h"
#include "browser/StartPage.h"

#include <QCommandLineParser>
#include <QTest>

using namespace quillcast;

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void makerHostMustBeAPlainWebAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized"); // empty: refused
        QTest::newRow("http with port") << "http://127.0.0.1:8473"
                                        << "http://127.0.0.1:8473";
        QTest::newRow("https") << "https://www.example.com"
                               << "https://www.example.com";
        QTest::newRow("trailing slash dropped") << "http://example.com/"
                                                << "http://example.com";
        QTest::newRow("capitals in host") << "http://Example.COM"
                                          << "http://example.com";
        QTest::newRow("default port dropped") << "http://example.com:80"
                                              << "http://example.com";
        QTest::newRow("ftp") << "ftp://example.com"
                             << "";
        QTest::newRow("javascript") << "javascript:alert(1)"
                                    << "";
        QTest::newRow("no scheme") << "example.com"
                                   << "";
        QTest::newRow("a path") << "http://example.com/dir"
                                << "";
        QTest::newRow("a query") << "http://example.com?x=1"
                                 << "";
        QTest::newRow("user info") << "http://user:pw@example.com"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    // A refusal arrives as an empty optional. value_or() turns it into an empty string, which
    // equals the empty text in the second column, so accepted and refused rows share one
    // comparison.
    void makerHostMustBeAPlainWebAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        const std::optional<QString> got = normalizedMakerHost(text);
        QCOMPARE(got.value_or(QString()), normalized);
    }

    void optionsReachTheSettings()
    {
        QCommandLineParser parser;
        const CommandLine c = parseCommandLine(
            {"quillcast", "--maker-host", "http://127.0.0.1:9/", "--data-dir", "/tmp/q",
             "--home-page", "http://home.test/", "--search-page", "http://search.test/"},
            parser);
        QVERIFY(c.error.isEmpty());
        QVERIFY(!c.exitNow);
        QCOMPARE(c.settings.makerHost, QStringLiteral("http://127.0.0.1:9"));
        QCOMPARE(c.settings.dataDir, QStringLiteral("/tmp/q"));
        QCOMPARE(c.settings.feedUrl(),
                 QStringLiteral("http://127.0.0.1:9/directory/rss.php?c=473"));
        QCOMPARE(c.settings.homePage, QStringLiteral("http://home.test/"));
        QCOMPARE(c.settings.searchPage, QStringLiteral("http://search.test/"));
        // An address typed without its scheme, as the address box takes it;
        // the built-in page as it is.
        const CommandLine typed = parseCommandLine(
            {"quillcast", "--home-page", "home.test/start", "--search-page", startPageUrl()},
            parser);
        QVERIFY2(typed.error.isEmpty(), qPrintable(typed.error));
        QCOMPARE(typed.settings.homePage, QStringLiteral("http://home.test/start"));
        QCOMPARE(typed.settings.searchPage, startPageUrl());
    }

    void wrongArgumentsAreErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown option") << QStringList{"quillcast", "--frobnicate"};
        QTest::newRow("bad maker host") << QStringList{"quillcast", "--maker-host", "file:///etc"};
        QTest::newRow("missing value") << QStringList{"quillcast", "--data-dir"};
        QTest::newRow("stray argument") << QStringList{"quillcast", "extra"};
        QTest::newRow("empty data folder") << QStringList{"quillcast", "--data-dir", ""};
        QTest::newRow("empty data folder after =") << QStringList{"quillcast", "--data-dir="};
        // Home and Search load their page into the site shown.
        QTest::newRow("a script as the home page")
            << QStringList{"quillcast", "--home-page", "javascript:alert(document.cookie)"};
        QTest::newRow("a script with blanks before it")
            << QStringList{"quillcast", "--home-page", "  JavaScript:alert(1)"};
        QTest::newRow("a script as the search page")
            << QStringList{"quillcast", "--search-page", "javascript:void(0)"};
        QTest::newRow("a local file as the home page")
            << QStringList{"quillcast", "--home-page", "file:///etc/passwd"};
        QTest::newRow("data as the search page")
            << QStringList{"quillcast", "--search-page", "data:text/html,<script>1</script>"};
    }
    void wrongArgumentsAreErrors()
    {
        QFETCH(QStringList, args);
        QCommandLineParser parser;
        const CommandLine c = parseCommandLine(args, parser);
        QVERIFY(!c.error.isEmpty());
    }

    void defaultMakerHostComesFromTheBuild()
    {
        QCommandLineParser parser;
        const CommandLine c = parseCommandLine({"quillcast"}, parser);
        QVERIFY(c.error.isEmpty());
        // QStringLiteral needs the build's macro to be a string literal. The text is compared as
        // it stands, so the macro must already have the form that the settings hold, for instance
        // without a closing slash if that would be dropped.
        QCOMPARE(c.settings.makerHost, QStringLiteral(QUILLCAST_DEFAULT_MAKER_HOST));
        QVERIFY(!c.settings.dataDir.isEmpty());
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
