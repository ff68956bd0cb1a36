#include "widgets/Activation.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace quillcast;

// An access key that reaches a window while Qt knows no active window, as
// just after a dialog closed, still presses its button.
class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void anAccessKeyJustAfterADialogClosesIsNotLost()
    {
        activateWindowsOnKeys();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* next = new QPushButton(QStringLiteral("&Next Site"), &window);
        auto* other = new QPushButton(QStringLiteral("&Other"), &window);
        layout->addWidget(next);
        layout->addWidget(other);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy pressed(next, &QPushButton::clicked);

        QDialog dialog(&window);
        dialog.setModal(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.accept();
        QTRY_VERIFY(!dialog.isVisible());
        // The dialog went, and Qt was not told which window has the keyboard.
        QApplication::setActiveWindow(nullptr);
        QVERIFY(!QApplication::activeWindow());
        other->setFocus();

        QTest::keyClick(window.windowHandle(), Qt::Key_N, Qt::AltModifier);
        // An access key clicks its button after a short animation.
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(QApplication::activeWindow(), &window);
    }
};

QTEST_MAIN(TestActivation)
#include "test_activation.moc"
