#include "platform/TextFile.h"
#include "support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace quillcast;

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("one line with CR LF") << "abc\r\n" << QStringList{"abc"};
        QTest::newRow("last line without terminator") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("bare CR ends a line") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("bare LF stays in the line") << "a\nb\r\n" << QStringList{"a\nb"};
        QTest::newRow("empty lines") << "\r\n\r\nx\r\n" << QStringList{"", "", "x"};
        QTest::newRow("only CR LF") << "\r\n" << QStringList{""};
        QTest::newRow("CR CR LF") << "a\r\r\n" << QStringList{"a", ""};
    }
    void splitsLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(TextFile::splitLines(text), lines);
    }

    void decodesUtf8AndWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("utf-8") << QByteArray("R\xc3\xa9union \xe2\x82\xac")
                               << QString::fromUtf8("Réunion €");
        QTest::newRow("cp1252 accents") << QByteArray("R\xe9union") << QString::fromUtf8("Réunion");
        QTest::newRow("cp1252 euro and quotes")
            << QByteArray("\x80 \x93q\x94 \x85") << QString::fromUtf8("€ “q” …");
        QTest::newRow("plain ascii") << QByteArray("abc") << QStringLiteral("abc");
    }
    void decodesUtf8AndWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(TextFile::decode(bytes), text);
    }

    void writesEveryValueWithCrLf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("f.dll");
        QVERIFY(TextFile::writeValues(path, {"a", "", QString::fromUtf8("é")}));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("a\r\n\r\n\xc3\xa9\r\n"));
        QVERIFY(TextFile::writeValues(path, {}));
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(TextFile::readLines(path), std::optional<QStringList>(QStringList{}));
    }

    void missingFileReadsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!TextFile::readLines(dir.filePath("missing")).has_value());
    }

    void failedWriteKeepsPreviousFile()
    {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString path = dir.filePath("f.dll");
        QVERIFY(TextFile::writeValues(path, {"old"}));
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        QVERIFY(!TextFile::writeValues(path, {"new"}, &error));
        QVERIFY(!error.isEmpty());
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QCOMPARE(*TextFile::readLines(path), QStringList{"old"});
    }

    // A disk that refuses the bytes: the reason is the system's own, for a
    // small file and for one larger than Qt's write buffer alike.
    void refusedWriteGivesTheSystemsReason_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 2000;
        QTest::newRow("larger than the write buffer") << 200000;
    }
    void refusedWriteGivesTheSystemsReason()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.dll");
        QVERIFY(TextFile::writeValues(path, {"old"}));
        QString error;
        {
            const test::FileSizeLimit limit(1000);
            QVERIFY(!TextFile::writeValues(path, {QString(size, QLatin1Char('x'))}, &error));
        }
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EFBIG)));
        QCOMPARE(*TextFile::readLines(path), QStringList{"old"});
    }

    void failedWriteIntoMissingFolderReportsIt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("no/such/folder/f.dll");
        QString error;
        QVERIFY(!TextFile::writeValues(path, {"x"}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    void ownerOnlyFilesAreNotReadableByOthers()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("secret.dll");
        QVERIFY(TextFile::writeValues(path, {"x"}, nullptr, TextFile::Access::OwnerOnly));
        const QFileDevice::Permissions p = QFileInfo(path).permissions();
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther)));
        QVERIFY(p & QFileDevice::ReadOwner);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
