#include "E2eApp.h"

#include "app/SiteJournal.h"
#include "automation/PageDispatcher.h"
#include "web/SiteAddress.h"

#include <QFile>
#include <QLocale>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Holds characters that would end a string literal, a script element or a tag if they went into a
// script or markup unescaped, and letters outside Latin-1.
const QString kTitle =
    QString::fromUtf8("Quotes \" ' and \\ backslash </script><b>x</b> Жизнь 日本");
const QString kSummary = QString::fromUtf8("First line\r\nSecond line with é and ‘quotes’");
// The backslash and n are two characters that must not turn into a line break, while the tab and
// U+2028 are real. Breaks are written CRLF because a browser posts a text area's breaks that way,
// whatever the field's DOM value holds; so this text is compared with the posted form.
const QString kBody =
    QString::fromUtf8("Body \\n not a break\r\n\r\n\tTabbed ${x} `tick` \u2028 end\r\n");
const QString kResource = QStringLiteral("About the author");
const QString kKeywords = QString::fromUtf8("one, two, «three»");

// Sets the editor's boxes and saves nothing: the tests rely on a fill taking the text as it stands
// there.
void setArticle(ArticleEditor& f)
{
    f.titleEdit->setText(kTitle);
    f.summaryEdit->setText(kSummary);
    f.bodyEdit->setText(kBody);
    f.resourceEdit->setText(kResource);
    f.keywordsEdit->setText(kKeywords);
}

} // namespace

