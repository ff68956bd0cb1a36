/*
 * Checks the main window Form1: how its browser and address box follow the window size, how
 * shutdown closes the four windows, and how a completed marker page leads to an update question or
 * on to the home page. Design sizes are in twips and are converted to pixels before they are
 * compared with widget geometry. Tests resize the window and then call Form_Resize themselves, so
 * the layout does not depend on the window being shown. The update test plays the browser's part
 * by reporting a page as complete.
 */
#include "TestApp.h"

#include "about/FrmAbout.h"
#include "automation/UpdateCheck.h"
#include "platform/Twips.h"

#include <QDir>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Records the order in which windows close.
class CloseOrder : public QObject
{
public:
    QStringList order;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the arrival of the close event is noted, whether or not the window accepts it.
        if (event->type() == QEvent::Close)
            order.append(watched->objectName());
        // Returning false passes the event on, so the windows close just as they would without the
        // watcher.
        return false;
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void layoutAtTheDesignSizeKeepsTheDesignPlacement()
    {
        TestApp t;
        Form1& f = t.start();
        f.resize(twips(Form1::kClientWidth), twips(Form1::kClientHeight));
        f.Form_Resize();
        QCOMPARE(f.wb1->geometry(), twipsRect(840, 320, 13935, 9050));
        // Browser and address box share a right edge at the design size: 840 + 13935 and 1560 +
        // 13215 both give 14775 twips.
        QCOMPARE(f.tbxURL->geometry(), twipsRect(1560, 0, 13215, 285));
        QCOMPARE(f.btnNext->geometry(), twipsRect(0, 1080, 820, 495));
    }

    void enlargingWidensBrowserAndAddressBoxAlike()
    {
        TestApp t;
        Form1& f = t.start();
        // The 300 and 120 are added after the conversion, so they are pixels. Both widths must
        // grow by the same 300, while positions and buttons stay put.
        f.resize(twips(Form1::kClientWidth) + 300, twips(Form1::kClientHeight) + 120);
        f.Form_Resize();
        QCOMPARE(f.wb1->width(), twips(13935) + 300);
        QCOMPARE(f.wb1->height(), twips(9050) + 120);
        QCOMPARE(f.tbxURL->width(), twips(13215) + 300);
        QCOMPARE(f.wb1->pos(), twipsRect(840, 320, 0, 0).topLeft());
        QCOMPARE(f.btnHome->geometry(), twipsRect(0, 1800, 820, 495));
    }

    void tooSmallSkipsOnlyTheStepsThatWouldGoNegative()
    {
        TestApp t;
        Form1& f = t.start();
        f.resize(twips(Form1::kClientWidth), twips(Form1::kClientHeight));
        f.Form_Resize();
        t.form2().show();
        // Too narrow for the browser and the address box, tall enough for
        // the browser's height.
        f.resize(twips(600), twips(5000));
        f.Form_Resize();
        // A width that would come out negative is not applied, so both controls keep the one from
        // the earlier layout. Height is worked out on its own and still changes.
        QCOMPARE(f.wb1->width(), twips(13935));
        QCOMPARE(f.tbxURL->width(), twips(13215));
        // Uses the height the window really has, which may differ from the one asked for.
        QCOMPARE(f.wb1->height(), twips(toTwips(f.height()) + Form1::kFrameHeight - 745));
        QVERIFY(!t.form2().isVisible());
    }

    void hostSizeRequestRestoresTheDesignPlacement()
    {
        TestApp t;
        Form1& f = t.start();
        f.resize(twips(Form1::kClientWidth) + 500, twips(Form1::kClientHeight) + 500);
        f.Form_Resize();
        int cx = 100;
        int cy = 50;
        // The slot answers through the two int references, so it has to run during the emit for
        // the new values to be seen below. The 100 and 50 passed in are overwritten with the
        // design size in twips, not pixels.
        emit t.browser->clientToHostWindow(cx, cy);
        QCOMPARE(cx, 13935);
        QCOMPARE(cy, 9050);
        QCOMPARE(f.wb1->geometry(), twipsRect(840, 320, 13935, 9050));
    }

    void shutdownClosesAboutRegistrationEditorThenMainAndWritesNothing()
    {
        TestApp t;
        Form1& f = t.start();
        f.show();
        CloseOrder watcher;
        for (QWidget* w :
             std::initializer_list<QWidget*>{&f, &t.form2(), &t.form3(), &t.app->frmAbout()})
            w->installEventFilter(&watcher);
        // Unsaved text in both windows shows that shutdown drops it: the folder must still hold no
        // files at the end.
        t.form2().txtTitle->setText("unsaved");
        t.form3().Text1->setText("unsaved@example.test");
        f.Command1_Click();
        // Form1 goes last, after the windows that depend on the running application have had their
        // close events.
        QCOMPARE(watcher.order, (QStringList{"frmAbout", "Form3", "form2", "Form1"}));
        QVERIFY(!f.isVisible());
        QCOMPARE(QDir(t.dir.path()).entryList(QDir::Files), QStringList());
    }

