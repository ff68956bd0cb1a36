/*
 * Drives the article editor Form2 inside a TestApp, which supplies a folder for the files, a
 * browser and feeds that record or answer requests, and a toolkit that records message boxes and
 * gives prepared answers. The tests follow the article from typed text through the counters to the
 * saved files and back after a restart, then cover the site list with its delete, double click and
 * refresh. Most steps call the handlers directly; a few send real key events. Prepared answers
 * have to be set before the step that asks.
 */
#include "TestApp.h"
#include "support/Files.h"

#include "platform/TextFile.h"
#include <QDir>
#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

} // namespace

class TestForm2 : public QObject
{
    Q_OBJECT

private slots:
    void countersFollowEveryChange()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        f.show();
        QTest::keyClicks(f.txtSummary, "ab");
        QCOMPARE(f.lblSummary->text(), QStringLiteral("2"));
        QTest::keyClick(f.txtSummary, Qt::Key_Return);
        // Return adds a carriage return and a line feed, so the count goes from 2 to 4.
        QCOMPARE(f.lblSummary->text(), QStringLiteral("4"));
        QTest::keyClicks(f.txtSummary, "cd");
        QCOMPARE(f.lblSummary->text(), QStringLiteral("6"));
        QCOMPARE(f.txtSummary->text(), QStringLiteral("ab\r\ncd"));
        f.txtTitle->setText(QString::fromUtf8("Né"));
        // Characters are counted, not bytes: the text has two characters but three bytes in UTF-8.
        QCOMPARE(f.lblTitle->text(), QStringLiteral("2"));
        f.txtBody->setText("x\r\n\r\n");
        QCOMPARE(f.lblBody->text(), QStringLiteral("5"));
        f.txtBody->setText("");
        QCOMPARE(f.lblBody->text(), QStringLiteral("0"));
    }

    void saveWritesTheSixFilesByteForByteAndHides()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        // Added out of order on purpose: the saved file below has them sorted.
        f.List1->addEntries({"http://b.test/", "http://A.test/"});
        f.txtTitle->setText("Eight ch");
        f.txtSummary->setText("ab\r\ncd");
        f.txtBody->setText(QString::fromUtf8("body é\r\n"));
        f.txtResource->setText(QString());
        f.txtKeywords->setText("k1,k2");
        f.show();
        QVERIFY(f.Command1_Click());
        QVERIFY(!f.isVisible());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray("http://A.test/\r\nhttp://b.test/\r\n"));
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("Eight ch\r\n"));
        QCOMPARE(bytesOf(t.path("summary.dll")), QByteArray("ab\r\ncd\r\n"));
        // The text's own line break is kept and the file adds one more to end the value. The
        // accented letter takes two bytes in UTF-8.
        QCOMPARE(bytesOf(t.path("body.dll")), QByteArray("body \xc3\xa9\r\n\r\n"));
        // An empty text still writes its closing line break, so the file is not empty.
        QCOMPARE(bytesOf(t.path("resource.dll")), QByteArray("\r\n"));
        QCOMPARE(bytesOf(t.path("keywords.dll")), QByteArray("k1,k2\r\n"));
        QCOMPARE(t.toolkit.shown.size(), 0);
    }

    // Saves, restarts on the same folder and compares, twice over. The second round would show a
    // text that gains or loses a line break with each save and load, which a single round could
    // miss.
    void savedArticleComesBackExactlyAfterARestart()
    {
        TestApp t;
        t.start();
        const QStringList texts{"Title", "ab\r\ncd", "Body ends with a break\r\n", "", "one two"};
        for (int i = 0; i < 5; ++i)
            t.form2().appendPartText(i, texts[i]);
        t.form2().List1->addEntries({"http://x.test/", "http://y.test/"});
        QVERIFY(t.form2().Command1_Click());
        for (int round = 0; round < 2; ++round) {
            // The old application has to be gone before the next start, so the texts compared
            // below can only come from the files.
            t.app.reset();
            t.start();
            for (int i = 0; i < 5; ++i)
                QCOMPARE(t.form2().partText(i), texts[i]);
            QCOMPARE(t.form2().List1->entries(), (QStringList{"http://x.test/", "http://y.test/"}));
            // The list was saved a moment ago and so counts as fresh, which makes the start
            // request the marker page.
            QCOMPARE(t.browser->navigations, QStringList{"http://maker.test/nextver.txt"});
            QCOMPARE(t.form2().lblSummary->text(), QStringLiteral("6"));
            QVERIFY(t.form2().Command1_Click());
        }
    }

    void emptyListSavesAnEmptyFile()
    {
        TestApp t;
        t.start();
        QVERIFY(t.form2().Command1_Click());
        // With no entries there is not even a line break, unlike an empty text, which writes one.
        QCOMPARE(bytesOf(t.path("ADConfig.dll")), QByteArray());
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("\r\n"));
    }

    void cancelOnlyHides()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        f.txtBody->setText("edited");
        f.show();
        f.Command2_Click();
        QVERIFY(!f.isVisible());
        QVERIFY(!QFile::exists(t.path("body.dll")));
        // Cancel does not roll back: the edit stays in the hidden window, though no file was
        // written.
        QCOMPARE(f.txtBody->text(), QStringLiteral("edited"));
    }

    void closeBoxHidesAndKeepsTheArticle()
    {
        TestApp t;
        t.start();
        Form2* before = &t.form2();
        before->txtTitle->setText("kept");
        before->List1->addEntry("http://kept.test/");
        before->show();
        // QWidget::close returns false when the window refuses the close event; here it hides
        // itself instead.
        QVERIFY(before->close() == false);
        QVERIFY(!before->isVisible());
        // Runs any deletion that was put off, so a window marked for deletion would be gone before
        // the comparisons below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(&t.form2(), before);
        QCOMPARE(t.form2().txtTitle->text(), QStringLiteral("kept"));
        QCOMPARE(t.form2().List1->count(), 1);
    }

    void failedSaveNamesTheFileAndStaysOpen()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        // A folder in the way of "body.dll" makes that one file unwritable.
        QVERIFY(QDir(t.dir.path()).mkdir("body.dll"));
        // Known old content in a file that comes after body.dll in the save order shows whether
        // saving went on past the failure.
        QVERIFY(TextFile::writeValues(t.path("keywords.dll"), {"old keywords"}));
        f.txtTitle->setText("new title");
        f.txtKeywords->setText("new keywords");
        f.show();
        QVERIFY(!f.Command1_Click());
        QVERIFY(f.isVisible());
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY(t.toolkit.shown.first().prompt.contains("body.dll"));
        // Saving stops at the first file that fails: the title before it is already new, the
        // keywords after it are still old. A failed save can thus leave old and new parts side by
        // side.
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("new title\r\n"));
        QCOMPARE(bytesOf(t.path("keywords.dll")), QByteArray("old keywords\r\n"));
    }

    void deleteAsksAndRemovesOnOk_data()
    {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("Delete, OK") << 46 << Toolkit::Answer::Ok << 4;
        QTest::newRow("keypad decimal point, OK") << 110 << Toolkit::Answer::Ok << 4;
        QTest::newRow("Delete, Cancel") << 46 << Toolkit::Answer::Cancel << 5;
        // OK is prepared here too, so a question asked by mistake would remove an entry and fail
        // the row.
        QTest::newRow("another key") << 40 << Toolkit::Answer::Ok << 5;
    }
    void deleteAsksAndRemovesOnOk()
    {
        QFETCH(int, keyCode);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(int, remaining);
        TestApp t;
        t.start();
        Form2& f = t.form2();
        f.List1->addEntries({"http://a/", "http://b/", "http://c/", "http://d/", "http://e/"});
        f.List1->setSelectedIndex(2);
        t.toolkit.answers = {answer};
        f.List1_KeyUp(keyCode);
        QCOMPARE(f.List1->count(), remaining);
        QCOMPARE(f.Label10->text(), QString::number(remaining));
        if (keyCode == 46 || keyCode == 110) {
            QCOMPARE(t.toolkit.shown.size(), 1);
            const Toolkit::Message& m = t.toolkit.shown.first();
            QCOMPARE(m.prompt, QStringLiteral("Are you sure you want to delete http://c/?"));
            QCOMPARE(m.title, QStringLiteral("Confirm Delete?"));
            QCOMPARE(m.buttons, Toolkit::Buttons::OkCancel);
            // Cancel is the default button, so confirming without a choice keeps the entry.
            QCOMPARE(m.defaultButton, Toolkit::Answer::Cancel);
            QCOMPARE(m.icon, Toolkit::Icon::Critical);
        } else {
            QVERIFY(t.toolkit.shown.isEmpty());
        }
        // Removing the entry clears the selection to -1; a cancelled or ignored key leaves it at
        // 2.
        QCOMPARE(f.List1->selectedIndex(), remaining == 4 ? -1 : 2);
        QVERIFY(!f.List1->entries().contains("http://c/") || remaining == 5);
    }

    // Sends real key events in place of calling List1_KeyUp, to check that Qt keys are translated
    // into the codes the handler knows.
    void keypadKeysReachTheHandlerWithTheirCodes()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        f.List1->addEntries({"http://a/", "http://b/"});
        f.show();
        f.List1->setSelectedIndex(0);
        t.toolkit.answers = {Toolkit::Answer::Ok};
        QTest::keyClick(f.List1, Qt::Key_Period, Qt::KeypadModifier);
        QCOMPARE(f.List1->entries(), QStringList{"http://b/"});
        t.toolkit.answers = {Toolkit::Answer::Ok};
        // The first removal cleared the selection, so it has to be set again before the next key.
        f.List1->setSelectedIndex(0);
        QTest::keyClick(f.List1, Qt::Key_Delete);
        QCOMPARE(f.List1->count(), 0);
        QCOMPARE(f.Label10->text(), QStringLiteral("0"));
    }

    void deleteWithNothingSelectedRemovesNothing()
    {
        TestApp t;
        t.start();
        t.form2().List1->addEntry("http://a/");
        t.form2().List1_KeyUp(46);
        // The question is asked even without a selection, with nothing where the address would
        // stand, and the list stays whole.
        QCOMPARE(t.toolkit.shown.first().prompt,
                 QStringLiteral("Are you sure you want to delete ?"));
        QCOMPARE(t.form2().List1->count(), 1);
    }

    void doubleClickResumesThereAndSaves()
    {
        TestApp t;
        t.start();
        Form2& f = t.form2();
        f.List1->addEntries({"http://a/", "http://b/", "http://c/"});
        f.txtTitle->setText("T");
        f.show();
        t.browser->navigations.clear();
        // The last of three entries is chosen so that the next step has no site left and beeps.
        f.List1->setSelectedIndex(2);
        f.List1_DblClick();
        QCOMPARE(t.browser->navigations, QStringList{"http://c/"});
        QVERIFY(!f.isVisible());
        QCOMPARE(bytesOf(t.path("ADConfig.dll")),
                 QByteArray("http://a/\r\nhttp://b/\r\nhttp://c/\r\n"));
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("T\r\n"));
        // The next step continues after the resumed site: here, the end.
        t.form1().btnNext_Click();
        QCOMPARE(t.toolkit.beeps, 1);
    }

    void refreshReplacesTheListFromTheFeed()
    {
        TestApp t;
        t.feeds.documents["http://maker.test/directory/rss.php?c=473"] =
            "<rss><channel><item><link>http://new.test/</link></item></channel></rss>";
        t.start();
        Form2& f = t.form2();
        f.List1->addEntries({"http://old1/", "http://old2/"});
        f.List1->setSelectedIndex(1);
        // The handler replaces the list before it returns, so the checks need no waiting. The old
        // entries and the selection go, and Form1's total follows, but the new list is not written
        // to disk.
        f.btnRefreshList_Click();
        QCOMPARE(f.List1->entries(), QStringList{"http://new.test/"});
        QCOMPARE(f.List1->selectedIndex(), -1);
        QCOMPARE(t.form1().lblTotal->text(), QStringLiteral("1"));
        QVERIFY(!QFile::exists(t.path("ADConfig.dll")));
    }
};

QTEST_MAIN(TestForm2)
#include "test_form2.moc"
