// What the author's work keeps from one run to the next: the sites they
// removed, and the records of sites that took the article.
#include "E2eApp.h"

#include "app/LastingSession.h"
#include "app/SiteCheckRun.h"
#include "app/SiteJournal.h"
#include "article/RemovedSitesDialog.h"
#include "journal/Journal.h"
#include "journal/SiteMarks.h"
#include "models/ArticleModel.h"
#include "models/StatusLine.h"
#include "platform/TerminationSignals.h"
#include "web/SiteAddress.h"

#include <QFile>
#include <QListWidget>
#include <csignal>
#include <unistd.h>

using namespace quillcast;
using namespace quillcast::test;

namespace {

const QString kHome = QStringLiteral("qrc:/quillcast/start.html");

// The list file as a run 31 days ago left it: start-up reads the feed.
bool makeListStale(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) &&
           file.setFileTime(QDateTime::currentDateTime().addDays(-31),
                            QFileDevice::FileModificationTime);
}

RemovedSitesDialog* removedSitesDialog(ArticleEditor& editor)
{
    return editor.findChild<RemovedSitesDialog*>();
}

} // namespace

class TestAcrossRunsE2e : public QObject
{
    Q_OBJECT

private slots:
    // The author deletes a site and saves; a month later the feed lists it
    // again, at start-up and at Refresh List, and it stays out; the list
    // holds no change the author did not make. Removed Sites brings it back.
    void aRemovedSiteStaysOutUntilBroughtBack()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "4"}));
        t.start();
        QVERIFY(t.waitForCompletion(kHome));
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        SiteListBox& list = *editor.siteList;
        QCOMPARE(list.count(), 4);
        QVERIFY(!editor.removedSitesAction->isEnabled());
        list.setSelectedIndex(1);
        list.setFocus();
        t.boxes.answers = {QMessageBox::Ok};
        QTest::keyClick(&list, Qt::Key_Delete);
        QTRY_COMPARE(list.count(), 3);
        QVERIFY(editor.removedSitesAction->isEnabled());
        QVERIFY(editor.saveAndClose());
        t.stop();

        QVERIFY(makeListStale(t.path("ADConfig.dll")));
        t.start();
        QVERIFY(t.waitForCompletion(kHome));
        ArticleEditor& again = t.articleEditor();
        const QStringList kept{t.sim.siteUrl(1), t.sim.siteUrl(3), t.sim.siteUrl(4)};
        QTRY_COMPARE(again.siteList->entries(), kept);
        // The author is told that the feed's site stays out.
        QCOMPARE(t.app->statusLine().text(),
                 QStringLiteral("The feed lists 1 site you removed; it stays out (Sites > "
                                "Removed Sites in Configure Article brings it back)."));
        again.show();
        again.refreshListButton->click();
        QTRY_COMPARE(again.siteList->entries(), kept);
        const int boxesBefore = int(t.boxes.texts.size());
        QVERIFY(t.app->confirmExit());
        QCOMPARE(t.boxes.texts.size(), boxesBefore); // nothing to save

        again.removedSitesAction->trigger();
        RemovedSitesDialog* dialog = removedSitesDialog(again);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->removedList->count(), 1);
        QCOMPARE(dialog->removedList->item(0)->text(), t.sim.siteUrl(2));
        QVERIFY(!dialog->bringBackButton->isEnabled());
        dialog->removedList->item(0)->setCheckState(Qt::Checked);
        QVERIFY(dialog->bringBackButton->isEnabled());
        dialog->bringBackButton->click();
        QTRY_COMPARE(again.siteList->count(), 4);
        QVERIFY(!again.removedSitesAction->isEnabled());
        // Brought back and not saved: the exit question is asked.
        t.boxes.answers = {QMessageBox::Cancel};
        QVERIFY(!t.app->confirmExit());
        QCOMPARE(t.boxes.texts.size(), boxesBefore + 1);
    }

    // The author's place and the main window's size come back in the next
    // run, even after one that ended without an exit.
    void thePlaceAndTheWindowComeBackInTheNextRun()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "4"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4}));
        MainWindow& first = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        first.nextSite();
        first.nextSite();
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(2)));
        const QSize size = first.size() + QSize(120, 80);
        first.resize(size);
        QTRY_COMPARE(first.size(), size);
        t.stop();

        t.completed.clear();
        MainWindow& next = t.start();
        QCOMPARE(next.size(), size);
        QVERIFY(t.waitForCompletion(kHome));
        QTRY_COMPARE(next.currentLabel->text(), QStringLiteral("2"));
        QCOMPARE(next.totalLabel->text(), QStringLiteral("4"));
        next.nextSite();
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(3)));
    }

    // SIGTERM (a logout with no session manager) ends the run with no
    // question; what was typed and not saved is offered by the next run,
    // and a clean exit then removes the copy.
    void whatWasTypedOutlivesASigterm()
    {
        E2eApp t;
        QVERIFY(t.startSimulator({"--sites", "3"}));
        QVERIFY(t.writeFreshData({1, 2, 3}, "Saved\r\n"));
        MainWindow& first = t.start();
        QVERIFY(t.waitForCompletion(kHome));
        first.nextSite();
        first.nextSite();
        QVERIFY(t.waitForCompletion(t.sim.siteUrl(2)));
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::received, &t.mainWindow(),
                         [&t] { t.app->endOnSignal(); });
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        QTRY_VERIFY(t.boxes.texts.isEmpty()); // no copy of an earlier run to offer
        editor.titleEdit->setText(QStringLiteral("Typed before the logout"));
        // The last site goes too, and the list is not saved either.
        editor.siteList->setFocus();
        t.boxes.answers = {QMessageBox::Ok};
        editor.siteList->setSelectedIndex(2);
        QTest::keyClick(editor.siteList, Qt::Key_Delete);
        QTRY_COMPARE(editor.siteList->count(), 2);
        // The author goes back to their place.
        editor.siteList->setSelectedIndex(1);
        QTRY_VERIFY(t.boxes.answers.isEmpty());
        const QString copy = t.path(QStringLiteral("recovery/title.dll"));
        const int boxes = int(t.boxes.texts.size());
        t.completed.clear();
        QVERIFY(::kill(::getpid(), SIGTERM) == 0);
        QTRY_VERIFY(QFileInfo::exists(copy));
        QCOMPARE(t.boxes.texts.size(), boxes); // no question on the way out
        QCOMPARE(bytesOf(t.path("title.dll")), QByteArray("Saved\r\n"));
        t.stop();

        t.boxes.answers = {QMessageBox::Yes};
        t.start();
        QTRY_VERIFY_WITH_TIMEOUT(t.boxes.texts.size() > boxes, 20000);
        QVERIFY2(t.boxes.texts.at(boxes).startsWith(
                     QStringLiteral("Quillcast did not close normally last time.")),
                 qPrintable(t.boxes.texts.at(boxes)));
        QVERIFY(t.boxes.texts.at(boxes).contains(QStringLiteral("the article")));
        QVERIFY(t.boxes.texts.at(boxes).contains(QStringLiteral("the site list")));
        QTRY_COMPARE(t.articleEditor().titleEdit->text(),
                     QStringLiteral("Typed before the logout"));
        QCOMPARE(t.articleEditor().siteList->entries(),
                 (QStringList{t.sim.siteUrl(1), t.sim.siteUrl(2)}));
        QCOMPARE(t.mainWindow().currentLabel->text(), QStringLiteral("2"));
        QCOMPARE(t.mainWindow().totalLabel->text(), QStringLiteral("2"));
        QVERIFY(t.app->article().differsFromFiles(t.dir.path()));
        // Don't Save at the exit: the author let it go, and the copy goes.
        t.boxes.answers = {QMessageBox::Discard};
        QVERIFY(t.app->confirmExit());
        t.app->shutdown();
        QVERIFY(!QFileInfo::exists(t.path(QStringLiteral("recovery"))));
    }

    // Remove Dead Sites keeps a dead site that took the article unless the
    // author asks for it too, and says so in its first question.
    void removeDeadSitesKeepsSubmittedSitesUnlessAsked_data()
    {
        QTest::addColumn<bool>("removeSubmittedToo");
        QTest::newRow("kept") << false;
        QTest::newRow("removed when asked") << true;
    }
    void removeDeadSitesKeepsSubmittedSitesUnlessAsked()
    {
        QFETCH(bool, removeSubmittedToo);
        E2eApp t;
        // Sites 2 and 3 refuse connections: the check finds them dead.
        QVERIFY(t.startSimulator(
            {"--sites", "4", "--site-mode", "2=refuse", "--site-mode", "3=refuse"}));
        QVERIFY(t.writeFreshData({1, 2, 3, 4}, "An article\r\n"));
        t.start();
        const QString submittedSite = entrySite(t.sim.siteUrl(2));
        {
            SiteJournal& journal = t.app->siteJournal();
            const QString key = journal.articleKey();
            QVERIFY(journal.journal());
            QVERIFY(journal.journal()->record(key, submittedSite, JournalEvent::Submitted,
                                              QDateTime::currentDateTimeUtc()));
            journal.refresh();
        }
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        editor.checkSitesAction->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!t.app->siteCheckRun().isRunning(), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!t.boxes.texts.isEmpty(), 10000); // the check's summary

        const int before = int(t.boxes.texts.size());
        t.boxes.answers = {QMessageBox::Yes,
                           removeSubmittedToo ? QMessageBox::Yes : QMessageBox::No};
        editor.removeDeadSitesAction->trigger();
        QTRY_COMPARE(t.boxes.texts.size(), before + 2);
        QCOMPARE(t.boxes.texts.at(before),
                 QStringLiteral("Remove the 1 dead site from the list?\n1 site where the article "
                                "was submitted is kept, though the check found it gone."));
        QVERIFY(t.boxes.texts.at(before + 1)
                    .startsWith(QStringLiteral(
                        "The article was submitted to 1 of the sites the check found dead")));
        SiteListBox& list = *editor.siteList;
        QVERIFY(!list.entries().contains(t.sim.siteUrl(3)));
        QCOMPARE(list.entries().contains(t.sim.siteUrl(2)), !removeSubmittedToo);
        QCOMPARE(list.count(), removeSubmittedToo ? 2 : 3);
        // Its record stays in the journal either way.
        QVERIFY(t.app->siteJournal().records().value(submittedSite).submittedAt.isValid());
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestAcrossRunsE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_acrossruns_e2e.moc"
