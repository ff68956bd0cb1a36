#include "support/Files.h"
#include "support/TestApp.h"

#include "app/ArticleShelf.h"
#include "app/SiteJournal.h"
#include "article/ArticleChooser.h"
#include "journal/Journal.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"
#include "models/StatusLine.h"

#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTest>

using namespace quillcast;
using namespace quillcast::test;

namespace {

bool writeArticleFiles(TestApp& t, const QByteArray& title)
{
    bool ok = writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\nhttp://b.test/\r\n");
    ok = writeBytes(t.path("title.dll"), title + "\r\n") && ok;
    for (const char* part : {"summary.dll", "body.dll", "resource.dll", "keywords.dll"})
        ok = writeBytes(t.path(part), title + " " + part + "\r\n") && ok;
    return ok;
}

QString savedTitle(TestApp& t)
{
    return ArticleFiles::read(t.path("title.dll"), ArticlePart::Title).value_or("(none)");
}

QStringList titles(TestApp& t)
{
    QStringList titles;
    for (const StoredArticle& article : t.app->library().articles())
        titles.append(article.title);
    return titles;
}

} // namespace

// The library's operations as the author meets them in the editor, over
// fakes: what is asked, and what each answer leaves in the files.
class TestArticleShelf : public QObject
{
    Q_OBJECT

private slots:
    // Going to another article with changes not saved asks as Exit does.
    void leavingUnsavedChangesAsks_data()
    {
        QTest::addColumn<QString>("how"); // new, duplicate, switch
        QTest::addColumn<Toolkit::Answer>("answer");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("savedFirst"); // the first article's title on file after
        for (const char* how : {"new", "duplicate", "switch"}) {
            QTest::addRow("%s, Save", how) << how << Toolkit::Answer::Save << true << "Edited";
            QTest::addRow("%s, Don't Save", how)
                << how << Toolkit::Answer::Discard << true << "First";
            QTest::addRow("%s, Cancel", how) << how << Toolkit::Answer::Cancel << false << "First";
        }
    }
    void leavingUnsavedChangesAsks()
    {
        QFETCH(QString, how);
        QFETCH(Toolkit::Answer, answer);
        QFETCH(bool, left);
        QFETCH(QString, savedFirst);
        TestApp t;
        QVERIFY(writeArticleFiles(t, "First"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        ArticleShelf& shelf = t.app->shelf();
        // Another article to go to, made while nothing was unsaved.
        std::optional<QString> other;
        if (how == "switch") {
            ArticleTextSet texts;
            texts[size_t(ArticlePart::Title)] = QStringLiteral("Other");
            other = t.app->library().add(texts);
            QVERIFY(other);
        }
        const QString firstKey = t.app->siteJournal().articleKey();
        editor.titleEdit->setText(QStringLiteral("Edited"));
        t.toolkit.shown.clear();
        t.toolkit.answers = {answer};
        const bool done = how == "new"         ? shelf.newArticle()
                          : how == "duplicate" ? shelf.duplicate()
                                               : shelf.switchTo(*other);
        QCOMPARE(done, left);
        QCOMPARE(t.toolkit.shown.size(), 1);
        QVERIFY(t.toolkit.shown[0].prompt.startsWith(
            "The article \"Edited\" has changes that are not saved."));
        QCOMPARE(t.toolkit.shown[0].buttons, Toolkit::Buttons::SaveDiscardCancel);
        QCOMPARE(t.app->siteJournal().articleKey() != firstKey, left);
        if (!left) {
            // Nothing changed: the edits are still there, unsaved.
            QCOMPARE(editor.titleEdit->text(), QStringLiteral("Edited"));
            QCOMPARE(savedTitle(t), QStringLiteral("First"));
            return;
        }
        // The first article keeps its text in the library as answered.
        const int firstRow = [&] {
            const QList<StoredArticle>& articles = t.app->library().articles();
            for (int i = 0; i < articles.size(); ++i) {
                if (articles[i].key == firstKey)
                    return i;
            }
            return -1;
        }();
        QVERIFY(firstRow >= 0);
        const StoredArticle& first = t.app->library().articles()[firstRow];
        QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(t.dir.path(), first.id))
                     .value()[size_t(ArticlePart::Title)],
                 savedFirst);
        const QString expected = how == "new"         ? QString()
                                 : how == "duplicate" ? savedFirst
                                                      : "Other";
        QCOMPARE(editor.titleEdit->text(), expected);
        QCOMPARE(savedTitle(t), expected);
        QVERIFY(!t.app->article().differsFromFiles(t.dir.path()));
    }

