// The codes the site list reports its key releases in are those Windows
// gives the same keys: the handlers and the list agree on them.

#include "article/SiteListBox.h"

#include <QKeyEvent>
#include <QTest>

using namespace quillcast;

class TestWindowsKeyCode : public QObject
{
    Q_OBJECT

private slots:
    void eachKeyHasItsWindowsCode_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<int>("code");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << false << 46;
        QTest::newRow("keypad Delete") << int(Qt::Key_Delete) << true << 46;
        QTest::newRow("keypad decimal point") << int(Qt::Key_Period) << true << 110;
        QTest::newRow("keypad decimal comma") << int(Qt::Key_Comma) << true << 110;
        QTest::newRow("period") << int(Qt::Key_Period) << false << 190;
        QTest::newRow("comma") << int(Qt::Key_Comma) << false << 188;
        QTest::newRow("Up") << int(Qt::Key_Up) << false << 38;
        QTest::newRow("Down") << int(Qt::Key_Down) << false << 40;
        QTest::newRow("Left") << int(Qt::Key_Left) << false << 37;
        QTest::newRow("Right") << int(Qt::Key_Right) << false << 39;
        QTest::newRow("Home") << int(Qt::Key_Home) << false << 36;
        QTest::newRow("End") << int(Qt::Key_End) << false << 35;
        QTest::newRow("Return") << int(Qt::Key_Return) << false << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 13;
        QTest::newRow("A") << int(Qt::Key_A) << false << 65;
        QTest::newRow("Q") << int(Qt::Key_Q) << false << 81;
        QTest::newRow("Z") << int(Qt::Key_Z) << false << 90;
        QTest::newRow("0") << int(Qt::Key_0) << false << 48;
        QTest::newRow("7") << int(Qt::Key_7) << false << 55;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << true << 96;
        QTest::newRow("keypad 9") << int(Qt::Key_9) << true << 105;
        QTest::newRow("F1 has none") << int(Qt::Key_F1) << false << 0;
        QTest::newRow("Escape has none") << int(Qt::Key_Escape) << false << 0;
    }
    void eachKeyHasItsWindowsCode()
    {
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(int, code);
        const QKeyEvent event(QEvent::KeyRelease, key,
                              keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(windowsKeyCode(event), code);
    }
};

QTEST_MAIN(TestWindowsKeyCode)
#include "test_windowskeycode.moc"
