// Every window and dialog the program shows stays inside the screen it
// comes up on, also where the design's twips make it larger than the
// screen: run again at twice the scale on a 1400x1000 screen.
#include "support/Geometry.h"
#include "support/TestApp.h"

#include "widgets/QtToolkit.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// The title bar a window manager commonly draws, which the offscreen
// platform does not.
constexpr int kTitleBar = 30;

// Where the next modal dialog came up, and on which screen's area; the
// dialog is then closed.
struct ModalWatch
{
    QRect frame;
    QRect available;
    QTimer poll;

    ModalWatch()
    {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, &poll, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            frame = dialog->frameGeometry();
            available = dialog->screen()->availableGeometry();
            dialog->reject();
        });
        poll.start();
    }
};

} // namespace

class TestDialogsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    // Message boxes and the save dialog over a window at each edge of the
    // screen, and over none.
    void dialogsStayOnTheScreen_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("corner"); // where the owner sits; empty: no owner
        for (const char* dialog : {"message", "long message", "save"})
            for (const char* corner : {"", "top left", "bottom right", "off the right"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(dialog, corner)))
                    << QString::fromLatin1(dialog) << QString::fromLatin1(corner);
    }
    void dialogsStayOnTheScreen()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, corner);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget owner;
        owner.resize(screen.width() / 2, screen.height() / 2);
        if (corner == u"top left")
            owner.move(screen.topLeft());
        else if (corner == u"bottom right")
            owner.move(screen.bottomRight() - QPoint(owner.width(), owner.height()));
        else if (corner == u"off the right")
            owner.move(screen.right() - owner.width() / 4, screen.center().y());
        if (!corner.isEmpty()) {
            owner.show();
            QVERIFY(QTest::qWaitForWindowExposed(&owner));
        }
        QtToolkit toolkit;
        ModalWatch watch;
        if (dialog == u"save") {
            toolkit.saveFileName(QStringLiteral("Export Journal"),
                                 QDir::home().filePath(QStringLiteral("x.csv")),
                                 QStringLiteral("CSV files (*.csv)"));
        } else {
            // A long message names a file deep down the folders.
            const QString words =
                dialog == u"message"
                    ? QStringLiteral("Done.")
                    : QStringLiteral("The journal could not be written to %1: no space left.")
                          .arg(QStringLiteral("/home/author/articles/").repeated(6));
            toolkit.messageBox({words, QString(), Toolkit::Buttons::YesNo, Toolkit::Icon::None,
                                Toolkit::Answer::No, corner.isEmpty() ? nullptr : &owner});
        }
        QVERIFY(watch.frame.isValid());
        QVERIFY2(watch.available.contains(watch.frame),
                 qPrintable(describe(watch.frame) + " outside " + describe(watch.available)));
    }

    // The windows laid out in twips come up inside the screen: the editor,
    // which may shrink below its design where the screen is smaller, and
    // the registration window.
    void theWindowsComeUpOnTheScreen_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("article editor") << "editor";
        QTest::newRow("registration window") << "registration";
    }
    void theWindowsComeUpOnTheScreen()
    {
        QFETCH(QString, window);
        TestApp t;
        t.start();
        QWidget* shown = window == u"editor" ? static_cast<QWidget*>(&t.articleEditor())
                                             : &t.registrationWindow();
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        const QRect available = shown->screen()->availableGeometry();
        const QRect frame = shown->frameGeometry();
        const QString where = describe(frame) + " on " + describe(available);
        // Its title bar is on the screen, and so is the rest where the screen
        // has room for it; a window of one size that is taller than the
        // screen's room keeps to its top, below a title bar's height.
        QVERIFY2(available.contains(frame.topLeft()), qPrintable(where));
        QVERIFY2(frame.right() <= available.right(), qPrintable(where));
        if (frame.height() + kTitleBar <= available.height() ||
            shown->minimumSize() != shown->maximumSize())
            QVERIFY2(available.contains(frame), qPrintable(where));
        else
            QVERIFY2(frame.top() <= available.top() + kTitleBar, qPrintable(where));
    }
};

QTEST_MAIN(TestDialogsOnScreen)
#include "test_dialogsonscreen.moc"
