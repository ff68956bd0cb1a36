#include "support/PostedEvents.h"
#include "support/TestApp.h"

#include "models/FeedReader.h"

#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

QByteArray fixture(const QString& name)
{
    QFile f(QStringLiteral(QUILLCAST_FIXTURES_DIR "/feeds/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

const QString kFeed = QStringLiteral("http://maker.test/directory/rss.php?c=473");

} // namespace

class TestFeedReader : public QObject
{
    Q_OBJECT

private slots:
    void picksTextsWithAnAddress_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("two link children in one item, repeats kept")
            << "two-links-in-one-item.xml"
            << QStringList{"http://zeta.test/", "See http://zeta.test/articles/ too",
                           "http://alpha.test/", "http://alpha.test/"};
        QTest::newRow("schemes: secure only skipped, capitals and words kept")
            << "schemes.xml"
            << QStringList{"HTTP://CAPITALS.TEST/", "Visit http://words.test/ today",
                           "Http://cdata.test/"};
        QTest::newRow("line break inside a text")
            << "line-break.xml" << QStringList{"first http://a.test/\nsecond line"};
        QTest::newRow("no items") << "no-items.xml" << QStringList{};
        QTest::newRow("entities are never expanded")
            << "entity-expansion.xml" << QStringList{"http://real.test/ & more"};
        QTest::newRow("whole text of nested children, items of channels only")
            << "nested-channels.xml" << QStringList{"http://deep.test/", "http://inner.test/"};
        QTest::newRow("a channel inside an item: document order")
            << "nested-channel-order.xml"
            << QStringList{"http://a.test/http://inner.test/", "http://inner.test/",
                           "http://outer.test/"};
    }
    void picksTextsWithAnAddress()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, entries);
        const std::optional<QStringList> got = FeedReader::siteEntries(fixture(file));
        QVERIFY(got.has_value());
        QCOMPARE(*got, entries);
    }

    // A feed nested deeper than real feeds are is refused as a whole; the
    // deep text of an entry nested within the limit is read whole.
    void nestingDepthIsLimited_data()
    {
        QTest::addColumn<int>("levels"); // elements inside the entry
        QTest::addColumn<bool>("read");
        // rss, channel, item and the entry take depths 0 to 3; its text sits
        // one level below its innermost element.
        QTest::newRow("deepest allowed") << FeedReader::kMaxDepth - 4 << true;
        QTest::newRow("one level too deep") << FeedReader::kMaxDepth - 3 << false;
        QTest::newRow("hundreds of thousands of levels") << 300000 << false;
    }
    void nestingDepthIsLimited()
    {
        QFETCH(int, levels);
        QFETCH(bool, read);
        const QByteArray xml =
            "<rss><channel><item><link>http://a.test/" + QByteArray("<b>").repeated(levels) +
            "deep" + QByteArray("</b>").repeated(levels) + "</link></item></channel></rss>";
        const std::optional<QStringList> entries = FeedReader::siteEntries(xml);
        QCOMPARE(entries.has_value(), read);
        if (read)
            QCOMPARE(*entries, QStringList{"http://a.test/deep"});
    }

    void documentsThatAreNotXmlFail_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("html") << fixture("not-xml.xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << fixture("schemes.xml").left(120);
        // Read in place, a NUL would pass for the end of the document.
        QTest::newRow("NUL in the last end tag") << QByteArray(
            "<rss><channel><item><link>http://a.test/</link></item></channel></rss\0>", 71);
    }
    void documentsThatAreNotXmlFail()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!FeedReader::siteEntries(bytes).has_value());
    }

    void loadedFeedFillsTheListSortedAndGoesHome()
    {
        TestApp t;
        t.feeds.documents[kFeed] = fixture("two-links-in-one-item.xml");
        MainWindow& mainWindow = t.start(); // empty folder: start-up reads the feed
        QTRY_COMPARE(t.feeds.fetched, QStringList{kFeed});
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"http://alpha.test/", "http://alpha.test/", "http://zeta.test/",
                              "See http://zeta.test/articles/ too"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("4"));
        QCOMPARE(t.browser->requests, QStringList{"home"});
        QVERIFY(t.toolkit.shown.isEmpty());
        // Read again: the sites the list holds already are not added twice;
        // a new one is.
        t.feeds.documents[kFeed] =
            fixture("two-links-in-one-item.xml")
                .replace("http://zeta.test/</", "http://new.test/</link><link>http://zeta.test/</");
        t.app->readSiteFeed(kFeed);
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{"http://alpha.test/", "http://alpha.test/", "http://new.test/",
                              "http://zeta.test/", "See http://zeta.test/articles/ too"}));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("5"));
    }

    // The message keeps its four lines and gives the reason on a line of
    // its own after them.
    void failedLoadTellsTheAuthorAndLeavesTheList_data()
    {
        using Failure = FeedFetch::Failure;
        QTest::addColumn<QByteArray>("document"); // served when not null
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unreachable") << QByteArray() << int(Failure::Network) << 0
                                     << "Reason: the connection to the server failed.";
        QTest::newRow("not xml") << fixture("not-xml.xml") << 0 << 0
                                 << "Reason: the file that came is not a feed.";
        QTest::newRow("no sites") << fixture("no-items.xml") << 0 << 0
                                  << "Reason: the feed lists no site.";
        QTest::newRow("server error") << QByteArray() << int(Failure::HttpStatus) << 503
                                      << "Reason: the server answered with HTTP status 503.";
        QTest::newRow("not found") << QByteArray() << int(Failure::HttpStatus) << 404
                                   << "Reason: the server answered with HTTP status 404.";
        QTest::newRow("refused") << QByteArray() << int(Failure::Refused) << 0
                                 << "Reason: the server refused the connection.";
        QTest::newRow("no such host") << QByteArray() << int(Failure::HostNotFound) << 0
                                      << "Reason: the server's name could not be found.";
        QTest::newRow("timed out") << QByteArray() << int(Failure::TimedOut) << 0
                                   << "Reason: the server took too long to answer.";
        QTest::newRow("too large") << QByteArray() << int(Failure::TooLarge) << 0
                                   << "Reason: the file is larger than a list of sites can be.";
    }
    void failedLoadTellsTheAuthorAndLeavesTheList()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, failure);
        QFETCH(int, status);
        QFETCH(QString, reason);
        TestApp t;
        if (!document.isNull())
            t.feeds.documents[kFeed] = document;
        else
            t.feeds.failures[kFeed] = FeedFetch::failed(FeedFetch::Failure(failure), status);
        MainWindow& mainWindow = t.start();
        t.articleEditor().siteList->addEntry("http://kept.test/");
        t.app->readSiteFeed(kFeed);
        QCOMPARE(t.toolkit.shown.size(), 1);
        const Toolkit::Message& m = t.toolkit.shown.first();
        QCOMPARE(m.prompt, QStringLiteral("Hmm. For some reason the XML file was not loaded.\r\n"
                                          "Please press the Configure Article button and refresh "
                                          "the list.\r\n"
                                          "If you still get this error, report this bug at\r\n"
                                          "http://maker.test/phpBB2/index.php\r\n") +
                               reason);
        QVERIFY(m.title.isEmpty());
        QCOMPARE(m.buttons, Toolkit::Buttons::Ok);
        QCOMPARE(t.articleEditor().siteList->entries(), QStringList{"http://kept.test/"});
        QCOMPARE(t.browser->requests, QStringList{"home"});
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("1"));
    }

    // The author who pressed Cancel knows why there is no list: nothing is
    // shown, and the list stays.
    void cancelledLoadShowsNothing()
    {
        TestApp t;
        t.feeds.failures[kFeed] = FeedFetch::failed(FeedFetch::Failure::Cancelled);
        t.start();
        t.articleEditor().siteList->addEntry("http://kept.test/");
        t.app->readSiteFeed(kFeed);
        QCOMPARE(t.feeds.fetched, QStringList{kFeed});
        QVERIFY(t.toolkit.shown.isEmpty());
        QCOMPARE(t.articleEditor().siteList->entries(), QStringList{"http://kept.test/"});
    }

    // Refresh List leaves the browser on its page, whatever became of the
    // feed; start-up's read, with no page shown yet, goes home.
    void refreshListLeavesTheBrowserWhereItIs_data()
    {
        QTest::addColumn<bool>("loads");
        QTest::newRow("loaded") << true;
        QTest::newRow("failed") << false;
    }
    void refreshListLeavesTheBrowserWhereItIs()
    {
        QFETCH(bool, loads);
        TestApp t;
        t.feeds.documents[kFeed] = fixture("two-links-in-one-item.xml");
        t.start();
        QTRY_COMPARE(t.browser->requests, QStringList{"home"});
        if (!loads)
            t.feeds.documents.clear();
        t.articleEditor().refreshList();
        QCOMPARE(t.feeds.fetched.size(), 2);
        QCOMPARE(t.toolkit.shown.size(), loads ? 0 : 1);
        QCOMPARE(t.browser->requests, QStringList{"home"});
        QCOMPARE(t.browser->navigations, QStringList{});
    }

    void fullListEndsTheReading_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<QString>("told");
        QTest::newRow("7 left out") << 3 << "7 sites were left out";
        QTest::newRow("1 left out") << 9 << "1 site was left out";
    }
    void fullListEndsTheReading()
    {
        QFETCH(int, room);
        QFETCH(QString, told);
        TestApp t;
        QByteArray xml = "<rss><channel>";
        for (int i = 0; i < 10; ++i)
            xml += "<item><link>http://more" + QByteArray::number(i) + ".test/</link></item>";
        xml += "</channel></rss>";
        t.feeds.documents[kFeed] = xml;
        t.start();
        // Start-up reads the feed first, on the next turn of the event loop.
        QTRY_COMPARE(t.feeds.fetched.size(), 1);
        t.articleEditor().siteList->clear();
        QStringList many;
        for (int i = 0; i < SiteListBox::kMaxEntries - room; ++i)
            many.append(QStringLiteral("http://s%1.test/").arg(i, 5, 10, QLatin1Char('0')));
        t.articleEditor().siteList->addEntries(many);
        t.app->readSiteFeed(kFeed);
        QCOMPARE(t.articleEditor().siteList->count(), SiteListBox::kMaxEntries);
        QCOMPARE(t.mainWindow().totalLabel->text(), QString::number(SiteListBox::kMaxEntries));
        QVERIFY(!t.articleEditor().siteList->addEntry("http://one-more.test/"));
        // The author is told, once, how many were left out.
        QTRY_COMPARE(t.toolkit.shown.size(), 1);
        QCOMPARE(t.toolkit.shown.first().prompt,
                 QStringLiteral("The site list holds at most 32767 sites: %1.").arg(told));
        // The count is told from a zero timer: a second one would be queued.
        QVERIFY(test::waitForPostedEvents());
        QCOMPARE(t.toolkit.shown.size(), 1);
    }
};

QTEST_MAIN(TestFeedReader)
#include "test_feedreader.moc"
