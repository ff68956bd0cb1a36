#include "E2eApp.h"

#include <QFile>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

} // namespace

class TestUpdateE2e : public QObject
{
    Q_OBJECT

private slots:
    void newerMarkerOffersTheDownloadAndYesSavesIt()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--next-version", "123"}));
        QVERIFY(t.writeFreshData({1}));
        t.boxes.answers = {QMessageBox::Yes};
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 20000);
        QCOMPARE(t.boxes.texts.first(),
                 QStringLiteral("An update is available. Would you like to download it now?"));
        QCOMPARE(t.boxes.titles.first(), QStringLiteral("New update available"));
        QTRY_VERIFY_WITH_TIMEOUT(!t.sim.requestsTo("/software/quillcast.zip").isEmpty(), 20000);
        // The download is saved where the user said, never opened.
        QTRY_COMPARE_WITH_TIMEOUT(t.downloadsSaved.size(), 1, 20000);
        QVERIFY(t.downloadsAsked.first().endsWith("/quillcast.zip"));
        QFile saved(t.downloadsSaved.first());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // Zip archives begin with the letters PK, so an error page saved under the archive's name
        // would fail here.
        QVERIFY(saved.readAll().startsWith("PK"));
        QVERIFY(t.shell.opened.isEmpty() && t.shell.started.isEmpty());
        // Yes does not send the browser home.
        QVERIFY(!t.completed.contains(kHome));
    }

    void newerMarkerAnsweredNoGoesHome()
    {
        E2eApp t;
        // Compared as text, "1100" sorts before "122"; only a comparison as numbers finds it newer
        // and asks.
        QVERIFY(t.startSimulator({"--next-version", "1100"}));
        QVERIFY(t.writeFreshData({1}));
        t.boxes.answers = {QMessageBox::No};
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        // The question precedes the trip home, so its count is final once the start page shows.
        QCOMPARE(t.boxes.texts.size(), 1);
        QVERIFY(t.sim.requestsTo("/software/quillcast.zip").isEmpty());
    }

    void equalMarkerGoesHomeWithoutAQuestionAndARefreshDoesNothing()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--next-version", "122"}));
        QVERIFY(t.writeFreshData({1}));
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        QVERIFY(t.boxes.texts.isEmpty());
        // The marker completing twice in a row: the second asks nothing and
        // does not go home.
        t.sim.set("nextver", "999");
        const QString marker = t.sim.makerHost() + "/nextver.txt";
        t.browser->navigate(marker);
        QTRY_COMPARE_WITH_TIMEOUT(int(t.completed.count(marker)), 2, 20000);
        // The program has read the marker and done what it would with it.
        QVERIFY(t.settleLoads());
        QCOMPARE(t.currentUrl(), marker);
        QVERIFY(t.boxes.texts.isEmpty());
    }

    // What the author sees once start-up has read the marker and gone home:
    // the start page, no address, and nothing to go back to, whatever the
    // marker said; the first page the author opens is the first in history.
    void startUpLeavesNoPageToGoBackTo_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::newRow("same version") << "122" << QList<QMessageBox::StandardButton>{};
        QTest::newRow("newer, answered No") << "1100" << QList{QMessageBox::No};
        QTest::newRow("unreachable") << QString() << QList<QMessageBox::StandardButton>{};
    }
    void startUpLeavesNoPageToGoBackTo()
    {
        QFETCH(QString, marker);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        E2eApp t;
        QVERIFY(t.startSimulator(marker.isEmpty() ? QStringList{}
                                                  : QStringList{"--next-version", marker}));
        QVERIFY(t.writeFreshData({1}));
        if (marker.isEmpty())
            t.sim.stop();
        const QString markerUrl = t.sim.makerHost() + "/nextver.txt";
        t.boxes.answers = answers;
        MainWindow& main = t.start();
        QTRY_VERIFY2_WITH_TIMEOUT(t.completed.contains(markerUrl),
                                  qPrintable(t.completed.join(' ')), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        QVERIFY(t.settleLoads());
        QCOMPARE(t.boxes.texts.size(), answers.size());
        QVERIFY(!t.browser->canGoBack());
        QVERIFY(!main.backButton->isEnabled());
        QCOMPARE(main.addressEdit->text(), QString());
        if (marker.isEmpty())
            return;
        // The author goes somewhere: Back leads to the start page, and no
        // further.
        const QString site = t.sim.siteUrl(1);
        t.browser->navigate(site);
        QVERIFY(t.waitForCompletion(site));
        QTRY_VERIFY(main.backButton->isEnabled());
        main.backButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        QVERIFY(t.settleLoads());
        QVERIFY(!t.browser->canGoBack());
        QVERIFY(!main.backButton->isEnabled());
    }

    void unreachableMarkerCountsAsNoUpdate()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1}));
        // Stopped before start(), so the marker's request finds no server.
        t.sim.stop();
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), kHome, 20000);
        QVERIFY(t.boxes.texts.isEmpty());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestUpdateE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_update_e2e.moc"
