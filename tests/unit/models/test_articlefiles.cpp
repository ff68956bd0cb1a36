#include "models/ArticleFiles.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::bytesOf;
using quillcast::test::writeBytes;

Q_DECLARE_METATYPE(quillcast::ArticlePart)

class TestArticleFiles : public QObject
{
    Q_OBJECT

private slots:
    // What each part reads from a file's bytes, and what its first save
    // writes: a part read and saved unchanged keeps its text, whatever line
    // ends the file had.
    void readThenSave_data()
    {
        QTest::addColumn<ArticlePart>("part");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("saved");

        QTest::newRow("body, CR LF") << ArticlePart::Body << QByteArray("one\r\ntwo\r\n")
                                     << "one\r\ntwo" << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("body, LF only") << ArticlePart::Body << QByteArray("one\ntwo\n")
                                       << "one\r\ntwo" << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("body, LF only, empty line kept")
            << ArticlePart::Body << QByteArray("one\n\ntwo\n") << "one\r\n\r\ntwo"
            << QByteArray("one\r\n\r\ntwo\r\n");
        QTest::newRow("body, CR only") << ArticlePart::Body << QByteArray("one\rtwo\r")
                                       << "one\r\ntwo" << QByteArray("one\r\ntwo\r\n");
        QTest::newRow("summary, LF, unterminated")
            << ArticlePart::Summary << QByteArray("a\nb") << "a\r\nb" << QByteArray("a\r\nb\r\n");
        QTest::newRow("resource, one cp1252 line")
            << ArticlePart::Resource << QByteArray("Caf\xc3\xa9\nna\xefve\n")
            << QString::fromUtf8("Café\r\nnaïve") << QByteArray("Caf\xc3\xa9\r\nna\xc3\xafve\r\n");
        QTest::newRow("title, LF") << ArticlePart::Title << QByteArray("My title\n") << "My title"
                                   << QByteArray("My title\r\n");
        QTest::newRow("keywords, lines joined")
            << ArticlePart::Keywords << QByteArray("one,\ntwo\r\n") << "one,two"
            << QByteArray("one,two\r\n");
        QTest::newRow("empty file")
            << ArticlePart::Body << QByteArray() << "" << QByteArray("\r\n");
    }

    void readThenSave()
    {
        QFETCH(ArticlePart, part);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(QByteArray, saved);

        QTemporaryDir dir;
        const QString path = dir.filePath(ArticleFiles::fileName(part));
        QVERIFY(writeBytes(path, bytes));
        const std::optional<QString> read = ArticleFiles::read(path, part);
        QVERIFY(read.has_value());
        QCOMPARE(*read, text);

        QVERIFY(ArticleFiles::write(path, *read));
        QCOMPARE(bytesOf(path), saved);
        QCOMPARE(ArticleFiles::read(path, part), std::optional<QString>(text));
    }

    // A body typed with LF line ends gains no line break when saved.
    void lfBodyFixtureSavesUnchanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(ArticleFiles::fileName(ArticlePart::Body));
        const QByteArray lf = bytesOf(QStringLiteral(QUILLCAST_FIXTURES_DIR "/data/body-lf.dll"));
        QVERIFY(lf.endsWith('\n'));
        QVERIFY(writeBytes(path, lf));

        for (int save = 0; save < 2; ++save) {
            const std::optional<QString> text = ArticleFiles::read(path, ArticlePart::Body);
            QVERIFY(text.has_value());
            QVERIFY(ArticleFiles::write(path, *text));
            QCOMPARE(bytesOf(path), QByteArray(lf).replace("\n", "\r\n"));
        }
    }

    void missingFileReadsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!ArticleFiles::read(dir.filePath("body.dll"), ArticlePart::Body).has_value());
    }
};

QTEST_GUILESS_MAIN(TestArticleFiles)
#include "test_articlefiles.moc"
