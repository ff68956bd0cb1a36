#include "E2eApp.h"

#include "about/FrmAbout.h"
#include "platform/CaptionButton.h"
#include "platform/Twips.h"

#include <QFile>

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
        t.searchPage = t.sim.siteUrl(2) + "index.php";
        QVERIFY(t.writeFreshData({1, 2}));
        Form1& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));

        // Enter in the address box goes to the typed address.
        const QString front = t.sim.siteUrl(1);
        f.tbxURL->setText(front);
        QTest::keyClick(f.tbxURL, Qt::Key_Return);
        QVERIFY(t.waitForCompletion(front));
        QTRY_VERIFY(f.btnBack->isEnabled());
        QVERIFY(!f.btnForward->isEnabled());

        f.btnSearch->click();
        QVERIFY(t.waitForCompletion(t.searchPage));
        f.btnBack->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), front, 20000);
        QTRY_VERIFY(f.btnForward->isEnabled());
        f.btnForward->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), t.searchPage, 20000);

        const int before = t.sim.requestsTo("/index.php").size();
        f.btnRefresh->click();
        QTRY_COMPARE_WITH_TIMEOUT(int(t.sim.requestsTo("/index.php").size()), before + 1, 20000);
        f.btnStop->click(); // nothing loading: harmless

        f.btnHome->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);

        // An address the browser refuses keeps the program running.
        f.tbxURL->setText("javascript:alert(1)");
        f.btnGo->click();
        QCOMPARE(t.toolkit.beepCount(), 1);
        QCOMPARE(t.currentUrl(), kHome);

        f.Label1_Click();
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
        for (int delay : {0, 30, 60, 150}) {
            const QString away = t.sim.siteUrl(2) + "index.php?from=" + QString::number(delay);
            t.browser->navigate(away);
            QVERIFY(t.waitForCompletion(away));
            t.browser->goHome();
            QTest::qWait(delay);
            const QString page = t.sim.siteUrl(1) + "index.php?n=" + QString::number(delay);
            t.browser->navigate(page);
            QVERIFY2(t.waitForCompletion(page), qPrintable(t.completed.join(' ')));
        }
    }

    void captionFollowsThePageTitle()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        Form1& f = t.start();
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
        Form1& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        f.resize(f.width() + 200, f.height() + 100);
        QTRY_COMPARE(f.wb1->width(), twips(13935) + 200);
        t.browser->navigate(t.sim.siteUrl(1) + "popup.php?auto=1");
        QVERIFY2(t.waitForCompletion(t.sim.siteUrl(1) + "index.php"),
                 qPrintable(t.completed.join(' ')));
        QCOMPARE(t.currentUrl(), t.sim.siteUrl(1) + "index.php");
        QTRY_COMPARE_WITH_TIMEOUT(f.wb1->geometry(), twipsRect(840, 320, 13935, 9050), 10000);
    }

    void buttonsShowTheWindowsAndExitClosesAll()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        Form1& f = t.start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        // At the design size the layout puts the browser and the address box
        // where the design has them.
        QCOMPARE(f.wb1->geometry(), twipsRect(840, 320, 13935, 9050));
        QCOMPARE(f.tbxURL->geometry(), twipsRect(1560, 0, 13215, 285));
        f.btnConfigure->click();
        QVERIFY(t.form2().isVisible());
        f.Command3->click();
        QVERIFY(t.form3().isVisible());
        f.Command2->click();
        QPointer<FrmAbout> about = &t.app->frmAbout();
        QVERIFY(about->isVisible());
        // A change of the main window's size hides them all again.
        f.resize(f.width() + 10, f.height());
        QTRY_VERIFY(!t.form2().isVisible() && !t.form3().isVisible() && !about->isVisible());

        QPointer<Form2> form2 = &t.form2();
        t.form2().txtTitle->setText("unsaved");
        f.Command1->click();
        QVERIFY(!f.isVisible());
        QVERIFY(!t.app->hasForm2() || !t.form2().isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(form2.isNull());
        QVERIFY(about.isNull());
        // Nothing is saved on exit.
        QFile title(t.path("title.dll"));
        QVERIFY(title.open(QIODevice::ReadOnly));
        QCOMPARE(title.readAll(), QByteArray("x\r\n"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestMainWindowE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_mainwindow_e2e.moc"
