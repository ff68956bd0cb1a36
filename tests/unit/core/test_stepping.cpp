#include "TestApp.h"

#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

class TestStepping : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestApp> t;

    void startWith(const QStringList& sites)
    {
        t = std::make_unique<TestApp>();
        t->start();
        t->form2().List1->addEntries(sites);
        t->browser->navigations.clear();
    }

private slots:
    void emptyListBeepsBothWays()
    {
        startWith({});
        Form1& f = t->form1();
        f.lblTotal->setText("7");
        f.btnNext_Click();
        f.btnPrevious_Click();
        QCOMPARE(t->toolkit.beeps, 2);
        QVERIFY(t->browser->navigations.isEmpty());
        QCOMPARE(f.lblCurrent->text(), QStringLiteral("0"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("7"));
    }

    void stepsThroughTheSortedListAndBeepsAtTheEnds()
    {
        startWith({"http://c.test/", "http://A.test/", "http://b.test/"});
        Form1& f = t->form1();
        f.btnPrevious_Click();
        QCOMPARE(t->toolkit.beeps, 1);
        f.btnNext_Click();
        QCOMPARE(t->form2().List1->selectedIndex(), 0);
        QCOMPARE(f.lblCurrent->text(), QStringLiteral("1"));
        QCOMPARE(f.lblTotal->text(), QStringLiteral("3"));
        f.btnNext_Click();
        f.btnNext_Click();
        f.btnNext_Click(); // at the last entry
        QCOMPARE(t->toolkit.beeps, 2);
        QCOMPARE(t->browser->navigations,
                 (QStringList{"http://A.test/", "http://b.test/", "http://c.test/"}));
        QCOMPARE(f.lblCurrent->text(), QStringLiteral("3"));
        f.btnPrevious_Click();
        QCOMPARE(t->browser->navigations.last(), QStringLiteral("http://b.test/"));
        QCOMPARE(f.lblCurrent->text(), QStringLiteral("2"));
        f.btnPrevious_Click();
        f.btnPrevious_Click();
        QCOMPARE(t->toolkit.beeps, 3);
        QCOMPARE(f.lblCurrent->text(), QStringLiteral("1"));
    }

    void entriesAreNavigatedExactlyAsStored()
    {
        startWith({"", " http://spaced.test/ "});
        t->form1().btnNext_Click();
        t->form1().btnNext_Click();
        QCOMPARE(t->browser->navigations, (QStringList{"", " http://spaced.test/ "}));
        QCOMPARE(t->form1().lblCurrent->text(), QStringLiteral("2"));
    }

    void positionAndCountAreReadAfreshOnEveryPress()
    {
        startWith({"http://a.test/", "http://b.test/"});
        Form1& f = t->form1();
        t->form2().List1->setSelectedIndex(1); // the author clicked the entry
        f.btnNext_Click();
        QCOMPARE(t->toolkit.beeps, 1);
        t->form2().List1->addEntry("http://c.test/");
        f.btnNext_Click();
        QCOMPARE(t->browser->navigations, QStringList{"http://c.test/"});
        QCOMPARE(f.lblTotal->text(), QStringLiteral("3"));
    }

    void accessKeysPressTheButtons()
    {
        startWith({"http://a.test/", "http://b.test/"});
        Form1& f = t->form1();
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
