/*
 * Checks that a message box shows its prompt literally, even when the prompt looks like markup.
 * messageBox blocks until its dialog closes, so a timer started beforehand fires inside the
 * dialog's event loop, copies the label's text and format into locals and closes the box; the test
 * then compares them.
 */
#include "widgets/QtToolkit.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

using namespace quillcast;

class TestQtToolkit : public QObject
{
    Q_OBJECT

private slots:
    void messagesShowTheirTextToTheLetter_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("markup")
            << "Submitted \u2014 <b>Bold</b> <img src=\"file:///nonexistent/x.png\">";
        QTest::newRow("entities") << "<p>&lt;b&gt; &amp; co</p>";
        QTest::newRow("a file name") << "The journal could not be written to /tmp/<i>x</i>.csv";
    }
    void messagesShowTheirTextToTheLetter()
    {
        QFETCH(QString, prompt);
        QtToolkit toolkit;
        QString shown;
        // Starts as something other than the expected PlainText, so a label that was never read
        // fails the check.
        Qt::TextFormat format = Qt::AutoText;
        bool seen = false;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            // Looked up by the object name Qt gives the box's text label.
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                shown = label->text();
                format = label->textFormat();
            }
            box->done(QMessageBox::Ok);
        });
        poll.start();
        toolkit.messageBox(
            {prompt, QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
        QVERIFY(seen);
        QCOMPARE(shown, prompt);
        QCOMPARE(format, Qt::PlainText);
    }
};

QTEST_MAIN(TestQtToolkit)
#include "test_qttoolkit.moc"
