// Edits that Cancel kept in the article are what pages are filled with: the
// main window says so, offers to save them, and the exit question tells
// what Don't Save would lose.
#include "support/Files.h"
#include "support/TestApp.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

bool writeArticle(TestApp& t)
{
    bool ok = writeBytes(t.path("ADConfig.dll"), "http://site.test/\r\n");
    for (const char* part :
         {"title.dll", "summary.dll", "body.dll", "resource.dll", "keywords.dll"})
        ok = writeBytes(t.path(part), "Saved\r\n") && ok;
    return ok;
}

const QString kNotice = QStringLiteral("Pages are filled with article changes that are not saved.");

} // namespace

class TestUnsavedNotice : public QObject
{
    Q_OBJECT

private slots:
    void noticeShowsWhileUnsavedEditsAreInUse_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QByteArray>("titleFile");
        QTest::newRow("edit, Cancel")
            << QStringList{"edit", "cancel"} << true << QByteArray("Saved\r\n");
        QTest::newRow("edit, close box")
            << QStringList{"edit", "close"} << true << QByteArray("Saved\r\n");
        QTest::newRow("no edit, Cancel")
            << QStringList{"cancel"} << false << QByteArray("Saved\r\n");
        QTest::newRow("edit back as saved, Cancel")
            << QStringList{"edit", "edit back", "cancel"} << false << QByteArray("Saved\r\n");
        QTest::newRow("edit, Save & Close")
            << QStringList{"edit", "save and close"} << false << QByteArray("Changed\r\n");
        QTest::newRow("edit, Cancel, the strip's Save")
            << QStringList{"edit", "cancel", "save"} << false << QByteArray("Changed\r\n");
        QTest::newRow("edit, Cancel, editor shown again")
            << QStringList{"edit", "cancel", "show"} << false << QByteArray("Saved\r\n");
        QTest::newRow("edit, Cancel, the strip's Save fails")
            << QStringList{"edit", "cancel", "unwritable", "save"} << true
            << QByteArray("Saved\r\n");
    }
    void noticeShowsWhileUnsavedEditsAreInUse()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, shown);
        QFETCH(QByteArray, titleFile);
        TestApp t;
        QVERIFY(writeArticle(t));
        MainWindow& f = t.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        for (const QString& step : steps) {
            if (step == "edit")
                editor.titleEdit->setText("Changed");
            else if (step == "edit back")
                editor.titleEdit->setText("Saved");
            else if (step == "cancel")
                editor.cancelButton->click();
            else if (step == "close")
                editor.close();
            else if (step == "save and close")
                QVERIFY(editor.saveAndClose());
            else if (step == "show")
                f.configureArticleButton->click();
            else if (step == "unwritable")
                // A folder where the title's file was: it cannot be replaced.
                QVERIFY(QFile::remove(t.path("title.dll")) && QDir().mkdir(t.path("title.dll")));
            else if (step == "save")
                f.saveArticleButton->click();
        }
        QCOMPARE(f.unsavedNotice->isVisible(), shown);
        QCOMPARE(f.saveArticleButton->isVisible(), shown);
        QCOMPARE(f.unsavedNotice->text(), kNotice);
        if (steps.contains("unwritable")) {
            // The editor's own failure message, and the notice stays.
            QCOMPARE(t.toolkit.shown.size(), 1);
            QVERIFY(t.toolkit.shown.first().prompt.startsWith("Could not save \""));
        } else {
            QCOMPARE(bytesOf(t.path("title.dll")), titleFile);
            QVERIFY(t.toolkit.shown.isEmpty());
        }
    }

    void theSaveButtonHasAnAccessKeyAndAName()
    {
        TestApp t;
        QVERIFY(writeArticle(t));
        MainWindow& f = t.start();
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        ArticleEditor& editor = t.articleEditor();
        editor.titleEdit->setText("Changed");
        editor.show();
        editor.cancelButton->click();
        QVERIFY(f.saveArticleButton->isVisible());
        QCOMPARE(f.saveArticleButton->accessibleName(), QStringLiteral("Save the article"));
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier);
        QTRY_COMPARE(bytesOf(t.path("title.dll")), QByteArray("Changed\r\n"));
        QVERIFY(!f.unsavedNotice->isVisible());
    }

    // Don't Save after pages got the unsaved article: the question says so.
    void exitQuestionTellsOfPagesFilledWithTheUnsavedArticle_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<bool>("savedAfter");
        QTest::addColumn<bool>("told");
        QTest::newRow("filled with the unsaved article") << true << false << true;
        QTest::newRow("nothing filled") << false << false << false;
        QTest::newRow("filled, saved, edited again") << true << true << false;
    }
    void exitQuestionTellsOfPagesFilledWithTheUnsavedArticle()
    {
        QFETCH(bool, filled);
        QFETCH(bool, savedAfter);
        QFETCH(bool, told);
        TestApp t;
        QVERIFY(writeArticle(t));
        MainWindow& f = t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.titleEdit->setText("Changed");
        editor.cancel();
        t.browser->setDocument("site.test",
                               {"f_arttitle", "f_artsummary", "f_artbody", "f_artres", "f_artkey"});
        if (filled) {
            t.browser->complete("http://site.test/submitarticles.php");
            QTRY_COMPARE(t.browser->elements.value("f_arttitle").value, QStringLiteral("Changed"));
        }
        if (savedAfter) {
            f.saveArticleButton->click();
            editor.titleEdit->setText("Changed again");
            editor.cancel();
            // The save's own question (whether it is a new article) aside.
            t.toolkit.shown.clear();
        }
        t.toolkit.answers.append(Toolkit::Answer::Cancel);
        QVERIFY(!t.app->confirmExit());
        QCOMPARE(t.toolkit.shown.size(), 1);
        const QString question = t.toolkit.shown.first().prompt;
        QVERIFY(question.startsWith("The article has changes that are not saved.\n"
                                    "Save them before Quillcast closes?"));
        QCOMPARE(question.contains("Pages were filled with the article's changes that are not "
                                   "saved. With Don't Save, the text those pages got is kept "
                                   "only as a version of the article"),
                 told);
    }
};

QTEST_MAIN(TestUnsavedNotice)
#include "test_unsavednotice.moc"
