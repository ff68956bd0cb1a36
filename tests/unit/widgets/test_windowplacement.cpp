// Centring a dialog on its owner within the screen's available area.

#include "widgets/WindowPlacement.h"

#include <QtTest>

using namespace quillcast;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void centredPosition_data()
    {
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QPoint>("expected");
        // The available area throughout: 1600x1160 below a 40-pixel panel.
        QTest::newRow("centred on the owner")
            << QSize(300, 100) << QRect(400, 300, 800, 600) << QPoint(650, 550);
        // Centring gives x = 0 + (400 - 300) / 2 = 50 and y = 0 + (300 - 400) / 2 = -50, which is
        // raised to the area's top, 40.
        QTest::newRow("owner high up: the title bar stays below the panel")
            << QSize(300, 400) << QRect(0, 0, 400, 300) << QPoint(50, 40);
        QTest::newRow("owner off the left edge")
            << QSize(300, 100) << QRect(-500, 300, 400, 300) << QPoint(0, 400);
        // Centring gives (1450, 1200); the furthest that still fits is 1600 - 300 = 1300 and 1200
        // - 100 = 1100.
        QTest::newRow("owner at the bottom right")
            << QSize(300, 100) << QRect(1400, 1100, 400, 300) << QPoint(1300, 1100);
        // No position fits, so the left and top limits win over the right and bottom ones.
        QTest::newRow("larger than the area: its top left corner shows")
            << QSize(2000, 1500) << QRect(400, 300, 800, 600) << QPoint(0, 40);
    }
    void centredPosition()
    {
        QFETCH(QSize, outer);
        QFETCH(QRect, owner);
        QFETCH(QPoint, expected);
        // Qualified because the slot of the same name hides the function inside the class.
        QCOMPARE(quillcast::centredPosition(outer, owner, QRect(0, 40, 1600, 1160)), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
