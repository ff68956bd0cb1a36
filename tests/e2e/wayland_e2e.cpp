// The program on a Wayland compositor: the real windows and browser against
// the simulator, run by wayland_session.sh under a headless weston. Start,
// Next Site fills an article page, the article editor opens and saves, and
// Exit closes every window.
#include "E2eApp.h"

#include <QGuiApplication>
#include <QProcess>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// With QUILLCAST_SCREENSHOT_DIR set, asks the compositor for a picture of
// the whole screen (for a look by eye); otherwise does nothing.
void screenshot()
{
    const QString dir = qEnvironmentVariable("QUILLCAST_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QProcess shooter;
    shooter.setWorkingDirectory(dir);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    if (!QTest::qWaitFor([&] { return shooter.state() == QProcess::NotRunning; }, 10000))
        qWarning("weston-screenshooter did not finish");
}

} // namespace

class TestWaylandE2e : public QObject
{
    Q_OBJECT

private slots:
    void runsOnWayland() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland")); }

    void fillsAnArticlePageSavesTheArticleAndExits()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        QVERIFY(writeBytes(t.path("ADConfig.dll"), (page + "\r\n").toUtf8()));
        QVERIFY(writeBytes(t.path("title.dll"), "Written on Wayland\r\n"));
        for (const char* part : {"summary.dll", "body.dll", "resource.dll", "keywords.dll"})
            QVERIFY(writeBytes(t.path(part), "Some text\r\n"));
        MainWindow& f = t.start();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        QVERIFY(t.waitForCompletion(QStringLiteral("qrc:/quillcast/start.html")));
        QTRY_COMPARE_WITH_TIMEOUT(f.totalLabel->text(), QStringLiteral("1"), 10000);

        // Next Site opens the article page, which is filled.
        f.nextSiteButton->click();
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
            QStringLiteral("Written on Wayland"), 10000);
        QCOMPARE(f.currentLabel->text(), QStringLiteral("1"));
        screenshot();

        // The article editor opens whole on the screen, and saves.
        f.configureArticleButton->click();
        ArticleEditor& editor = t.articleEditor();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY(editor.titleEdit->isVisible());
        screenshot();
        editor.keywordsEdit->setText(QStringLiteral("wayland, weston"));
        editor.saveButton->click();
        QTRY_VERIFY(!editor.isVisible());
        QTRY_COMPARE(bytesOf(t.path("keywords.dll")), QByteArray("wayland, weston\r\n"));

        // Exit asks nothing (all is saved) and closes every window.
        f.exitButton->click();
        QTRY_VERIFY(!f.isVisible());
        const auto anyShown = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    return true;
            return false;
        };
        QTRY_VERIFY(!anyShown());
        QVERIFY(t.boxes.texts.isEmpty());
        t.stop();
    }
};

QTEST_MAIN(TestWaylandE2e)
#include "wayland_e2e.moc"
