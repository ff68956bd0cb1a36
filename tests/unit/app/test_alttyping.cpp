// Alt combinations never type into the windows' text boxes.
#include "support/TestApp.h"

#include <QLineEdit>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// A window name other than "MainWindow" or "ArticleEditor" falls through to the registration
// window, so a misspelt name in a row is searched for there. findChild gives null when that window
// has no child of the given object name; the test checks for this before it uses the box.
QWidget* boxNamed(TestApp& t, const QString& window, const QString& box)
{
    QWidget* w = &t.registrationWindow();
    if (window == "MainWindow")
        w = &t.mainWindow();
    else if (window == "ArticleEditor")
        w = &t.articleEditor();
    return w->findChild<QWidget*>(box);
}

// The windows mix two kinds of text box with no common text() in QWidget, so the kind is found at
// run time.
QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    // Unchecked cast: whatever is not a QLineEdit is taken for a MultiLineBox, so a new row may
    // only name a box of one of these two kinds.
    return static_cast<MultiLineBox*>(box)->text();
}

} // namespace

class TestAltTyping : public QObject
{
    Q_OBJECT

private slots:
    void altCombinationsTypeNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("key");
        // Key and modifiers travel as plain int, which QFETCH can read with no metatype
        // registered, and are cast back at the keyClick call.
        QTest::addColumn<int>("modifiers");
        const int alt = Qt::AltModifier;
        const int altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("title Alt+X") << "ArticleEditor"
                                     << "titleEdit" << int(Qt::Key_X) << alt;
        QTest::newRow("title Alt+Shift+X") << "ArticleEditor"
                                           << "titleEdit" << int(Qt::Key_X) << altShift;
        QTest::newRow("summary Alt+Q") << "ArticleEditor"
                                       << "summaryEdit" << int(Qt::Key_Q) << alt;
        QTest::newRow("body Alt+7") << "ArticleEditor"
                                    << "bodyEdit" << int(Qt::Key_7) << alt;
        QTest::newRow("resource Alt+X") << "ArticleEditor"
                                        << "resourceEdit" << int(Qt::Key_X) << alt;
        QTest::newRow("keywords Alt+Z") << "ArticleEditor"
                                        << "keywordsEdit" << int(Qt::Key_Z) << alt;
        QTest::newRow("e-mail Alt+L (Help's key)") << "RegistrationWindow"
                                                   << "emailEdit" << int(Qt::Key_L) << alt;
        QTest::newRow("password Alt+X") << "RegistrationWindow"
                                        << "passwordEdit" << int(Qt::Key_X) << alt;
        QTest::newRow("fax Alt+Space") << "RegistrationWindow"
                                       << "faxEdit" << int(Qt::Key_Space) << alt;
        QTest::newRow("address box Alt+X") << "MainWindow"
                                           << "addressEdit" << int(Qt::Key_X) << alt;
    }
    void altCombinationsTypeNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestApp t;
        t.start();
        QWidget* target = boxNamed(t, window, box);
        QVERIFY(target);
        // Focus takes effect only in the active window, so the window is shown and active before
        // setFocus().
        target->window()->show();
        target->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(target->window()));
        target->setFocus();
        // Plain typing must work first; otherwise a box that takes no keys at all would pass the
        // Alt check.
        QTest::keyClicks(target, QStringLiteral("ab"));
        QCOMPARE(textOf(target), QStringLiteral("ab"));
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(textOf(target), QStringLiteral("ab"));
        // "abc" shows that the Alt combination left the focus in the box, the cursor after "ab"
        // and nothing selected: a selected "ab" would have been replaced by "c".
        QTest::keyClicks(target, QStringLiteral("c"));
        QCOMPARE(textOf(target), QStringLiteral("abc"));
        // The title's counter must agree with the box: "abc" gives 3.
        if (window == "ArticleEditor" && box == "titleEdit")
            QCOMPARE(t.articleEditor().titleLengthLabel->text(), QStringLiteral("3"));
    }
};

QTEST_MAIN(TestAltTyping)
#include "test_alttyping.moc"