class TestFillingE2e : public QObject
{
    Q_OBJECT

private slots:
    void nextSiteGoesToTheFirstSortedEntryAndPreviousBeeps()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        // Written in the order 2, 1, so that reaching site 1 first shows the list was sorted.
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        MainWindow& mainWindow = t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        // No site comes before the start page, so this only beeps.
        mainWindow.previousSite();
        QCOMPARE(t.toolkit.beepCount(), 1);
        mainWindow.nextSite();
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(1)));
        QCOMPARE(mainWindow.currentLabel->text(), QStringLiteral("1"));
        QCOMPARE(mainWindow.totalLabel->text(), QStringLiteral("2"));
        QCOMPARE(mainWindow.addressEdit->text(), t.sim.siteUrl(1));
        QVERIFY(!t.sim.requestsTo("/").isEmpty());
        // Site n answers at 127.0.0.(n+1), so site 1 is 127.0.0.2.
        QCOMPARE(t.sim.requestsTo("/").first().value("host").toString(),
                 QStringLiteral("127.0.0.2"));
        // The caption follows the page's title.
        QTRY_VERIFY_WITH_TIMEOUT(mainWindow.windowTitle().startsWith("Site 1"), 10000);
    }

    void articlePageIsFilledAndPostsTheArticleUnchanged()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        t.start();
        setArticle(t.articleEditor());
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        // The fill is visible to the page's own listeners, as typing would be.
        QTRY_VERIFY_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('input_events')[0].value").toInt() >= 5, 10000);
        QCOMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                 kTitle);
        t.evaluate("document.getElementsByName('submitbtn')[0].click()");
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requestsTo("/submitarticles.php", "POST").isEmpty(), 20000);
        const QJsonObject form =
            t.sim.requestsTo("/submitarticles.php", "POST").first().value("form").toObject();
        QCOMPARE(form.value("f_arttitle").toString(), kTitle);
        QCOMPARE(form.value("f_artsummary").toString(), kSummary);
        QCOMPARE(form.value("f_artbody").toString(), kBody);
        // The one field that is not posted as typed: a blank line and a credit link follow the
        // author's text.
        QCOMPARE(form.value("f_artres").toString(),
                 kResource + "\r\n\r\nSubmitted with <a href=\"" + t.sim.makerHost() +
                     "/software.html\">Quillcast</a>.");
        QCOMPARE(form.value("f_artkey").toString(), kKeywords);
    }

    void fillLeavesATallPageWhereItStood_data()
    {
        QTest::addColumn<int>("scrolledTo"); // before a second fill; -1: just loaded
        QTest::newRow("just loaded") << -1;
        QTest::newRow("scrolled down, filled again") << 1234;
    }
    void fillLeavesATallPageWhereItStood()
    {
        QFETCH(int, scrolledTo);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        MainWindow& f = t.start();
        setArticle(t.articleEditor());
        const QString page = t.sim.siteUrl(1) + "submitarticles.php?tall=1";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('input_events')[0].value").toInt() >= 5, 10000);
        // The keywords box lies far below the first screen.
        QVERIFY(
            t.evaluate("document.getElementsByName('f_artkey')[0].getBoundingClientRect().top + "
                       "scrollY > 3 * innerHeight")
                .toBool());
        int expected = 0;
        if (scrolledTo >= 0) {
            t.evaluate(QStringLiteral("window.scrollTo(0, %1)").arg(scrolledTo));
            QTRY_COMPARE(t.evaluate("scrollY").toInt(), scrolledTo);
            t.evaluate("document.getElementsByName('input_events')[0].value = '0'");
            f.dispatcher().handle(page);
            QTRY_VERIFY_WITH_TIMEOUT(
                t.evaluate("document.getElementsByName('input_events')[0].value").toInt() >= 5,
                10000);
            expected = scrolledTo;
        }
        // The fill's script, and any scroll it made, has run.
        QVERIFY(t.settle());
        QCOMPARE(t.evaluate("scrollY").toInt(), expected);
        QCOMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                 kTitle);
        QCOMPARE(t.evaluate("document.getElementsByName('f_artkey')[0].value").toString(),
                 kKeywords);
    }

    // A post answered with no content leaves the filled page as it was, and
    // it is not completed, so not filled, again: a page that sends its form
    // at every change of a field sends it for the one fill, not for ever.
    void aPostAnsweredWithNoPageIsNotFilledAgain()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--site-mode", "2=post-204"}));
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requestsTo("/submitarticles.php", "POST").isEmpty(), 20000);
        // The sends the fill set off have been answered, and the program
        // has seen their ends.
        QVERIFY(t.settleLoads());
        const qsizetype posts = t.sim.requestsTo("/submitarticles.php", "POST").size();
        QVERIFY(t.settleLoads());
        QCOMPARE(t.sim.requestsTo("/submitarticles.php", "POST").size(), posts);
        QCOMPARE(t.completed.count(page), 1);
        QCOMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                 QStringLiteral("An article"));
    }

    // A post answered (200) with the article form again, which sends
    // itself at every change: the fill leads to one post that nobody
    // pressed, and the form that comes back is not filled, with a word to
    // the author, until the author clicks or types in the page.
    void aPageThatSendsItselfIsFilledOnceUntilTheAuthorActs()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--site-mode", "2=post-again"}));
        QVERIFY(t.writeFreshData({1, 2}, "An article\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(2) + "submitarticles.php";
        const auto posts = [&t] { return t.sim.requestsTo("/submitarticles.php", "POST").size(); };
        const auto title = [&t] {
            return t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString();
        };
        t.browser->navigate(page);
        QTRY_COMPARE_WITH_TIMEOUT(t.completed.count(page), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.titles.size(), 1, 10000);
        QCOMPARE(t.boxes.titles.first(), QStringLiteral("Page not filled"));
        QVERIFY2(t.boxes.texts.first().contains(entrySite(page)),
                 qPrintable(t.boxes.texts.first()));
        // A fill would have run before this reading of the page.
        QCOMPARE(title(), QString());
        QCOMPARE(posts(), 1);

        // The author clicks in the page, and opens it again: it is filled,
        // sends itself once more, and the form that comes back is left.
        QVERIFY(t.pressElement("f_arttitle"));
        t.browser->navigate(page);
        QTRY_COMPARE_WITH_TIMEOUT(posts(), 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t.completed.count(page), 4, 20000);
        QCOMPARE(title(), QString());
        QCOMPARE(posts(), 2);
        // Told once in a run.
        QCOMPARE(t.boxes.titles.size(), 1);
    }

    // A body longer than a page takes is not put into the page at all: the
    // author is told its length and the limit, the page keeps its empty
    // fields, and the journal records no fill.
    void aBodyTooLongForAPageIsNotSent()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}, "An article\r\n"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        const QString body(PageDispatcher::kMaxPageText + 1, QLatin1Char('x'));
        editor.bodyEdit->setText(body);
        QTRY_VERIFY_WITH_TIMEOUT(!editor.bodyEdit->isLoading(), 60000);
        t.boxes.texts.clear();
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 10000);
        const QLocale locale;
        QVERIFY2(t.boxes.texts.first().contains(locale.toString(body.size())) &&
                     t.boxes.texts.first().contains(locale.toString(PageDispatcher::kMaxPageText)),
                 qPrintable(t.boxes.texts.first()));
        // A fill would have run before this reading of the page.
        QCOMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                 QString());
        QVERIFY(!t.app->siteJournal().records().value(entrySite(page)).filledAt.isValid());
    }

    void framedPageFillsTheTopLevelDocument()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        t.start();
        setArticle(t.articleEditor());
        const QString page = t.sim.siteUrl(1) + "framed.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        // Each frame completed with its own URL.
        QVERIFY(t.completed.contains(t.sim.siteUrl(1) + "index.php"));
        // This frame has the address of a page that is filled when it stands alone, so its
        // completion could wrongly direct the fill into the frame.
        QVERIFY(t.completed.contains(t.sim.siteUrl(1) + "submitarticles.php"));
        QTRY_COMPARE_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(), kTitle,
            10000);
        QCOMPARE(t.evaluate("document.getElementsByName('f_artkey')[0].value").toString(),
                 kKeywords);
        // The frame's own fields are not the ones filled.
        QCOMPARE(
            t.evaluate("frames[1].document.getElementsByName('f_arttitle')[0].value").toString(),
            QString());
    }

    void javascriptAddressesAreRefused()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        t.start();
        const QString page = t.sim.siteUrl(1);
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QVERIFY(!t.browser->navigate("javascript:document.title='owned'"));
        QVERIFY(!t.browser->navigate("  JavaScript:alert(1)"));
        QVERIFY(!t.browser->navigate("java\tscript:alert(1)"));
        // A script address that reached the page would have run by now.
        QVERIFY(t.settle());
        QVERIFY(t.evaluate("document.title").toString() != QStringLiteral("owned"));
    }
};

// qExec returns the number of failed tests, so the process exits with 0 only when all pass.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestFillingE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_filling_e2e.moc"