    void aDuplicateIsAnArticleOfItsOwn()
    {
        TestApp t;
        QVERIFY(writeArticleFiles(t, "Same"));
        t.start();
        t.articleEditor();
        const QString firstKey = t.app->siteJournal().articleKey();
        QVERIFY(t.app->shelf().duplicate());
        QCOMPARE(titles(t), (QStringList{"Same", "Same"}));
        QVERIFY(t.app->siteJournal().articleKey() != firstKey);
        QCOMPARE(t.toolkit.shown.size(), 0);
        QCOMPARE(t.app->article().text(ArticlePart::Body), QStringLiteral("Same body.dll"));
    }

    void deletingTheLastArticleLeavesANewOne()
    {
        TestApp t;
        QVERIFY(writeArticleFiles(t, "Only"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        t.toolkit.answers = {Toolkit::Answer::No};
        QVERIFY(!t.app->shelf().deleteCurrent());
        QCOMPARE(t.toolkit.shown.last().defaultButton, Toolkit::Answer::No);
        QCOMPARE(titles(t), QStringList{"Only"});
        t.toolkit.answers = {Toolkit::Answer::Yes};
        QVERIFY(t.app->shelf().deleteCurrent());
        QCOMPARE(titles(t), QStringList{QString()});
        QCOMPARE(editor.titleEdit->text(), QString());
        QCOMPARE(savedTitle(t), QString());
        QCOMPARE(QDir(LibraryFiles::libraryFolder(t.dir.path()))
                     .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                     .size(),
                 1);
    }

    void aReadOnlyFolderRefusesEveryChange()
    {
        TestApp t;
        QVERIFY(writeArticleFiles(t, "Fixed"));
        t.readOnly = true;
        t.start();
        t.articleEditor();
        // Start-up says once that nothing can be saved there.
        QTRY_COMPARE(t.toolkit.shown.size(), 1);
        t.toolkit.shown.clear();
        QVERIFY(!t.app->shelf().newArticle());
        QVERIFY(!t.app->shelf().duplicate());
        QVERIFY(!t.app->shelf().deleteCurrent());
        QCOMPARE(t.toolkit.shown.size(), 3);
        QVERIFY(t.toolkit.shown[0].prompt.contains("cannot write"));
        QCOMPARE(titles(t), QStringList{"Fixed"});
        QVERIFY(!QFile::exists(LibraryFiles::libraryFolder(t.dir.path())));
    }

    // The row of articles is reached and worked by the keyboard alone.
    void theArticlesRowAnswersTheKeyboard()
    {
        TestApp t;
        QVERIFY(writeArticleFiles(t, "Keyed"));
        t.start();
        ArticleEditor& editor = t.articleEditor();
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.activateWindow();
        QTRY_VERIFY(editor.isActiveWindow());
        ArticleChooser& row = *editor.articleChooser;
        // Alt+A, the caption's key, goes to the list of articles.
        QTest::keyClick(&editor, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(row.articleBox->hasFocus());
        QCOMPARE(row.articleBox->accessibleName(), QStringLiteral("Article"));
        QVERIFY(!row.articleBox->accessibleDescription().isEmpty());
        QVERIFY(!row.articlesButton->accessibleDescription().isEmpty());
        // Tab goes on to the Articles button, then to the site list.
        QTest::keyClick(row.articleBox, Qt::Key_Tab);
        QTRY_VERIFY(row.articlesButton->hasFocus());
        QTest::keyClick(row.articlesButton, Qt::Key_Tab);
        QTRY_VERIFY(editor.siteList->hasFocus());
        // Ctrl+N anywhere in the editor makes a new article.
        QTest::keyClick(editor.siteList, Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(titles(t), (QStringList{QString(), "Keyed"}));
        QTRY_VERIFY(editor.titleEdit->hasFocus());
        // The menu's items each have an access key.
        for (QAction* action : row.articlesButton->menu()->actions()) {
            if (!action->isSeparator())
                QVERIFY2(action->text().contains('&'), qPrintable(action->text()));
        }
    }

    void aDamagedIndexIsMadeAgainAndSaysSo()
    {
        TestApp t;
        QVERIFY(writeArticleFiles(t, "Indexed"));
        t.start();
        QVERIFY(t.app->shelf().duplicate());
        t.app.reset();
        QVERIFY(writeBytes(
            QDir(LibraryFiles::libraryFolder(t.dir.path())).filePath(LibraryFiles::kIndexName),
            "{ not json"));
        t.start();
        QCOMPARE(titles(t), (QStringList{"Indexed", "Indexed"}));
        QVERIFY2(t.app->statusLine().text().contains("made again"),
                 qPrintable(t.app->statusLine().text()));
    }
};

QTEST_MAIN(TestArticleShelf)
#include "test_articleshelf.moc"
