/*
 * Drives the main window through its buttons, address box and page loads, against sites served by
 * a simulator. Each test builds its own E2eApp, starts the simulator, writes fresh data for the
 * sites and then starts the program, so no test depends on another's state. Loads finish
 * asynchronously, so the tests wait for a completed address or poll a value before they take the
 * next step. Message boxes, beeps and addresses opened outside the browser are read back from the
 * E2eApp's records.
 */
#include "E2eApp.h"

#include "about/AboutWindow.h"
#include "widgets/CaptionButton.h"
#include "widgets/Twips.h"

#include <QFile>
#include <QSignalSpy>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

} // namespace

class TestMainWindowE2e : public QObject
{
    Q_OBJECT

private slots:
    void toolbarDrivesTheBrowser()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        // Set before the program starts, and on a simulated site, so that the search button leads
        // to a page whose address the test knows.
        t.searchPage = t.sim.siteUrl(2) + "index.php";
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));

        // Enter in the address box goes to the typed address.
        const QString front = t.sim.siteUrl(1);
        f.addressEdit->setText(front);
        QTest::keyClick(f.addressEdit, Qt::Key_Return);
        QVERIFY(t.waitForCompletion(front));
        // Going from the home page to the front page leaves one page behind and none ahead, so
        // only Back may be enabled.
        QTRY_VERIFY(f.backButton->isEnabled());
        QVERIFY(!f.forwardButton->isEnabled());

        f.searchButton->click();
        QVERIFY(t.waitForCompletion(t.searchPage));
        f.backButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), front, 20000);
        QTRY_VERIFY(f.forwardButton->isEnabled());
        f.forwardButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), t.searchPage, 20000);

        // The search page has already been requested, so the reload is measured against this
        // count: with 1 request before, the wait ends at 2.
        const int before = t.sim.requestsTo("/index.php").size();
        f.reloadButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(int(t.sim.requestsTo("/index.php").size()), before + 1, 20000);
        f.stopButton->click(); // nothing loading: harmless

        f.homeButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);

        // An address the browser refuses keeps the program running.
        f.addressEdit->setText("javascript:alert(1)");
        // A refusal shows as one beep and an unchanged address. Neither check polls, so the
        // refusal must be complete when click() returns.
        f.goButton->click();
        QCOMPARE(t.toolkit.beepCount(), 1);
        QCOMPARE(t.currentUrl(), kHome);

        f.reportSite();
        QCOMPARE(t.shell.opened, QStringList{t.sim.makerHost() + "/phpBB2/viewtopic.php?p=58#58"});
    }

    void navigationWhileHomeLoadsIsNotLost()
    {
        // The author may step on while the start page is still on its way.
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        t.start();
        QVERIFY(t.waitForCompletion(kHome));
        // The next page is asked for at once, once the home page's load has
        // started, once it has made progress, and once it has completed.
        for (int stage = 0; stage < 4; ++stage) {
            // The stage number makes each address unique, as in from=2 and n=2, so a completion
            // from an earlier round cannot pass for this one.
            const QString away = t.sim.siteUrl(2) + "index.php?from=" + QString::number(stage);
            t.browser->navigate(away);
            QVERIFY(t.waitForCompletion(away));
            // The spies are created after the other page has completed and before goHome(), so
            // they start empty for the home load.
            QSignalSpy started(t.browser, &Browser::loadStarted);
            QSignalSpy progressed(t.browser, &Browser::loadProgress);
            // The home page has completed at least once already, so stage 3 waits for the count to
            // rise, not merely for the address to appear.
            const qsizetype homes = t.completed.count(kHome);
            t.browser->goHome();
            // Stage 0 matches none of these conditions, so its next navigation follows goHome()
            // with no wait between them.
            if (stage == 1)
                QTRY_VERIFY_WITH_TIMEOUT(!started.isEmpty(), 20000);
            if (stage == 2)
                QTRY_VERIFY_WITH_TIMEOUT(!progressed.isEmpty(), 20000);
            if (stage == 3)
                QTRY_VERIFY_WITH_TIMEOUT(t.completed.count(kHome) > homes, 20000);
            const QString page = t.sim.siteUrl(1) + "index.php?n=" + QString::number(stage);
            t.browser->navigate(page);
            QVERIFY2(t.waitForCompletion(page), qPrintable(t.completed.join(' ')));
        }
    }

    void captionFollowsThePageTitle()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QCOMPARE(f.windowTitle(), QStringLiteral("Quillcast - Article Dashboard Semi-Autonomous "
                                                 "Article Submission Application"));
        t.browser->navigate(t.sim.siteUrl(2) + "login.php");
        QTRY_VERIFY_WITH_TIMEOUT(f.windowTitle().startsWith("Site 2"), 20000);
        QVERIFY(f.windowTitle().contains("Login"));
    }

    void newWindowsShowInTheBrowserAndItsSizeRequestRestoresThePlacement()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        // The view is first made 200 pixels wider than its design width; otherwise the final
        // geometry check would pass even if nothing had been restored.
        f.resize(f.width() + 200, f.height() + 100);
        QTRY_COMPARE(f.browserView->width(), twips(13935) + 200);
        t.browser->navigate(t.sim.siteUrl(1) + "popup.php?auto=1");
        QVERIFY2(t.waitForCompletion(t.sim.siteUrl(1) + "index.php"),
                 qPrintable(t.completed.join(' ')));
        QCOMPARE(t.currentUrl(), t.sim.siteUrl(1) + "index.php");
        QTRY_COMPARE_WITH_TIMEOUT(f.browserView->geometry(), twipsRect(840, 320, 13935, 8750),
                                  10000);
    }

    void buttonsShowTheWindowsAndExitClosesAll()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // At the design size the layout puts the browser and the address box
        // where the design has them.
        QCOMPARE(f.browserView->geometry(), twipsRect(840, 320, 13935, 8750));
        QCOMPARE(f.addressEdit->geometry(), twipsRect(1560, 0, 13215, 285));
        f.configureArticleButton->click();
        QVERIFY(t.articleEditor().isVisible());
        f.configureAccountButton->click();
        QVERIFY(t.registrationWindow().isVisible());
        f.helpButton->click();
        // A QPointer turns null when its window is destroyed, which lets the end of the test check
        // for deletion without touching a dead object.
        QPointer<AboutWindow> about = &t.aboutWindow();
        QVERIFY(about->isVisible());
        // A change of the main window's size hides them all again.
        f.resize(f.width() + 10, f.height());
        QTRY_VERIFY(!t.articleEditor().isVisible() && !t.registrationWindow().isVisible() &&
                    !about->isVisible());

        QPointer<ArticleEditor> articleEditor = &t.articleEditor();
        // This makes the article differ from its saved files, which is what brings up the question
        // at exit.
        t.articleEditor().titleEdit->setText("unsaved");
        // Exit asks about the change; Cancel keeps the program, then
        // Don't Save ends it without writing.
        t.boxes.answers = {QMessageBox::Cancel};
        f.exitButton->click();
        QCOMPARE(t.boxes.texts.size(), 1);
        QVERIFY(t.boxes.texts.first().startsWith("The article has changes that are not saved."));
        QCOMPARE(t.boxes.owners.first(), &f);
        QVERIFY(f.isVisible());
        t.boxes.answers = {QMessageBox::Discard};
        f.exitButton->click();
        QCOMPARE(t.boxes.texts.size(), 2);
        QVERIFY(!f.isVisible());
        // The left side is tested first, so articleEditor() is called only if an editor still
        // exists.
        QVERIFY(!t.app->hasArticleEditor() || !t.articleEditor().isVisible());
        // Windows released with deleteLater() are destroyed only when their DeferredDelete events
        // are delivered. No event loop does that at this point, so they are sent by hand before
        // the pointers are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(articleEditor.isNull());
        QVERIFY(about.isNull());
        // Nothing is saved when the author says so.
        QFile title(t.path("title.dll"));
        QVERIFY(title.open(QIODevice::ReadOnly));
        // The file must still hold its earlier title and line ending, not "unsaved".
        QCOMPARE(title.readAll(), QByteArray("x\r\n"));
    }
};

int main(int argc, char** argv)
{
    // The QApplication has to exist before any widget is created, and being declared first it is
    // destroyed after the test object.
    QApplication app(argc, argv);
    TestMainWindowE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_mainwindow_e2e.moc"
