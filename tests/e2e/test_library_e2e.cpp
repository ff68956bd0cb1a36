// Several articles, each with its own record: written, submitted at
// different sites, switched between across runs, deleted; and a data
// folder of the one-article kind opening with its article and record.
#include "E2eApp.h"

#include "app/ArticleShelf.h"
#include "app/SiteJournal.h"
#include "article/ArticleChooser.h"
#include "article/ArticleVersionsDialog.h"
#include "journal/Journal.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"
#include "models/ArticleVersions.h"
#include "web/SiteAddress.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Fills the site's article page and presses its Submit, as the author does;
// true once the journal has the submission.
bool submitAt(E2eApp& t, int site)
{
    const QString page = t.sim.siteUrl(site) + "submitarticles.php";
    t.browser->navigate(page);
    if (!t.waitForCompletion(page))
        return false;
    t.evaluate("document.getElementsByName('submitbtn')[0].click()");
    return QTest::qWaitFor(
        [&] { return t.app->siteJournal().records().value(entrySite(page)).submittedAt.isValid(); },
        20000);
}

// Types the title and body into the editor and saves them.
void writeArticle(ArticleEditor& editor, const QString& title, const QString& body)
{
    editor.titleEdit->setText(title);
    editor.bodyEdit->setText(body);
    QVERIFY(editor.saveAndClose());
}

// Chooses the article in the editor's list with the keyboard, as the author
// does: the box has the focus and the arrow keys move through it.
void chooseWithKeys(ArticleEditor& editor, int row)
{
    QComboBox* box = editor.articleChooser->articleBox;
    editor.show();
    editor.activateWindow();
    box->setFocus();
    while (box->currentIndex() != row) {
        const int before = box->currentIndex();
        QTest::keyClick(box, row > before ? Qt::Key_Down : Qt::Key_Up);
        QVERIFY(box->currentIndex() != before);
    }
}

QStringList shownArticles(ArticleEditor& editor)
{
    QStringList items;
    QComboBox* box = editor.articleChooser->articleBox;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

} // namespace

