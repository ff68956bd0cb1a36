#include "models/ArticleModel.h"
#include "support/Files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::bytesOf;
using quillcast::test::writeBytes;

Q_DECLARE_METATYPE(quillcast::ArticlePart)

namespace {

void fill(ArticleModel& article, const QStringList& texts)
{
    for (size_t i = 0; i < kArticleParts.size(); ++i)
        article.setText(kArticleParts[i], texts.value(int(i)));
}

} // namespace

// The article as a model, with no window: what it holds, what its views'
// pending edits give, and its saving into the five files.
class TestArticleModel : public QObject
{
    Q_OBJECT

private slots:
    void aChangeIsToldOnlyWhenTheTextDiffers_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("told");
        QTest::newRow("new text") << "Title"
                                  << "Title 2" << 1;
        QTest::newRow("the same text") << "Title"
                                       << "Title" << 0;
        QTest::newRow("emptied") << "Title"
                                 << "" << 1;
        QTest::newRow("a line break's form") << "a\r\nb"
                                             << "a\nb" << 1;
    }
    void aChangeIsToldOnlyWhenTheTextDiffers()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, told);
        ArticleModel article;
        article.setText(ArticlePart::Body, before);
        QSignalSpy changed(&article, &ArticleModel::textChanged);
        article.setText(ArticlePart::Body, after);
        QCOMPARE(changed.count(), told);
        if (told)
            QCOMPARE(changed.first().at(0).value<ArticlePart>(), ArticlePart::Body);
        QCOMPARE(article.text(ArticlePart::Body), after);
        QCOMPARE(article.text(ArticlePart::Title), QString());
    }

    // A view's edits of a long part are read in once, when the part is
    // first read, on this thread or aside; a new text replaces them.
    void pendingEditsAreReadInOnceWhenNeeded()
    {
        ArticleModel article;
        article.setText(ArticlePart::Body, QStringLiteral("as loaded"));
        int now = 0;
        int aside = 0;
        const auto pend = [&] {
            article.setPendingEdit(ArticlePart::Body, {[&now] {
                                                           ++now;
                                                           return QStringLiteral("typed");
                                                       },
                                                       [&aside] {
                                                           ++aside;
                                                           return QStringLiteral("typed aside");
                                                       }});
        };
        pend();
        QCOMPARE(now, 0);
        QCOMPARE(article.text(ArticlePart::Body), QStringLiteral("typed"));
        QCOMPARE(article.text(ArticlePart::Body), QStringLiteral("typed"));
        QCOMPARE(now, 1);

        pend();
        article.readPendingEditsAside();
        QCOMPARE(aside, 1);
        QCOMPARE(article.text(ArticlePart::Body), QStringLiteral("typed aside"));
        QCOMPARE(now, 1);

        pend();
        article.setText(ArticlePart::Body, QStringLiteral("replaced"));
        QCOMPARE(article.text(ArticlePart::Body), QStringLiteral("replaced"));
        QCOMPARE(now + aside, 2);
    }

    void savesEachPartIntoItsFile()
    {
        QTemporaryDir dir;
        ArticleModel article;
        fill(article, {"Title", "ab\r\ncd", QString::fromUtf8("body \xc3\xa9\r\n"), "", "k1,k2"});
        // The journal reads the article as saved before the files change.
        QByteArray titleAtStart = "<not told>";
        connect(&article, &ArticleModel::aboutToSave, this,
                [&] { titleAtStart = bytesOf(QDir(dir.path()).filePath("title.dll")); });
        QSignalSpy saved(&article, &ArticleModel::saved);
        QVERIFY(article.save(dir.path()));
        QCOMPARE(titleAtStart, QByteArray("<missing>"));
        QCOMPARE(saved.count(), 1);
        const auto file = [&dir](const char* name) {
            return bytesOf(QDir(dir.path()).filePath(QLatin1String(name)));
        };
        QCOMPARE(file("title.dll"), QByteArray("Title\r\n"));
        QCOMPARE(file("summary.dll"), QByteArray("ab\r\ncd\r\n"));
        QCOMPARE(file("body.dll"), QByteArray("body \xc3\xa9\r\n\r\n"));
        QCOMPARE(file("resource.dll"), QByteArray("\r\n"));
        QCOMPARE(file("keywords.dll"), QByteArray("k1,k2\r\n"));
        QVERIFY(!article.differsFromFiles(dir.path()));
    }

    // A file that cannot be written stops the save there: the files before
    // it are new, the ones after it as they were, and no save is told.
    void aFailedSaveNamesItsFileAndTouchesNoLaterOne()
    {
        QTemporaryDir dir;
        const QDir folder(dir.path());
        QVERIFY(writeBytes(folder.filePath("resource.dll"), "old resource\r\n"));
        QVERIFY(writeBytes(folder.filePath("keywords.dll"), "old keywords\r\n"));
        // A folder where the body's file goes cannot be replaced by a file.
        QVERIFY(folder.mkpath("body.dll/inside"));
        ArticleModel article;
        fill(article, {"T", "S", "B", "R", "K"});
        QSignalSpy saved(&article, &ArticleModel::saved);
        ArticleModel::SaveFailure failure;
        QVERIFY(!article.save(dir.path(), &failure));
        QCOMPARE(failure.path, folder.filePath("body.dll"));
        QVERIFY(!failure.reason.isEmpty());
        QCOMPARE(saved.count(), 0);
        QCOMPARE(bytesOf(folder.filePath("title.dll")), QByteArray("T\r\n"));
        QCOMPARE(bytesOf(folder.filePath("resource.dll")), QByteArray("old resource\r\n"));
        QCOMPARE(bytesOf(folder.filePath("keywords.dll")), QByteArray("old keywords\r\n"));
    }

    void differsFromItsFilesAfterAnyEdit_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("differs");
        QTest::newRow("title edited") << 0 << "Other" << true;
        QTest::newRow("summary's line break") << 1 << "ab\ncd" << true;
        QTest::newRow("body emptied") << 2 << "" << true;
        QTest::newRow("keywords typed back as they were") << 4 << "k1,k2" << false;
    }
    void differsFromItsFilesAfterAnyEdit()
    {
        QFETCH(int, part);
        QFETCH(QString, edit);
        QFETCH(bool, differs);
        QTemporaryDir dir;
        ArticleModel article;
        fill(article, {"Title", "ab\r\ncd", "body", "res", "k1,k2"});
        QVERIFY(article.save(dir.path()));
        article.setText(kArticleParts[size_t(part)], edit);
        QCOMPARE(article.differsFromFiles(dir.path()), differs);
        // An edit still pending in a view counts as well.
        ArticleModel loaded;
        fill(loaded, {"Title", "ab\r\ncd", "body", "res", "k1,k2"});
        loaded.setPendingEdit(kArticleParts[size_t(part)],
                              {[edit] { return edit; }, [edit] { return edit; }});
        QCOMPARE(loaded.differsFromFiles(dir.path()), differs);
    }
};

QTEST_GUILESS_MAIN(TestArticleModel)
#include "test_articlemodel.moc"
