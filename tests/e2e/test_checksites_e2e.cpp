// Check Sites and Remove Dead Sites from the article editor, with the real
// windows: the dialogs belong to the editor, and a check where most sites
// look dead asks again before they are removed.

#include "E2eApp.h"
#include "support/Geometry.h"

#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"

using namespace quillcast;
using namespace quillcast::test;

namespace {

// How far apart two centres may be: the guess at a frame that offscreen
// windows do not have, and rounding.
constexpr int kCentreSlack = 40;

bool nearlyCentred(const QRect& inner, const QRect& outer)
{
    return (inner.center() - outer.center()).manhattanLength() <= kCentreSlack;
}

} // namespace

class TestCheckSitesE2e : public QObject
{
    Q_OBJECT

private slots:
    // The author starts the check in the editor and browses in the main
    // window meanwhile; the progress and the summary still come up over the
    // editor, and after the summary the editor has the focus again.
    void dialogsBelongToTheEditor()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "4", "--site-mode", "4=silent"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4}));
        MainWindow& main = t.start();
        main.configureArticleButton->click();
        ArticleEditor& editor = t.articleEditor();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Away from the main window, so that centring on either tells them apart.
        editor.move(main.frameGeometry().right() - editor.width() / 2, 400);
        editor.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &editor);
        editor.titleEdit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), editor.titleEdit);

        SiteCheckRun& run = t.app->siteCheckRun();
        run.checker().setTimeout(std::chrono::milliseconds(1500)); // for the silent site
        editor.checkSitesAction->trigger();
        QProgressDialog* progress = run.progressDialog();
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->parentWidget()->window(), &editor);
        QVERIFY2(nearlyCentred(progress->frameGeometry(), editor.frameGeometry()),
                 qPrintable(describe(progress->frameGeometry()) + " over " +
                            describe(editor.frameGeometry())));

        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);

        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 30000);
        QCOMPARE(t.boxes.texts.first(),
                 QStringLiteral("Checked 4 sites: 3 alive, 1 dead, 0 moved, 0 not a directory."));
        QCOMPARE(t.boxes.owners.first(), &editor);
        QVERIFY2(nearlyCentred(t.boxes.frames.first(), editor.frameGeometry()),
                 qPrintable(describe(t.boxes.frames.first()) + " over " +
                            describe(editor.frameGeometry())));
        // Answered with OK: the editor is active and its box has the keys.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QApplication::activeWindow(), &editor);
        QCOMPARE(QApplication::focusWidget(), editor.titleEdit);
    }

    // The whole way, with a site that sends an endless header at full speed
    // from the simulator's process, sorted first among ten ordinary ones:
    // only that site is dead, and only it leaves the saved list.
    void floodingSiteAloneIsRemovedAndSaved()
    {
        E2eApp t;
        // Site 9 is 127.0.0.10, first in the list's order.
        QVERIFY(t.startSimulator({"--sites", "11", "--site-mode", "9=header-flood"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
        MainWindow& main = t.start();
        main.configureArticleButton->click();
        ArticleEditor& editor = t.articleEditor();
        SiteListBox& list = *editor.siteList;
        QCOMPARE(list.entry(0), t.sim.siteUrl(9));
        editor.checkSitesAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!t.app->siteCheckRun().isRunning(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 10000);
        QCOMPARE(t.boxes.texts.first(),
                 QStringLiteral("Checked 11 sites: 10 alive, 1 dead, 0 moved, 0 not a directory."));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        const QString mark = list.model()->index(0, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(mark.startsWith(QLatin1String("Dead: headers too long")), qPrintable(mark));

        t.boxes.answers = {QMessageBox::Yes};
        editor.removeDeadSitesAction->trigger();
        QCOMPARE(t.boxes.texts.size(), 2);
        QCOMPARE(t.boxes.texts.at(1), QStringLiteral("Remove the 1 dead site from the list?"));
        editor.saveButton->click();
        QStringList expected;
        for (int site : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11})
            expected.append(t.sim.siteUrl(site));
        expected.sort();
        QTRY_VERIFY(QFileInfo(t.path("ADConfig.dll")).size() > 0);
        QStringList saved = QString::fromUtf8(bytesOf(t.path("ADConfig.dll")))
                                .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        saved.sort();
        QCOMPARE(saved, expected);
    }

    // Two sites of eight dead is the sites' doing; five of eight more
    // likely the author's connection, and that is asked about once more.
    void mostlyDeadCheckAsksAgainBeforeRemoving_data()
    {
        QTest::addColumn<QList<int>>("refusing");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("left");
        using Answers = QList<QMessageBox::StandardButton>;
        QTest::newRow("2 of 8 dead, one question")
            << QList<int>{2, 5} << Answers{QMessageBox::Yes} << 1 << 6;
        QTest::newRow("half dead, one question")
            << QList<int>{1, 2, 3, 4} << Answers{QMessageBox::Yes} << 1 << 4;
        QTest::newRow("5 of 8 dead, kept at the second question")
            << QList<int>{1, 2, 3, 4, 5} << Answers{QMessageBox::Yes, QMessageBox::No} << 2 << 8;
        QTest::newRow("5 of 8 dead, removed after two yeses")
            << QList<int>{1, 2, 3, 4, 5} << Answers{QMessageBox::Yes, QMessageBox::Yes} << 2 << 3;
        QTest::newRow("all dead, no at the first question")
            << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << Answers{QMessageBox::No} << 1 << 8;
    }
    void mostlyDeadCheckAsksAgainBeforeRemoving()
    {
        QFETCH(QList<int>, refusing);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(int, questions);
        QFETCH(int, left);
        QStringList arguments{"--sites", "8"};
        for (int site : refusing)
            arguments << "--site-mode" << QStringLiteral("%1=refuse").arg(site);
        E2eApp t;
        QVERIFY(t.startSimulator(arguments));
        QVERIFY(t.writeFreshData({1, 2, 3, 4, 5, 6, 7, 8}));
        MainWindow& main = t.start();
        main.configureArticleButton->click();
        ArticleEditor& editor = t.articleEditor();
        editor.checkSitesAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!t.app->siteCheckRun().isRunning(), 60000);
        QTRY_COMPARE_WITH_TIMEOUT(t.boxes.texts.size(), 1, 10000);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        t.boxes.answers = answers;
        editor.removeDeadSitesAction->trigger();
        QCOMPARE(t.boxes.texts.size(), 1 + questions);
        QCOMPARE(t.boxes.texts.at(1),
                 QStringLiteral("Remove the %1 dead sites from the list?").arg(refusing.size()));
        if (questions == 2) {
            const QString second = t.boxes.texts.at(2);
            QVERIFY2(second.startsWith(QStringLiteral("%1 of the 8 sites checked were found dead.")
                                           .arg(refusing.size())),
                     qPrintable(second));
            QCOMPARE(t.boxes.titles.at(2), QStringLiteral("Remove Dead Sites"));
        }
        for (int i = 1; i < t.boxes.owners.size(); ++i)
            QCOMPARE(t.boxes.owners.at(i), &editor);
        QCOMPARE(editor.siteList->count(), left);
        for (const QString& entry : editor.siteList->entries()) {
            const int site =
                entry.section(QLatin1Char('.'), 3).section(QLatin1Char(':'), 0, 0).toInt() - 1;
            QVERIFY2(left == 8 || !refusing.contains(site), qPrintable(entry));
        }
    }
};

QTEST_MAIN(TestCheckSitesE2e)
#include "test_checksites_e2e.moc"
