#include "journal/Journal.h"
#include "models/ArticleLibrary.h"
#include "models/ArticleModel.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

namespace {

ArticleTextSet textsNamed(const QString& name)
{
    ArticleTextSet texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = name + QLatin1Char(' ') + ArticleFiles::fileName(kArticleParts[i]);
    return texts;
}

QString titleOf(const ArticleTextSet& texts)
{
    return texts[size_t(ArticlePart::Title)];
}

QString digestOf(const ArticleTextSet& texts)
{
    return articleDigest(texts[size_t(ArticlePart::Title)], texts[size_t(ArticlePart::Body)]);
}

// The data folder's own five files, as today's program writes them.
void writeDataFolder(const QString& dataDir, const ArticleTextSet& texts)
{
    QVERIFY(LibraryFiles::writeTexts(dataDir, texts));
}

ArticleTextSet dataFolderTexts(const QString& dataDir)
{
    return LibraryFiles::readTexts(dataDir).value_or(ArticleTextSet{});
}

// One run of the program over the folder: start-up's read, then the model.
struct Run
{
    explicit Run(const QString& dataDir) : dataDir(dataDir), library(dataDir)
    {
        const ArticleTextSet texts = dataFolderTexts(dataDir);
        state = readLibrary(dataDir, titleOf(texts), digestOf(texts));
        library.reset(state);
        for (size_t i = 0; i < texts.size(); ++i)
            article.setText(kArticleParts[i], texts[i]);
    }
    QStringList titles() const
    {
        QStringList titles;
        for (const StoredArticle& a : library.articles())
            titles.append(a.title);
        return titles;
    }
    // Edits and saves the current article as Save & Close does.
    void save(const ArticleTextSet& texts)
    {
        for (size_t i = 0; i < texts.size(); ++i)
            article.setText(kArticleParts[i], texts[i]);
        QVERIFY(library.storeCurrentFromFiles());
        QVERIFY(article.save(dataDir));
        QVERIFY(library.storeCurrent(digestOf(texts)));
    }
    QString dataDir;
    LibraryState state;
    ArticleLibrary library;
    ArticleModel article;
};

} // namespace

