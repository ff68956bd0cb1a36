/*
 * Checks how text is split into lines, decoded and written back. Reading takes CR LF, CR and LF in
 * any mix and falls back to Windows-1252 for bytes that are no UTF-8; writing gives UTF-8 with CR
 * LF after each value. A file that is read and saved therefore keeps its lines but not necessarily
 * its bytes. The tables feed plain byte arrays to the functions in memory, and the file tests
 * expect the same results through a temporary folder. The failure tests want the old file whole
 * and a reason reported.
 */
#include "platform/TextFile.h"
#include "support/Files.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <unistd.h>

using namespace quillcast;

// Keeps no state between tests: a folder lives in the test that made it and is removed when that
// test returns.
class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        // No text means no lines, whereas a lone CR LF further down means one empty line.
        QTest::newRow("empty") << QString() << QStringList();
        // A line end closes its line and does not open another, so no empty line follows "abc".
        QTest::newRow("one line with CR LF") << "abc\r\n" << QStringList{"abc"};
        QTest::newRow("last line without terminator") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("bare CR ends a line") << "a\rb\r" << QStringList{"a", "b"};
        QTest::newRow("bare LF ends a line") << "a\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("LF only") << "a\nb\n" << QStringList{"a", "b"};
        // CR and LF form one end in that order alone. Here LF closes "a", CR closes an empty line,
        // and "b" is left over.
        QTest::newRow("LF CR is two line ends") << "a\n\rb" << QStringList{"a", "", "b"};
        QTest::newRow("mixed line ends") << "a\rb\nc\r\nd" << QStringList{"a", "b", "c", "d"};
        QTest::newRow("empty LF lines") << "\n\nx\n" << QStringList{"", "", "x"};
        QTest::newRow("empty lines") << "\r\n\r\nx\r\n" << QStringList{"", "", "x"};
        QTest::newRow("only CR LF") << "\r\n" << QStringList{""};
        // The first CR closes "a"; the second pairs with the LF and closes an empty line.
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
        // E9 opens a three-byte UTF-8 sequence, but "u" cannot continue one, so the byte is read
        // as Windows-1252.
        QTest::newRow("cp1252 accents") << QByteArray("R\xe9union") << QString::fromUtf8("Réunion");
        // Bytes 80 to 9F tell Windows-1252 from Latin-1, where they would be control characters.
        QTest::newRow("cp1252 euro and quotes")
            << QByteArray("\x80 \x93q\x94 \x85") << QString::fromUtf8("€ “q” …");
        QTest::newRow("plain ascii") << QByteArray("abc") << QStringLiteral("abc");
        // E9 asks for two more bytes and there are none: the decoder must stop at the end of the
        // data.
        QTest::newRow("cp1252 lead byte at the end")
            << QByteArray("caf\xe9") << QString::fromUtf8("café");
        // The three bytes would spell U+D800, a surrogate, which UTF-8 does not allow. Read
        // singly, ED is í, A0 a no-break space and 80 the euro sign.
        QTest::newRow("utf-8 surrogate is not utf-8")
            << QByteArray("\xed\xa0\x80") << QString::fromUtf8("í\xc2\xa0€");
        // C0 AF would be a two-byte spelling of "/", which fits in one byte.
        QTest::newRow("overlong utf-8 is not utf-8")
            << QByteArray("\xc0\xaf") << QString::fromUtf8("À¯");
        // Only the bytes that are no UTF-8 are read as Windows-1252.
        QTest::newRow("utf-8 with a stray byte")
            << QByteArray("Caf\xc3\xa9 M\xc3\xbcller \xff title")
            << QString::fromUtf8("Café Müller ÿ title");
        QTest::newRow("cp1252 quotes around utf-8")
            << QByteArray("\x93\xe2\x82\xac\x94") << QString::fromUtf8("“€”");
        // After the broken start, decoding must resume at the second E2 and not skip it: E2 and 82
        // are read singly, then E2 82 AC gives the euro sign.
        QTest::newRow("utf-8 sequence cut short before a whole one")
            << QByteArray("\xe2\x82\xe2\x82\xac") << QString::fromUtf8("â‚€");
        // The byte 80 occurs twice: first as the end of the four-byte sequence, then alone as a
        // euro sign.
        QTest::newRow("four-byte utf-8 and a stray byte")
            << QByteArray("\xf0\x9f\x98\x80\x80") << QString::fromUtf8("😀€");
        // The bytes would give 0x110000, one past the last code point. Windows-1252 has no
        // character for 90, so it is expected as U+0090.
        QTest::newRow("past U+10FFFF is not utf-8")
            << QByteArray("\xf4\x90\x80\x80") << QString::fromUtf8("ô\xc2\x90€€");
        QTest::newRow("surrogate beside utf-8")
            << QByteArray("\xed\xa0\x80\xc3\xa9") << QString::fromUtf8("í\xc2\xa0€é");
    }

    // Each line is decoded on its own, so one Windows-1252 byte changes only
    // its own line.
    void decodesEveryLineOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one cp1252 line among utf-8 lines")
            << QByteArray("caf\xc3\xa9\r\nna\xefve\r\nR\xc3\xa9union\r\n")
            << QStringList{QString::fromUtf8("café"), QString::fromUtf8("naïve"),
                           QString::fromUtf8("Réunion")};
        QTest::newRow("utf-8 line with a stray byte is saved as read")
            << QByteArray("Caf\xc3\xa9 M\xc3\xbcller \xff title\r\nR\xe9union\r\n")
            << QStringList{QString::fromUtf8("Café Müller ÿ title"), QString::fromUtf8("Réunion")};
        QTest::newRow("cp1252 line with LF ends")
            << QByteArray("\x93q\x94\n\xe2\x82\xac\n")
            << QStringList{QString::fromUtf8("“q”"), QString::fromUtf8("€")};
        QTest::newRow("LF only file") << QByteArray("a\nb\n\nc") << QStringList{"a", "b", "", "c"};
        QTest::newRow("CR only file") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // The literal is split after the mark because a hex escape takes in all hex digits that
        // follow, and "caf" consists of them.
        QTest::newRow("byte-order mark at the start is dropped")
            << QByteArray("\xef\xbb\xbf"
                          "caf\xc3\xa9\r\n")
            << QStringList{QString::fromUtf8("café")};
        // The mark does not bind the rest to UTF-8: E9 still falls back to Windows-1252.
        QTest::newRow("byte-order mark before a cp1252 line is dropped")
            << QByteArray("\xef\xbb\xbf"
                          "caf\xe9\r\n")
            << QStringList{QString::fromUtf8("café")};
        QTest::newRow("only the first of two byte-order marks is dropped")
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbfx") << QStringList{QString(QChar(0xFEFF)) + "x"};
        QTest::newRow("byte-order mark on a later line is text")
            << QByteArray("a\r\n\xef\xbb\xbf"
                          "b")
            << QStringList{"a", QString(QChar(0xFEFF)) + "b"};
        QTest::newRow("lone CR before CR LF")
            << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF before CR is two ends")
            << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        // The lengths are given because a conversion from a plain C string would stop at the NUL.
        QTest::newRow("NUL inside a line")
            << QByteArray("a\0b\n", 4) << QStringList{QString::fromLatin1("a\0b", 3)};
        QTest::newRow("byte-order mark only") << QByteArray("\xef\xbb\xbf") << QStringList();
        QTest::newRow("empty") << QByteArray() << QStringList();
    }
    void decodesEveryLineOnItsOwn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(TextFile::decodeLines(bytes), lines);
        // Counting works on the raw bytes and has to agree with decoding on all rows, the
        // byte-order mark and the unfinished last line included.
        QCOMPARE(TextFile::countLines(bytes), lines.size());

        QTemporaryDir dir;
        const QString path = dir.filePath("f.dll");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        // The bytes must be out of the buffer before readLines() opens the file by its path.
        file.close();
        QCOMPARE(TextFile::readLines(path), std::optional<QStringList>(lines));

        // Saved again, every line is UTF-8 with CR LF and reads the same.
        QVERIFY(TextFile::writeValues(path, lines));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), TextFile::encodeValues(lines));
        QCOMPARE(TextFile::readLines(path), std::optional<QStringList>(lines));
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
        // An empty list leaves a file of no bytes, which reads as a present but empty list; a
        // missing file gives nullopt instead.
        QVERIFY(TextFile::writeValues(path, {}));
        QCOMPARE(QFileInfo(path).size(), 0);
        QCOMPARE(TextFile::readLines(path), std::optional<QStringList>(QStringList{}));
    }

    void encodesValues_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("none") << QStringList() << QByteArray();
        QTest::newRow("utf-8, CR LF after each")
            << QStringList{"a", "", QString::fromUtf8("é")} << QByteArray("a\r\n\r\n\xc3\xa9\r\n");
        // Reading drops one mark at the start, so an extra one is written in front. Of the two EF
        // BB BF here the first is dropped and the second comes back as part of the value.
        QTest::newRow("first value starting with U+FEFF keeps it")
            << QStringList{QString(QChar(0xFEFF)) + "t", "x"}
            << QByteArray("\xef\xbb\xbf\xef\xbb\xbft\r\nx\r\n");
        QTest::newRow("U+FEFF in a later value needs no mark")
            << QStringList{"t", QString(QChar(0xFEFF)) + "x"}
            << QByteArray("t\r\n\xef\xbb\xbfx\r\n");
    }
    void encodesValues()
    {
        QFETCH(QStringList, values);
        QFETCH(QByteArray, bytes);
        QCOMPARE(TextFile::encodeValues(values), bytes);
        QCOMPARE(TextFile::decodeLines(bytes), values);
    }

    void missingFileReadsNothing()
    {
        QTemporaryDir dir;
        QVERIFY(!TextFile::readLines(dir.filePath("missing")).has_value());
    }

    void failedWriteKeepsPreviousFile()
    {
        // Permission bits do not hold root back, so the write would succeed and the test would
        // fail.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QTemporaryDir dir;
        const QString path = dir.filePath("f.dll");
        QVERIFY(TextFile::writeValues(path, {"old"}));
        // Just the folder loses its write permission, not f.dll. Writing straight into the old
        // file would still work, so the refusal expected here depends on the new content going
        // through another file in the folder.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QString error;
        QVERIFY(!TextFile::writeValues(path, {"new"}, &error));
        QVERIFY(!error.isEmpty());
        // The folder must be writable again, or QTemporaryDir could not remove the file in it.
        QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        QCOMPARE(*TextFile::readLines(path), QStringList{"old"});
    }

    // A disk that refuses the bytes: the reason is the system's own, for a
    // small file and for one larger than Qt's write buffer alike.
    void refusedWriteGivesTheSystemsReason_data()
    {
        QTest::addColumn<int>("size");
        // Both sizes exceed the limit of 1000 bytes set below. This one fits in the buffer, so the
        // system can refuse it as late as the flush; the larger one is refused while it is being
        // written.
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
            // The inner block confines the limit to the one write that has to fail.
            const test::FileSizeLimit limit(1000);
            QVERIFY(!TextFile::writeValues(path, {QString(size, QLatin1Char('x'))}, &error));
        }
        // EFBIG is the system's error for a file past its size limit. Its text depends on the
        // locale, in wording and encoding, so it is fetched here and not spelled out.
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
        // The failed write must leave nothing behind under the target name.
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
        // A file with no permissions at all would pass the check above, so the owner's right to
        // read is checked too.
        QVERIFY(p & QFileDevice::ReadOwner);
    }
};

QTEST_GUILESS_MAIN(TestTextFile)
#include "test_textfile.moc"
