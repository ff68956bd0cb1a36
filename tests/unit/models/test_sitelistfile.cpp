#include "models/SiteListFile.h"
#include "support/Files.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;
using quillcast::test::bytesOf;
using quillcast::test::writeBytes;

class TestSiteListFile : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryLineEnd_data()
    {
        QTest::addColumn<QString>("fixture"); // empty: `bytes` is the file
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("entries");

        const QStringList three = {"http://zeta.test/", "http://alpha.test/", "http://beta.test/"};
        QTest::newRow("CR LF") << QString()
                               << QByteArray("http://zeta.test/\r\nhttp://alpha.test/\r\n"
                                             "http://beta.test/\r\n")
                               << three;
        QTest::newRow("LF only, from a file edited by hand")
            << "ADConfig-lf.dll" << QByteArray() << three;
        QTest::newRow("CR only") << QString()
                                 << QByteArray("http://zeta.test/\rhttp://alpha.test/\r"
                                               "http://beta.test/")
                                 << three;
        QTest::newRow("one Windows-1252 line keeps the others' accents")
            << "ADConfig-one-cp1252-line.dll" << QByteArray()
            << QStringList{QString::fromUtf8("Café Paris"), QString::fromUtf8("Café Berlin"),
                           QString::fromUtf8("Café Rome")};
    }

    void readsEveryLineEnd()
    {
        QFETCH(QString, fixture);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, entries);

        QTemporaryDir dir;
        const QString path = dir.filePath(SiteListFile::kFileName);
        if (!fixture.isEmpty())
            bytes = bytesOf(QStringLiteral(QUILLCAST_FIXTURES_DIR "/data/") + fixture);
        QVERIFY(writeBytes(path, bytes));
        QCOMPARE(SiteListFile::read(path), std::optional<QStringList>(entries));

        // Saved, it is UTF-8 with CR LF, and reads back the same.
        QVERIFY(SiteListFile::write(path, entries));
        QCOMPARE(bytesOf(path), entries.join("\r\n").toUtf8() + "\r\n");
        QCOMPARE(SiteListFile::read(path), std::optional<QStringList>(entries));
    }
};

QTEST_GUILESS_MAIN(TestSiteListFile)
#include "test_sitelistfile.moc"