// The library of articles on its files and models, with no window: what
// start-up finds in every kind of folder, and each operation's files.
class TestArticleLibrary : public QObject
{
    Q_OBJECT

private slots:
    void aFolderOfTodaysFormatHasItsArticleAndIsNotWritten()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("Old"));
        Run run(dir.path());
        QCOMPARE(run.titles(), QStringList{"Old title.dll"});
        // The journal knows it by the key its text has always had.
        QCOMPARE(run.library.currentKey(), digestOf(textsNamed("Old")));
        QVERIFY(!run.state.rebuilt);
        QVERIFY(!run.state.foundOutside);
        QVERIFY(!QFile::exists(LibraryFiles::libraryFolder(dir.path())));
    }

    void theFirstSaveKeepsTheKeyAndTheOldText()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("Old"));
        Run run(dir.path());
        const QString key = run.library.currentKey();
        run.save(textsNamed("Corrected"));
        QCOMPARE(run.library.currentKey(), key);
        QCOMPARE(run.titles(), QStringList{"Corrected title.dll"});
        const QString folder = LibraryFiles::articleFolder(dir.path(), run.library.current().id);
        QCOMPARE(LibraryFiles::readTexts(folder).value(), textsNamed("Corrected"));

        // The next run finds it as it was left.
        Run next(dir.path());
        QCOMPARE(next.titles(), QStringList{"Corrected title.dll"});
        QCOMPARE(next.library.currentKey(), key);
        QVERIFY(!next.state.foundOutside);
    }

    void eachOperationLeavesTheFilesTheNextRunReads()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("First"));
        Run run(dir.path());
        const QString firstKey = run.library.currentKey();
        // Two articles of the same texts are two articles, with two keys.
        const std::optional<QString> copy = run.library.add(textsNamed("First"));
        QVERIFY(copy);
        const std::optional<QString> second = run.library.add(textsNamed("Second"));
        QVERIFY(second);
        QCOMPARE(run.library.articles().size(), 3);
        QSignalSpy switched(&run.library, &ArticleLibrary::currentChanged);
        QVERIFY(run.library.switchTo(*second, run.article));
        QCOMPARE(switched.count(), 1);
        QCOMPARE(dataFolderTexts(dir.path()), textsNamed("Second"));
        QCOMPARE(run.article.text(ArticlePart::Body), QStringLiteral("Second body.dll"));
        QVERIFY(!run.article.differsFromFiles(dir.path()));
        const QString secondKey = run.library.currentKey();
        QVERIFY(secondKey != firstKey);
        const QString copyKey = run.library.articles().at(run.library.rowOf(*copy)).key;
        QVERIFY(copyKey != firstKey && copyKey != secondKey);

        // The first article, stored when it was left, is there whole.
        const int firstRow = [&] {
            for (int i = 0; i < run.library.articles().size(); ++i) {
                if (run.library.articles()[i].key == firstKey)
                    return i;
            }
            return -1;
        }();
        QVERIFY(firstRow >= 0);
        const QString firstId = run.library.articles()[firstRow].id;
        QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(dir.path(), firstId)).value(),
                 textsNamed("First"));

        QVERIFY(run.library.remove(*copy));
        QVERIFY(!QDir(LibraryFiles::articleFolder(dir.path(), *copy)).exists());
        // The current article cannot be removed from under the author.
        QVERIFY(!run.library.remove(run.library.current().id));

        Run next(dir.path());
        QCOMPARE(next.library.articles().size(), 2);
        QCOMPARE(next.library.currentKey(), secondKey);
        QCOMPARE(next.article.text(ArticlePart::Title), QStringLiteral("Second title.dll"));
        QVERIFY(next.library.switchTo(firstId, next.article));
        QCOMPARE(next.library.currentKey(), firstKey);
        QCOMPARE(dataFolderTexts(dir.path()), textsNamed("First"));
    }

    void aCorrectionMadeANewArticleKeepsTheOldOne()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("Old"));
        Run run(dir.path());
        const QString oldKey = run.library.currentKey();
        QVERIFY(run.library.storeCurrentFromFiles());
        const QString oldId = run.library.current().id;
        for (size_t i = 0; i < kArticleParts.size(); ++i)
            run.article.setText(kArticleParts[i], textsNamed("New")[i]);
        QVERIFY(run.article.save(dir.path()));
        QVERIFY(run.library.storeCurrentAsNew(digestOf(textsNamed("New"))));
        QCOMPARE(run.titles(), (QStringList{"New title.dll", "Old title.dll"}));
        QVERIFY(run.library.currentKey() != oldKey);
        QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(dir.path(), oldId)).value(),
                 textsNamed("Old"));
    }

    // What start-up finds when the library's files are not as it left them.
    void startUpFindsTheLibrary_data()
    {
        QTest::addColumn<QString>("harm");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("rebuilt");
        QTest::addColumn<bool>("foundOutside");
        const QStringList both{"B title.dll", "A title.dll"};
        QTest::newRow("as left") << "none" << both << "B title.dll" << false << false;
        QTest::newRow("index damaged") << "damage index" << both << "B title.dll" << true << false;
        QTest::newRow("index missing") << "remove index" << both << "B title.dll" << true << false;
        QTest::newRow("index empty") << "empty index" << both << "B title.dll" << true << false;
        QTest::newRow("files changed outside")
            << "write C" << QStringList{"C title.dll", "B title.dll", "A title.dll"}
            << "C title.dll" << false << true;
        QTest::newRow("files of another article")
            << "write A" << both << "A title.dll" << false << false;
        QTest::newRow("a folder half made")
            << "half folder" << both << "B title.dll" << false << false;
        QTest::newRow("a folder unknown to the index")
            << "unlisted folder" << QStringList{"D title.dll", "B title.dll", "A title.dll"}
            << "B title.dll" << false << false;
    }

    void startUpFindsTheLibrary()
    {
        QFETCH(QString, harm);
        QFETCH(QStringList, titles);
        QFETCH(QString, current);
        QFETCH(bool, rebuilt);
        QFETCH(bool, foundOutside);
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("A"));
        QString bId;
        {
            Run run(dir.path());
            QVERIFY(run.library.storeCurrentFromFiles());
            // The two articles are made at different times, which orders them.
            const QDateTime aMade = run.library.current().created;
            QTRY_VERIFY(QDateTime::currentDateTimeUtc() > aMade);
            const std::optional<QString> b = run.library.add(textsNamed("B"));
            QVERIFY(b);
            bId = *b;
            QVERIFY(run.library.switchTo(*b, run.article));
        }
        const QString index =
            QDir(LibraryFiles::libraryFolder(dir.path())).filePath(LibraryFiles::kIndexName);
        const auto writeFile = [](const QString& path, const QByteArray& bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        };
        if (harm == "damage index")
            writeFile(index, "{\"articles\": [{\"id\": \"x\"");
        else if (harm == "remove index")
            QVERIFY(QFile::remove(index));
        else if (harm == "empty index")
            writeFile(index, "");
        else if (harm == "write C")
            writeDataFolder(dir.path(), textsNamed("C"));
        else if (harm == "write A")
            writeDataFolder(dir.path(), textsNamed("A"));
        else if (harm == "half folder" || harm == "unlisted folder") {
            const QString id = harm == "half folder" ? QStringLiteral("20990101-000000-aaaaaa.new")
                                                     : QStringLiteral("20990101-000000-bbbbbb");
            const QString folder = LibraryFiles::articleFolder(dir.path(), id);
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(LibraryFiles::writeTexts(folder, textsNamed("D")));
            StoredArticle meta;
            meta.key = LibraryFiles::newKey();
            meta.textDigest = digestOf(textsNamed("D"));
            meta.created = QDateTime::currentDateTimeUtc().addYears(1);
            QVERIFY(LibraryFiles::writeArticleMeta(folder, meta));
        }
        Run run(dir.path());
        QCOMPARE(run.titles(), titles);
        QCOMPARE(run.library.current().title, current);
        QCOMPARE(run.state.rebuilt, rebuilt);
        QCOMPARE(run.state.foundOutside, foundOutside);
        QVERIFY(!run.state.unfinishedSwitch);
        // Every article's text is still there whole.
        for (const StoredArticle& article : run.library.articles()) {
            if (article.id.isEmpty())
                continue;
            const QString name = article.title.section(QLatin1Char(' '), 0, 0);
            QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(dir.path(), article.id))
                         .value(),
                     textsNamed(name));
        }
    }

    void aSwitchCutShortIsFinishedFromTheArticlesFolder()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("A"));
        QString bId;
        {
            Run run(dir.path());
            const std::optional<QString> b = run.library.add(textsNamed("B"));
            QVERIFY(b);
            bId = *b;
            QVERIFY(run.library.switchTo(*b, run.article));
        }
        // As a crash leaves it: the index says the switch was under way and
        // the data folder holds half of each article.
        std::optional<LibraryFiles::Index> index = LibraryFiles::readIndex(dir.path());
        QVERIFY(index);
        index->switching = true;
        QVERIFY(LibraryFiles::writeIndex(dir.path(), *index));
        ArticleTextSet mixed = textsNamed("B");
        mixed[size_t(ArticlePart::Body)] = textsNamed("A")[size_t(ArticlePart::Body)];
        writeDataFolder(dir.path(), mixed);

        Run run(dir.path());
        QVERIFY(run.state.unfinishedSwitch);
        QCOMPARE(*run.state.unfinishedSwitch, textsNamed("B"));
        QCOMPARE(run.library.current().id, bId);
        QVERIFY(run.library.finishSwitch(*run.state.unfinishedSwitch));
        QCOMPARE(dataFolderTexts(dir.path()), textsNamed("B"));
        QVERIFY(!LibraryFiles::readIndex(dir.path())->switching);
        QCOMPARE(run.library.articles().size(), 2);
    }

    // A first start: the data folder holds no article files at all.
    void aFolderWithNoArticleFilesMakesArticles()
    {
        QTemporaryDir dir;
        Run run(dir.path());
        QCOMPARE(run.titles(), QStringList{QString()});
        const std::optional<QString> made = run.library.add(textsNamed("Made"));
        QVERIFY(made);
        QVERIFY(run.library.switchTo(*made, run.article));
        QCOMPARE(dataFolderTexts(dir.path()), textsNamed("Made"));
        // The empty article it left is kept too, as empty as it was.
        QCOMPARE(run.titles(), (QStringList{"Made title.dll", QString()}));
        const StoredArticle& left = run.library.articles().at(1);
        QCOMPARE(LibraryFiles::readTexts(LibraryFiles::articleFolder(dir.path(), left.id)).value(),
                 ArticleTextSet{});
    }

    void aLongArticleIsStoredWhole()
    {
        QTemporaryDir dir;
        writeDataFolder(dir.path(), textsNamed("Short"));
        Run run(dir.path());
        ArticleTextSet texts = textsNamed("Long");
        texts[size_t(ArticlePart::Body)] =
            QString(3 * ArticleModel::kWriteAtOnce, QLatin1Char('x'));
        const std::optional<QString> id = run.library.add(texts);
        QVERIFY(id);
        QVERIFY(run.library.switchTo(*id, run.article));
        QCOMPARE(run.article.text(ArticlePart::Body).size(), 3 * ArticleModel::kWriteAtOnce);
        QCOMPARE(dataFolderTexts(dir.path()), texts);
    }
};

QTEST_GUILESS_MAIN(TestArticleLibrary)
#include "test_articlelibrary.moc"