    void closingTheMainWindowRunsTheSameShutdown()
    {
        TestApp t;
        Form1& f = t.start();
        f.show();
        // QPointer turns null when its object is deleted, so it can tell a deleted editor from a
        // hidden one.
        QPointer<Form2> editor = &t.form2();
        editor->show();
        f.close();
        QVERIFY(!editor->isVisible());
        // Runs the pending deletions. Here the editor is really deleted, while its own close box
        // only hides it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(editor.isNull());
    }

    void buttonsShowTheWindowsModeless()
    {
        TestApp t;
        Form1& f = t.start();
        f.btnConfigure_Click();
        f.Command3_Click();
        f.Command2_Click();
        QVERIFY(t.form2().isVisible() && t.form3().isVisible() && t.app->frmAbout().isVisible());
        QVERIFY(!t.form2().isModal() && !t.form3().isModal() && !t.app->frmAbout().isModal());
        // Without a parent the editor is a window of its own and is not kept above the main
        // window.
        QVERIFY(t.form2().parentWidget() == nullptr);
        // The About window's OK discards it; the next use makes a new one.
        FrmAbout* first = &t.app->frmAbout();
        first->cmdOK_Click();
        QVERIFY(&t.app->frmAbout() != first || !t.app->hasFrmAbout());
    }

    void versionNumbersJoinTheirDecimalTexts_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<int>("joined");
        QTest::newRow("1.2.2") << 1 << 2 << 2 << 122;
        // The decimal texts are put side by side, not weighted by place: "1", "10" and "0" give
        // 1100.
        QTest::newRow("1.10.0") << 1 << 10 << 0 << 1100;
        QTest::newRow("1.9.9") << 1 << 9 << 9 << 199;
        QTest::newRow("2.0.0") << 2 << 0 << 0 << 200;
    }
    void versionNumbersJoinTheirDecimalTexts()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(int, joined);
        QCOMPARE(UpdateCheck::joinedVersion(major, minor, revision), joined);
    }

    // The rows lie around 122: 123 and 1100 are newer and ask, while 122, 121 and texts that are
    // no number do not.
    void updateStepAsksOnlyForANewerMarker_data()
    {
        QTest::addColumn<QString>("marker");
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("downloads");
        QTest::newRow("123, Yes") << "123" << Toolkit::Answer::Yes << true << true;
        QTest::newRow("123, No") << "123" << Toolkit::Answer::No << true << false;
        QTest::newRow("1100") << "1100\n" << Toolkit::Answer::Yes << true << true;
        QTest::newRow("122") << "122" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("older") << "121" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("text") << "version two" << Toolkit::Answer::Yes << false << false;
        QTest::newRow("empty") << "" << Toolkit::Answer::Yes << false << false;
    }
    void updateStepAsksOnlyForANewerMarker()
    {
        QFETCH(QString, marker);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, downloads);
        TestApp t;
        t.start();
        t.browser->navigations.clear();
        // This is the text the browser hands over for the completed page, so it must be set before
        // complete is called.
        t.browser->plainText = marker;
        t.toolkit.answers = {answer};
        t.browser->complete("http://maker.test/nextver.txt");
        QCOMPARE(t.toolkit.shown.size(), asked ? 1 : 0);
        if (asked) {
            const Toolkit::Message& m = t.toolkit.shown.first();
            QCOMPARE(m.prompt,
                     QStringLiteral("An update is available. Would you like to download it now?"));
            QCOMPARE(m.title, QStringLiteral("New update available"));
            QCOMPARE(m.buttons, Toolkit::Buttons::YesNo);
            QCOMPARE(m.defaultButton, Toolkit::Answer::Yes);
        }
        QCOMPARE(t.browser->navigations,
                 downloads ? QStringList{"http://maker.test/software/quillcast.zip"}
                           : QStringList{});
        // Exactly one of two things follows: Yes starts the download, and all else, a No included,
        // requests the home page.
        QCOMPARE(t.browser->requests, downloads ? QStringList{} : QStringList{"home"});
        // The marker completing again right after: nothing at all.
        t.browser->complete("http://maker.test/nextver.txt");
        QCOMPARE(t.toolkit.shown.size(), asked ? 1 : 0);
        QCOMPARE(int(t.browser->requests.size()), downloads ? 0 : 1);
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
