// The windows as the author meets them: focus after message boxes, the tab
// order through the browser, and the sign of a page loading.
#include "E2eApp.h"

#include "about/AboutWindow.h"
#include "widgets/LoadingBar.h"

#include <QTcpServer>
#include <QTcpSocket>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

// True when the focus widget is the widget itself or one of its descendants, so a composite widget
// passes while an inner child holds the keyboard. With no focus widget at all the answer is false.
bool focusIsIn(QWidget* widget)
{
    QWidget* focused = QApplication::focusWidget();
    return focused && (focused == widget || widget->isAncestorOf(focused));
}

// A web server that accepts connections and never answers.
class SilentServer : public QTcpServer
{
public:
    // Each waiting connection is taken and nothing is ever written to it, so a page requested from
    // here stays loading until the client gives up. The loop empties the queue, since one signal
    // may find several connections waiting.
    SilentServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                m_kept.append(socket);
        });
    }
    // The port is known only once listen() has succeeded; before that serverPort() is 0 and the
    // address leads nowhere.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/slow").arg(serverPort()); }

private:
    // Pointers only: the sockets are children of the server, which deletes them when it is
    // destroyed.
    QList<QTcpSocket*> m_kept;
};

} // namespace

class TestWindowsE2e : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the function of the same name without "_data" once per row, and each run builds
    // its own E2eApp.
    void messageBoxBelongsToItsWindowAndFocusReturns_data()
    {
        QTest::addColumn<QString>("raiser");
        QTest::newRow("delete confirmation") << "delete";
        QTest::newRow("system information") << "sysinfo";
        QTest::newRow("refresh list error") << "refresh";
    }
    void messageBoxBelongsToItsWindowAndFocusReturns()
    {
        QFETCH(QString, raiser);
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "2"}));
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        QWidget* window = nullptr;
        QWidget* focus = nullptr;
        // Raising the box is put off until the window is active and the focus is placed; otherwise
        // there would be no earlier focus to compare with afterwards.
        std::function<void()> raise;
        if (raiser == "delete" || raiser == "refresh") {
            f.configureArticleButton->click();
            window = &t.articleEditor();
            SiteListBox& list = *t.articleEditor().siteList;
            list.setSelectedIndex(0);
            focus = &list;
            if (raiser == "delete") {
                t.boxes.answers = {QMessageBox::Cancel};
                raise = [&list] { QTest::keyClick(&list, Qt::Key_Delete); };
            } else {
                // The feed is made to fail only after start-up, so the error comes from the button
                // click and not from starting.
                QVERIFY(t.sim.set("feed", "error"));
                raise = [&] { t.articleEditor().refreshListButton->click(); };
            }
        } else {
            f.helpButton->click();
            AboutWindow& about = t.aboutWindow();
            window = &about;
            focus = about.systemInfoButton;
            raise = [&about] { about.systemInfoButton->click(); };
        }
        // Focus set in an inactive window does not become the application's focus widget until
        // that window is activated, so activation is waited for first.
        QVERIFY(QTest::qWaitForWindowActive(window));
        focus->setFocus();
        raise();
        // The refresh has to hear from the simulator before its box appears, so the box is waited
        // for and not expected as soon as raise() returns.
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.owners.size(), 1, 20000);
        QCOMPARE(t.boxes.owners.first(), window);
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTRY_VERIFY(focusIsIn(focus));
    }

    // A start-up that reads the feed ends with the keyboard in the main
    // window: its access keys work at once, with no click first.
    void accessKeysWorkAfterAStartUpThatReadsTheFeed_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::newRow("feed read") << "ok";
        QTest::newRow("feed failed, message answered") << "error";
    }
    void accessKeysWorkAfterAStartUpThatReadsTheFeed()
    {
        QFETCH(QString, feed);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.sim.set("feed", feed));
        MainWindow& f = t.start(); // no site list: start-up reads the feed
        // Each outcome has its own sign that the feed has been dealt with: a total of 3 sites when
        // it was read, one message box when it failed. Checking the focus earlier could pass
        // before start-up had finished.
        if (feed == "ok")
            QTRY_COMPARE_WITH_TIMEOUT(f.totalLabel->text(), QStringLiteral("3"), 20000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 20000);
        QTRY_VERIFY2_WITH_TIMEOUT(QApplication::activeWindow() == &f,
                                  QApplication::activeWindow()
                                      ? QApplication::activeWindow()->metaObject()->className()
                                      : "no active window",
                                  10000);
        // The key press that follows is sent to the focus widget, so there must be one, and it
        // must lie in the main window.
        QTRY_VERIFY(QApplication::focusWidget() && focusIsIn(&f));
        // Alt+A where the keyboard is: the article editor comes up.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(t.articleEditor().isVisible());
    }

    // The from and to columns hold object names, which the test looks up with findChild. The Exit
    // and Go rows check both directions of the step where the order wraps from the last control to
    // the first.
    void tabRunsFromHelpThroughTheBrowserToExit_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("to");
        QTest::newRow("Help, Tab") << "helpButton" << true << "browserView";
        QTest::newRow("Exit, Shift+Tab") << "exitButton" << false << "reportSiteLink";
        QTest::newRow("report link, Shift+Tab") << "reportSiteLink" << false << "browserView";
        QTest::newRow("report link, Tab") << "reportSiteLink" << true << "exitButton";
        QTest::newRow("Configure Account, Tab") << "configureAccountButton" << true << "helpButton";
        QTest::newRow("Exit, Tab") << "exitButton" << true << "goButton";
        QTest::newRow("Go, Shift+Tab") << "goButton" << false << "exitButton";
        QTest::newRow("address box, Tab") << "addressEdit" << true << "previousSiteButton";
    }
    void tabRunsFromHelpThroughTheBrowserToExit()
    {
        QFETCH(QString, from);
        QFETCH(bool, forward);
        QFETCH(QString, to);
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        auto* start = f.findChild<QWidget*>(from);
        auto* target = f.findChild<QWidget*>(to);
        QVERIFY(start && target);
        start->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focusIsIn(start));
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the backward rows send
        // that pair. The key goes to the actual focus widget, which may be a child of the starting
        // one.
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
                        forward ? Qt::NoModifier : Qt::ShiftModifier);
        QTRY_VERIFY2(focusIsIn(target), qPrintable(QApplication::focusWidget()
                                                       ? QApplication::focusWidget()->objectName()
                                                       : QStringLiteral("nothing")));
    }

    void loadingShowsTheAddressAndABarUntilStopped_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Go") << "go";
        QTest::newRow("Next Site") << "next";
    }
    void loadingShowsTheAddressAndABarUntilStopped()
    {
        QFETCH(QString, how);
        // Declared before the E2eApp and so destroyed after it: the connection stays open for as
        // long as the program under test lives.
        SilentServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        MainWindow& f = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        // The bar of the start page must be gone first, or it could be mistaken for the bar of the
        // slow page.
        QTRY_VERIFY(!f.loadingBar->isVisible());
        if (how == "go") {
            f.addressEdit->setText(server.url());
            f.goButton->click();
            // Emptying the box after the click means the address found below was put there by the
            // load and is not what the test typed.
            f.addressEdit->clear();
        } else {
            t.articleEditor().siteList->addEntry(server.url());
            f.nextSite(); // the silent server sorts first
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.addressEdit->text(), server.url(), 10000);
        QTRY_VERIFY(f.loadingBar->isVisible());
        // Both geometries are relative to the parent widget; the bar is expected along the top
        // edge of the browser view, at its full width.
        QCOMPARE(f.loadingBar->geometry().topLeft(), f.browserView->geometry().topLeft());
        QCOMPARE(f.loadingBar->width(), f.browserView->width());
        QVERIFY(f.loadingBar->height() <= 4);
        // The page is still pending here, so it is Stop, and not a completed load, that takes the
        // bar away next.
        QVERIFY(!t.completed.contains(server.url()));
        f.stopButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.loadingBar->isVisible(), 10000);

        // A page that completes takes the bar away as well.
        const QString page = t.sim.siteUrl(1) + "index.php";
        t.browser->navigate(page);
        // A quick page can complete between two polls without the bar being seen, so completion is
        // accepted as well.
        QTRY_VERIFY(f.loadingBar->isVisible() || t.completed.contains(page));
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY(!f.loadingBar->isVisible());
        QCOMPARE(f.addressEdit->text(), page);
    }
};

int main(int argc, char** argv)
{
    // The QApplication must exist before any widget is made. qExec returns the number of failed
    // tests, so the exit code is 0 only when all pass.
    QApplication app(argc, argv);
    TestWindowsE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_windows_e2e.moc"
