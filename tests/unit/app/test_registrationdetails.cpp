/*
 * Drives a whole test application around a saved registration file and checks which details the
 * rest of the program sees. Each case writes the file, starts the app, and then reads the details
 * through the app or changes them through the window or the model. The exit question is answered
 * by the test toolkit, which also records the prompts shown. What reached the disk is checked
 * apart from what the running app holds.
 */
#include "support/Files.h"
#include "support/TestApp.h"

#include <QLineEdit>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// One value per line, told apart by position, so the order must stay as it is. The blanks around 2
// and 1 are part of the test: the numbers must still be read.
const QByteArray kSavedFile = "saved@example.test\r\npw\r\nPen\r\nFirst\r\nLast\r\nA1\r\nA2\r\n"
                              "City\r\nState\r\n 2 \r\nPhone\r\nFax\r\n 1 \r\n";

} // namespace

// The page automation and the exit question take the registration details
// from their model, whether the registration window is there or not.
class TestRegistrationDetails : public QObject
{
    Q_OBJECT

private slots:
    void pagesGetTheFileWithoutTheWindow()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("AuthorConfig.dll"), kSavedFile));
        t.start();
        QVERIFY(!t.app->hasRegistrationWindow());

        const AccountDetails d = t.app->accountDetails();
        QCOMPARE(d.email, QStringLiteral("saved@example.test"));
        QCOMPARE(d.password, QStringLiteral("pw"));
        QCOMPARE(d.penName, QStringLiteral("Pen"));
        QCOMPARE(d.fax, QStringLiteral("Fax"));
        // The file's number is not handed on as it stands: the padded 2 comes out as id 36.
        QCOMPARE(d.countryId, std::optional<qint32>(36));
        QVERIFY(d.consent);
        // Asked a second time because reading the details must not create the window either.
        QVERIFY(!t.app->hasRegistrationWindow());
    }

    // An edit in the window reaches the pages at once; closing the window
    // by its close box discards it, and the exit asks nothing.
    void closeBoxDiscardsTheWindowsEdits()
    {
        TestApp t;
        QVERIFY(writeBytes(t.path("AuthorConfig.dll"), kSavedFile));
        t.start();
        t.registrationWindow().emailEdit->setText(QStringLiteral("unsaved@example.test"));
        QCOMPARE(t.app->accountDetails().email, QStringLiteral("unsaved@example.test"));
        QVERIFY(t.app->registration().hasUnsavedChanges());

        t.registrationWindow().close();
        QVERIFY(!t.app->hasRegistrationWindow());
        QCOMPARE(t.app->accountDetails().email, QStringLiteral("saved@example.test"));
        // Drops earlier prompts, so the empty list below speaks for the exit alone.
        t.toolkit.shown.clear();
        QVERIFY(t.app->confirmExit());
        QVERIFY(t.toolkit.shown.isEmpty());
        QCOMPARE(bytesOf(t.path("AuthorConfig.dll")), kSavedFile);
    }

    // Details edited with no window open are named at the exit and saved
    // when the author says so.
    void exitSavesDetailsEditedWithoutTheWindow_data()
    {
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<QString>("city");
        QTest::newRow("save") << Toolkit::Answer::Save << true << "Elsewhere";
        QTest::newRow("don't save") << Toolkit::Answer::Discard << true << "City";
        QTest::newRow("cancel") << Toolkit::Answer::Cancel << false << "City";
    }
    void exitSavesDetailsEditedWithoutTheWindow()
    {
        QFETCH(Toolkit::Answer, answer);
        QFETCH(bool, goesOn);
        QFETCH(QString, city);
        TestApp t;
        QVERIFY(writeBytes(t.path("AuthorConfig.dll"), kSavedFile));
        t.start();
        t.app->registration().setText(RegistrationModel::Text::City, QStringLiteral("Elsewhere"));
        QVERIFY(!t.app->hasRegistrationWindow());
        t.toolkit.shown.clear();
        // A single answer is supplied, matching the single prompt expected below.
        t.toolkit.answers = {answer};

        QCOMPARE(t.app->confirmExit(), goesOn);
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY2(t.toolkit.shown.first().prompt.startsWith("The registration details have"),
                 qPrintable(t.toolkit.shown.first().prompt));
        // A fresh model reads the file again, since the app's own model could still hold the
        // unsaved city.
        RegistrationModel onDisk(t.settings(), t.secrets);
        onDisk.load();
        QCOMPARE(onDisk.text(RegistrationModel::Text::City), city);
        QCOMPARE(onDisk.text(RegistrationModel::Text::Email), QStringLiteral("saved@example.test"));
    }
};

// The window's widgets need a full QApplication, which the guiless main would not create.
QTEST_MAIN(TestRegistrationDetails)
#include "test_registrationdetails.moc"