class TestLibraryE2e : public QObject
{
    Q_OBJECT

private slots:
    void eachArticleKeepsItsMarksAcrossARestart()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2, 3}, "First\r\n"));
        MainWindow& window = t.start();
        QVERIFY(submitAt(t, 1));
        const QString firstKey = t.app->siteJournal().articleKey();

        // A second article, from the editor's Articles menu.
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        editor.articleChooser->newArticleAction->trigger();
        QCOMPARE(editor.titleEdit->text(), QString());
        writeArticle(editor, "Second", "The second body");
        const QString secondKey = t.app->siteJournal().articleKey();
        QVERIFY(secondKey != firstKey);
        QVERIFY(submitAt(t, 2));
        QTRY_VERIFY(window.windowTitle().endsWith(QStringLiteral(" - Second")));
        t.stop();

        // The next run comes back with the second article and its marks.
        MainWindow& again = t.start();
        ArticleEditor& next = t.articleEditor();
        next.show();
        next.onActivate();
        QTRY_COMPARE(next.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        QCOMPARE(next.titleEdit->text(), QStringLiteral("Second"));
        QCOMPARE(shownArticles(next), (QStringList{"Second (1 site)", "First (1 site)"}));
        QVERIFY(t.app->siteJournal()
                    .records()
                    .value(entrySite(t.sim.siteUrl(2)))
                    .submittedAt.isValid());
        QVERIFY(!t.app->siteJournal()
                     .records()
                     .value(entrySite(t.sim.siteUrl(1)))
                     .submittedAt.isValid());
        next.siteList->setSelectedIndex(0);
        again.nextUnsubmittedSite();
        QCOMPARE(next.siteList->selectedIndex(), 2);

        // Switched to the first, its own marks and its own next site.
        chooseWithKeys(next, 1);
        QTRY_COMPARE(next.titleEdit->text(), QStringLiteral("First"));
        QCOMPARE(t.app->siteJournal().articleKey(), firstKey);
        QCOMPARE(t.app->article().text(ArticlePart::Body), QStringLiteral("First"));
        QTRY_COMPARE(next.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        QVERIFY(t.app->siteJournal()
                    .records()
                    .value(entrySite(t.sim.siteUrl(1)))
                    .submittedAt.isValid());
        next.siteList->setSelectedIndex(0);
        again.nextUnsubmittedSite();
        QCOMPARE(next.siteList->selectedIndex(), 1);
        QTRY_VERIFY(again.windowTitle().endsWith(QStringLiteral(" - First")));
        // The page fill takes the article that is current.
        const QString page = t.sim.siteUrl(3) + "submitarticles.php";
        t.browser->navigate(page);
        QVERIFY(t.waitForCompletion(page));
        QTRY_COMPARE(t.evaluate("document.getElementsByName('f_arttitle')[0].value").toString(),
                     QStringLiteral("First"));
    }

    void deletingAnArticleKeepsItsRecord()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}, "First\r\n"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        editor.articleChooser->newArticleAction->trigger();
        writeArticle(editor, "Doomed", "Soon gone");
        QVERIFY(submitAt(t, 2));
        const QString doomedKey = t.app->siteJournal().articleKey();
        const QString doomedId = t.app->library().current().id;
        QVERIFY(QDir(LibraryFiles::articleFolder(t.dir.path(), doomedId)).exists());

        editor.show();
        t.boxes.answers = {QMessageBox::Yes};
        editor.articleChooser->deleteArticleAction->trigger();
        QTRY_COMPARE(editor.titleEdit->text(), QStringLiteral("First"));
        QVERIFY(t.boxes.texts.last().startsWith("Delete the article \"Doomed\"?"));
        QCOMPARE(shownArticles(editor), QStringList{"First (0 sites)"});
        QVERIFY(!QDir(LibraryFiles::articleFolder(t.dir.path(), doomedId)).exists());
        QCOMPARE(ArticleFiles::read(t.path("title.dll"), ArticlePart::Title).value(),
                 QStringLiteral("First"));
        // Its record stays in the journal.
        Journal* journal = t.app->siteJournal().journal();
        QVERIFY(journal->hasArticleEvents(doomedKey));
        QVERIFY(
            journal->records(doomedKey).value(entrySite(t.sim.siteUrl(2))).submittedAt.isValid());
    }

    // Edits kept by Cancel go into pages; Don't Save at exit then leaves
    // them in no file of the article, but the library has the text each
    // site got, and where it went.
    void aTextSentUnsavedIsKeptThroughDontSave()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2}, "Saved\r\n"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        editor.bodyEdit->setText(QStringLiteral("Edited, never saved"));
        editor.cancel();
        for (int site : {1, 2}) {
            const QString page = t.sim.siteUrl(site) + "submitarticles.php";
            t.browser->navigate(page);
            QVERIFY(t.waitForCompletion(page));
            QTRY_COMPARE(t.evaluate("document.getElementsByName('f_artbody')[0].value").toString(),
                         QStringLiteral("Edited, never saved"));
        }
        // The article has a folder of its own now, with its versions.
        QVERIFY(!t.app->library().current().id.isEmpty());
        QList<ArticleVersion> versions = ArticleVersions::versions(t.app->shelf().versionsFolder());
        QCOMPARE(versions.size(), 1);
        QCOMPARE(versions[0].sendings.size(), 2);
        QCOMPARE(versions[0].sendings[1].site, entrySite(t.sim.siteUrl(2)));
        // Don't Save, as the exit question names it.
        t.boxes.answers = {QMessageBox::Discard};
        QVERIFY(t.app->confirmExit());
        QVERIFY(t.boxes.texts.last().contains("kept only as a version of the article"));
        t.stop();
        QCOMPARE(ArticleFiles::read(t.path("body.dll"), ArticlePart::Body).value(),
                 QStringLiteral("Saved"));

        // The next run finds it in the article's versions, and brings it back.
        t.start();
        ArticleEditor& next = t.articleEditor();
        next.show();
        next.articleChooser->versionsAction->trigger();
        auto* dialog = next.findChild<ArticleVersionsDialog*>();
        QVERIFY(dialog);
        QTRY_COMPARE(dialog->versionList->count(), 1);
        dialog->versionList->setCurrentRow(0);
        QTRY_VERIFY(dialog->restoreButton->isEnabled());
        dialog->restoreButton->click();
        QTRY_COMPARE(next.bodyEdit->text(), QStringLiteral("Edited, never saved"));
        QVERIFY(t.app->article().differsFromFiles(t.dir.path()));
        versions = ArticleVersions::versions(t.app->shelf().versionsFolder());
        QCOMPARE(versions.size(), 1);
    }

    void aFolderOfTheOneArticleKindOpensWithItsArticleAndRecord()
    {
        E2eApp t;
        QVERIFY(t.startSimulator());
        QVERIFY(t.writeFreshData({1, 2, 3}, "Kept\r\n"));
        // The journal of the one-article kind: keyed by the text's digest.
        const QString key = articleDigest(QStringLiteral("Kept"), QStringLiteral("Kept"));
        {
            Journal journal;
            QVERIFY(journal.open(t.path("journal.sqlite")).opened);
            const QString site = entrySite(t.sim.siteUrl(2));
            const QDateTime at = QDateTime::currentDateTimeUtc().addDays(-3);
            QVERIFY(journal.record(key, site, JournalEvent::Filled, at));
            QVERIFY(journal.record(key, site, JournalEvent::Submitted, at));
        }
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        editor.onActivate();
        QTRY_COMPARE(editor.submittedLabel->text(), QStringLiteral("Submitted: 1 of 3"));
        QCOMPARE(editor.titleEdit->text(), QStringLiteral("Kept"));
        QCOMPARE(shownArticles(editor), QStringList{"Kept (1 site)"});
        QCOMPARE(t.app->siteJournal().articleKey(), key);
        // Nothing is moved or written until the author saves.
        QVERIFY(!QFile::exists(LibraryFiles::libraryFolder(t.dir.path())));
        editor.keywordsEdit->setText("more, words");
        QVERIFY(editor.saveAndClose());
        t.app->siteJournal().waitForArticleKey();
        QCOMPARE(t.app->siteJournal().articleKey(), key);
        const StoredArticle& stored = t.app->library().current();
        QVERIFY(!stored.id.isEmpty());
        QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(t.dir.path(), stored.id))
                     .value()[size_t(ArticlePart::Keywords)],
                 QStringLiteral("more, words"));
        QCOMPARE(ArticleFiles::read(t.path("keywords.dll"), ArticlePart::Keywords).value(),
                 QStringLiteral("more, words"));
    }
};

QTEST_MAIN(TestLibraryE2e)
#include "test_library_e2e.moc"
