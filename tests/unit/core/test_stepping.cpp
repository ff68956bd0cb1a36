/*
 * Steps the main window through a site list and checks what each press leaves behind: beeps,
 * browser navigations, and the current and total labels. Tests begin with startWith, which builds
 * a running application around a given list, then press next or previous by direct call or by
 * access key. The list sorts its entries, so expected positions follow sorted order and not the
 * order in which a test names them.
 */
#include "TestApp.h"

#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

class TestStepping : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    // Replaces the application of the test before, so beeps, labels and selection begin afresh.
    // The navigation log is cleared last, so that anything opened during start-up does not count
    // in the comparisons.
    void startWith(const QStringList& sites)
    {
        t = std::make_unique<TestApp>();
        t->start();
        t->articleEditor().siteList->addEntries(sites);
        t->browser->navigations.clear();
    }

private slots:
    void emptyListBeepsBothWays()
    {
        startWith({});
        MainWindow& f = t->mainWindow();
        // A total that an empty list could not produce: finding 7 again at the end shows that a
        // refused press leaves this label alone, while the current label reads 0.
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
        // Sorting puts data, file and ftp before http, so index is 0 for them, and 1 for
        // javascript. Selecting index - 1, which is -1 for no selection, makes the next press land
        // on the entry; 1 - index later picks the other one.
        const int index = list.entries().indexOf(entry);
        list.setSelectedIndex(index - 1);
        f.nextSite(); // onto the entry
        QCOMPARE(list.selectedIndex(), index);
        // The press moves the position even though nothing opens; the label counts from 1, the
        // list from 0.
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
        // Nothing is selected yet, so there is nothing before the position and the press beeps.
        // The next press then starts at index 0.
        f.previousSite();
        QCOMPARE(t->toolkit.beeps, 1);
        f.nextSite();
        QCOMPARE(t->articleEditor().siteList->selectedIndex(), 0);
        QCOMPARE(f.currentLabel->text(), QStringLiteral("1"));
        QCOMPARE(f.totalLabel->text(), QStringLiteral("3"));
        f.nextSite();
        // These two presses reach indexes 1 and 2; the one after them finds no further entry,
        // which makes the second beep and adds no navigation.
        f.nextSite();
        f.nextSite(); // at the last entry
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
        // The empty entry sorts first, so the first press lands on it and the second on position
        // 2. The spaces around the address must reach the browser untrimmed.
        startWith({"", " http://spaced.test/ "});
        t->mainWindow().nextSite(); // an empty entry is no address: it beeps
        t->mainWindow().nextSite();
        QCOMPARE(t->toolkit.beeps, 1);
        QCOMPARE(t->browser->navigations, (QStringList{" http://spaced.test/ "}));
        QCOMPARE(t->mainWindow().currentLabel->text(), QStringLiteral("2"));
    }

    void positionAndCountAreReadAfreshOnEveryPress()
    {
        startWith({"http://a.test/", "http://b.test/"});
        MainWindow& f = t->mainWindow();
        t->articleEditor().siteList->setSelectedIndex(1); // the author clicked the entry
        // Index 1 is the last of two, so this press beeps. Had the window kept its own position
        // from start-up, it would have opened the first entry instead.
        f.nextSite();
        QCOMPARE(t->toolkit.beeps, 1);
        t->articleEditor().siteList->addEntry("http://c.test/");
        f.nextSite();
        QCOMPARE(t->browser->navigations, QStringList{"http://c.test/"});
        QCOMPARE(f.totalLabel->text(), QStringLiteral("3"));
    }

    void accessKeysPressTheButtons()
    {
        startWith({"http://a.test/", "http://b.test/"});
        MainWindow& f = t->mainWindow();
        // Access keys are matched in the active window only, so the window must be shown and
        // active before the first key is sent.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        // Through the window, as the keyboard delivers them, so that the
        // access keys are looked up.
        // A pressed access key animates the button's click, which lands a
        // moment later.
        QTest::keyClick(f.windowHandle(), Qt::Key_N, Qt::AltModifier);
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
