/*
 * Steps through the site list with the main window's Next and Previous and checks the site opened,
 * the position shown and the beeps. The position is the selection in the article editor's list
 * box, so clicks there and steps in the main window act on the same state. A step moves the
 * selection first and then opens the entry if it is a web address; at either end, or on an
 * unusable entry, it beeps. Each test calls startWith() before it uses the app, and beeps add up
 * within a test, so the expected counts grow.
 */
#include "support/TestApp.h"

#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

class TestStepping : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Gives the test a new app with the given sites, which the list box sorts, and nothing
    // selected. The new app is built before the assignment destroys the one of the previous test.
    void startWith(const QStringList& sites)
    {
        t = std::make_unique<TestApp>();
        t->start();
        t->articleEditor().siteList->addEntries(sites);
        // Cleared so that later comparisons see only what the steps opened.
        t->browser->navigations.clear();
    }

private slots:
    void aClickThatHitsNoEntryKeepsThePosition_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("click") << "click";
        QTest::newRow("double click") << "double click";
        QTest::newRow("press and drag") << "drag";
        QTest::newRow("ctrl click") << "ctrl click";
    }
    void aClickThatHitsNoEntryKeepsThePosition()
    {
        // At site 5 of 5, a click below the last entry, Cancel, Next Site:
        // still at the last site, so Next Site beeps.
        startWith({"http://a.test/", "http://b.test/", "http://c.test/", "http://d.test/",
                   "http://e.test/"});
        QFETCH(QString, gesture);
        MainWindow& f = t->mainWindow();
        ArticleEditor& editor = t->articleEditor();
        // The first step goes from no selection to index 0, so five steps end at index 4, the last
        // entry.
        for (int i = 0; i < 5; ++i)
            f.nextSite();
        editor.show();
        // The item rectangles used below are reliable only once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        SiteListBox& list = *editor.siteList;
        const QRect last = list.visualItemRect(list.item(4));
        // The two checks that follow make sure that this point lies inside the visible list and
        // yet on no entry; otherwise the gestures would test something else.
        const QPoint below(last.center().x(), last.bottom() + 20);
        QVERIFY(below.y() < list.viewport()->height());
        QVERIFY(!list.indexAt(below).isValid());
        QWidget* viewport = list.viewport();
        if (gesture == "click") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
        } else if (gesture == "double click") {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, below);
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, below);
        } else if (gesture == "ctrl click") {
            QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, below);
        } else {
            QTest::mousePress(viewport, Qt::LeftButton, {}, below);
            QTest::mouseMove(viewport, below + QPoint(0, 15));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, below + QPoint(0, 15));
        }
        QCOMPARE(list.selectedIndex(), 4);
        editor.cancelButton->click();
        // Taken after the five opening steps, so that an equal count later means the beeping step
        // opened nothing.
        const int navigations = int(t->browser->navigations.size());
        f.nextSite();
        QCOMPARE(t->toolkit.beeps, 1);
        QCOMPARE(int(t->browser->navigations.size()), navigations);
        // Going back to d.test, index 3, proves that the position was still 4 and not lost or
        // reset.
        f.previousSite();
        QCOMPARE(t->browser->navigations.last(), QStringLiteral("http://d.test/"));
    }

    void aClickOnAnEntryStillMovesThePosition()
    {
        startWith({"http://a.test/", "http://b.test/", "http://c.test/"});
        ArticleEditor& editor = t->articleEditor();
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        SiteListBox& list = *editor.siteList;
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(1)).center());
        // The click selects b.test without opening it; the step then goes on from there to c.test.
        QCOMPARE(list.selectedIndex(), 1);
        t->mainWindow().nextSite();
        QCOMPARE(t->browser->navigations.last(), QStringLiteral("http://c.test/"));
    }

    void emptyListBeepsBothWays()
    {
        startWith({});
        MainWindow& f = t->mainWindow();
        // A wrong total on purpose: the steps must see the empty list itself, not this label, and
        // a step that only beeps leaves the label as it is.
        f.totalLabel->setText("7");
        f.nextSite();
        f.previousSite();
        QCOMPARE(t->toolkit.beeps, 2);
        QVERIFY(t->browser->navigations.isEmpty());
        QCOMPARE(f.currentLabel->text(), QStringLiteral("0"));
        QCOMPARE(f.totalLabel->text(), QStringLiteral("7"));
    }

    void entriesThatAreNoWebAddressBeepAndKeepThePosition_data()
    {
        QTest::addColumn<QString>("entry");
        // Each of these entries contains "http:" somewhere after its own scheme, so a search for
        // that text anywhere in the entry would let them through.
        QTest::newRow("data") << "data:text/html,<script>alert(1)</script>//http:";
        QTest::newRow("file") << "file:///etc/passwd#http:";
        QTest::newRow("javascript") << "javascript:alert('http:')";
        QTest::newRow("ftp") << "ftp://files.test/http:";
    }
    void entriesThatAreNoWebAddressBeepAndKeepThePosition()
    {
        QFETCH(QString, entry);
        startWith({"http://a.test/", entry});
        MainWindow& f = t->mainWindow();
        SiteListBox& list = *t->articleEditor().siteList;
        const int index = list.entries().indexOf(entry);
        // Where the entry sorts depends on its scheme: data, file and ftp come before http at
        // index 0, javascript after it at 1. Selecting the one before, or -1 for none, makes the
        // next step land on it.
        list.setSelectedIndex(index - 1);
        f.nextSite(); // onto the entry
        QCOMPARE(list.selectedIndex(), index);
        // The position moves onto the entry although it is not opened, so the author can step past
        // it.
        QCOMPARE(f.currentLabel->text(), QString::number(index + 1));
        QCOMPARE(t->toolkit.beeps, 1);
        QVERIFY(t->browser->navigations.isEmpty());
        // Resuming there by double-click does not open it either.
        t->articleEditor().resumeAtSelectedSite();
        QCOMPARE(t->toolkit.beeps, 2);
        QVERIFY(t->browser->navigations.isEmpty());
        // The web address beside it still opens.
        list.setSelectedIndex(1 - index);
        t->articleEditor().resumeAtSelectedSite();
        QCOMPARE(t->browser->navigations, QStringList{"http://a.test/"});
    }

    void stepsThroughTheSortedListAndBeepsAtTheEnds()
    {
        startWith({"http://c.test/", "http://A.test/", "http://b.test/"});
        MainWindow& f = t->mainWindow();
        f.previousSite();
        // With nothing selected there is nothing to go back to, so Previous beeps instead of
        // wrapping round to the end.
        QCOMPARE(t->toolkit.beeps, 1);
        f.nextSite();
        QCOMPARE(t->articleEditor().siteList->selectedIndex(), 0);
        QCOMPARE(f.currentLabel->text(), QStringLiteral("1"));
        QCOMPARE(f.totalLabel->text(), QStringLiteral("3"));
        f.nextSite();
        f.nextSite();
        f.nextSite(); // at the last entry
        // Four steps over three entries: the fourth beeps and keeps the position at 3.
        QCOMPARE(t->toolkit.beeps, 2);
        QCOMPARE(t->browser->navigations,
                 (QStringList{"http://A.test/", "http://b.test/", "http://c.test/"}));
        QCOMPARE(f.currentLabel->text(), QStringLiteral("3"));
        f.previousSite();
        QCOMPARE(t->browser->navigations.last(), QStringLiteral("http://b.test/"));
        QCOMPARE(f.currentLabel->text(), QStringLiteral("2"));
        f.previousSite();
        f.previousSite();
        QCOMPARE(t->toolkit.beeps, 3);
        QCOMPARE(f.currentLabel->text(), QStringLiteral("1"));
    }

    void entriesAreNavigatedExactlyAsStored()
    {
        startWith({"", " http://spaced.test/ "});
        t->mainWindow().nextSite(); // an empty entry is no address: it beeps
        t->mainWindow().nextSite();
        QCOMPARE(t->toolkit.beeps, 1);
        // The spaces around the address are kept in what is opened. The beep on the first entry
        // still moved the position, hence label 2.
        QCOMPARE(t->browser->navigations, (QStringList{" http://spaced.test/ "}));
        QCOMPARE(t->mainWindow().currentLabel->text(), QStringLiteral("2"));
    }

    void positionAndCountAreReadAfreshOnEveryPress()
    {
        startWith({"http://a.test/", "http://b.test/"});
        MainWindow& f = t->mainWindow();
        t->articleEditor().siteList->setSelectedIndex(1); // the author clicked the entry
        f.nextSite();
        QCOMPARE(t->toolkit.beeps, 1);
        t->articleEditor().siteList->addEntry("http://c.test/");
        f.nextSite();
        // The step beeped at the end of two entries; with a third added, the same press finds
        // index 2.
        QCOMPARE(t->browser->navigations, QStringList{"http://c.test/"});
        QCOMPARE(f.totalLabel->text(), QStringLiteral("3"));
    }

    void accessKeysPressTheButtons()
    {
        startWith({"http://a.test/", "http://b.test/"});
        MainWindow& f = t->mainWindow();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        // Access keys are looked up only in the active window, so sending them earlier would press
        // nothing.
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Through the window, as the keyboard delivers them, so that the
        // access keys are looked up.
        // A pressed access key animates the button's click, which lands a
        // moment later.
        QTest::keyClick(f.windowHandle(), Qt::Key_N, Qt::AltModifier);
        // Waiting out each animated click before the next key keeps the presses apart, so that
        // each one counts as a step.
        QTRY_COMPARE(t->browser->navigations.size(), 1);
        QTest::keyClick(f.windowHandle(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(t->browser->navigations.size(), 2);
        QTest::keyClick(f.windowHandle(), Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(t->browser->navigations.size(), 3);
        QCOMPARE(t->browser->navigations,
                 (QStringList{"http://a.test/", "http://b.test/", "http://a.test/"}));
    }
};

QTEST_MAIN(TestStepping)
#include "test_stepping.moc"
