// Refresh List while the author is in the middle of an article page: the
// page, its filled texts and the category the author chose stay, whatever
// became of the feed.

#include "E2eApp.h"

#include <QProgressDialog>
#include <QPushButton>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kTitle = QStringLiteral("A title the page was filled with");

// Presses Cancel in the feed's progress dialog as soon as it shows.
struct CancelWhenShown
{
    QTimer timer;
    bool pressed = false;

    CancelWhenShown()
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(w);
                if (progress && progress->objectName() == QLatin1String("feedProgress") &&
                    progress->isVisible() && !pressed) {
                    // Its button, as the author presses it: cancel() alone
                    // would hide the dialog without telling anyone.
                    if (auto* button = progress->findChild<QPushButton*>()) {
                        pressed = true;
                        button->click();
                    }
                }
            }
        });
        timer.start();
    }
};

} // namespace

class TestRefreshE2e : public QObject
{
    Q_OBJECT

private slots:
    void refreshListLeavesTheArticlePageAsItIs_data()
    {
        QTest::addColumn<QString>("feed"); // the simulator's feed mode
        QTest::addColumn<int>("listed");   // entries afterwards
        QTest::addColumn<int>("messages");
        QTest::newRow("feed read") << "ok" << 3 << 0;
        QTest::newRow("feed failed") << "error" << 2 << 1;
        QTest::newRow("cancelled") << "late" << 2 << 0;
    }
    void refreshListLeavesTheArticlePageAsItIs()
    {
        QFETCH(QString, feed);
        QFETCH(int, listed);
        QFETCH(int, messages);
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "3"}));
        QVERIFY(t.writeFreshData({2, 1}, "\r\n"));
        t.start();
        QTRY_COMPARE_WITH_TIMEOUT(t.currentUrl(), QStringLiteral("qrc:/quillcast/start.html"),
                                  20000);
        t.articleEditor().titleEdit->setText(kTitle);
        const QString page = t.sim.siteUrl(1) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_VERIFY_WITH_TIMEOUT(
            t.evaluate("document.getElementsByName('input_events')[0].value").toInt() >= 5, 10000);
        QVERIFY(t.settle());
        // The author picks a category of their own.
        QCOMPARE(
            t.evaluate("var c = document.getElementsByName('f_categoryid')[0];"
                       " c.selectedIndex = c.options.length - 1; c.selectedIndex")
                .toInt(),
            t.evaluate("document.getElementsByName('f_categoryid')[0].options.length - 1").toInt());
        const QString chosen =
            t.evaluate("document.getElementsByName('f_categoryid')[0].value").toString();
        QVERIFY(!chosen.isEmpty());
        const int completedBefore = int(t.completed.size());

        QVERIFY(t.sim.set("feed", feed));
        std::unique_ptr<CancelWhenShown> cancel;
        if (feed == "late")
            cancel = std::make_unique<CancelWhenShown>();
        t.articleEditor().refreshList();
        if (cancel)
            QVERIFY(cancel->pressed);
        QTRY_COMPARE_WITH_TIMEOUT(int(t.boxes.texts.size()), messages, 10000);
        QCOMPARE(t.articleEditor().siteList->count(), listed);
        QVERIFY(t.settleLoads());
        QCOMPARE(int(t.boxes.texts.size()), messages);

        // The same document, not a new load of it nor of the start page.
        QCOMPARE(t.currentUrl(), page);
        QCOMPARE(int(t.completed.size()), completedBefore);
        QCOMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                 kTitle);
        QCOMPARE(t.evaluate("document.getElementsByName('f_categoryid')[0].value").toString(),
                 chosen);
    }
};

QTEST_MAIN(TestRefreshE2e)
#include "test_refresh_e2e.moc"
