#include "models/RegistrationFile.h"
#include "platform/SodiumSecretStore.h"
#include "support/FakeSecretStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillcast;

namespace {

// The thirteen values in file order, numbers as decimal text.
QStringList valuesOf(const RegistrationDetails& d)
{
    return {d.email,
            d.password,
            d.penName,
            d.firstName,
            d.lastName,
            d.address1,
            d.address2,
            d.city,
            d.state,
            QString::number(d.countryRow),
            d.phone,
            d.fax,
            QString::number(d.consent)};
}

// Values that no reading case produces, so that every value a read leaves
// alone is recognisable.
RegistrationDetails untouched()
{
    RegistrationDetails d;
    d.email = QStringLiteral("old mail");
    d.password = QStringLiteral("old password");
    d.penName = QStringLiteral("old pen");
    d.firstName = QStringLiteral("old first");
    d.lastName = QStringLiteral("old last");
    d.address1 = QStringLiteral("old a1");
    d.address2 = QStringLiteral("old a2");
    d.city = QStringLiteral("old city");
    d.state = QStringLiteral("old state");
    d.countryRow = 42;
    d.phone = QStringLiteral("old phone");
    d.fax = QStringLiteral("old fax");
    d.consent = 2;
    return d;
}

RegistrationDetails filledIn()
{
    RegistrationDetails d;
    d.email = QStringLiteral("author@example.org");
    d.password = QStringLiteral("s3cret pass");
    d.penName = QStringLiteral("Jo Quill");
    d.firstName = QStringLiteral("Jo");
    d.lastName = QStringLiteral("Quill");
    d.address1 = QStringLiteral("1 High Street");
    d.address2 = QStringLiteral("Flat 2");
    d.city = QStringLiteral("Leeds");
    d.state = QStringLiteral("West Yorkshire");
    d.countryRow = 1;
    d.phone = QStringLiteral("+44 113 000");
    d.fax = QStringLiteral("+44 113 001");
    d.consent = 1;
    return d;
}

QByteArray crlfLines(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QList<QByteArray> kFileLines = {"a@b.c", "pw",    "Pen", "First", "Last", "Addr 1", "Addr 2",
                                      "City",  "State", " 2 ", "Phone", "Fax",  " 1 "};
const QStringList kFileValues = {"a@b.c", "pw",    "Pen", "First", "Last", "Addr 1", "Addr 2",
                                 "City",  "State", "2",   "Phone", "Fax",  "1"};

QList<QByteArray> withLine(int number, const QByteArray& line)
{
    QList<QByteArray> lines = kFileLines;
    lines[number - 1] = line;
    return lines;
}

} // namespace

class TestRegistrationFile : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath(RegistrationFile::fileName());
        QFile::remove(m_path);
        QFile::remove(RegistrationFile::optionsPath(m_path));
    }

    void parseNumber_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("value");

        QTest::newRow("written form") << " 0 " << -1 << 177 << true << 0;
        QTest::newRow("bare digit") << "1" << 0 << 2 << true << 1;
        QTest::newRow("many spaces") << "   177   " << -1 << 177 << true << 177;
        QTest::newRow("negative") << "-1 " << -1 << 177 << true << -1;
        QTest::newRow("plus sign") << " +2 " << 0 << 2 << true << 2;
        QTest::newRow("above range") << " 178 " << -1 << 177 << false << 0;
        QTest::newRow("below range") << "-2 " << -1 << 177 << false << 0;
        QTest::newRow("huge") << "99999999999999999999" << -1 << 177 << false << 0;
        QTest::newRow("empty") << "" << 0 << 2 << false << 0;
        QTest::newRow("spaces only") << "   " << 0 << 2 << false << 0;
        QTest::newRow("sign only") << " - " << -1 << 177 << false << 0;
        QTest::newRow("letters") << "Canada" << -1 << 177 << false << 0;
        QTest::newRow("trailing letter") << " 1a " << -1 << 177 << false << 0;
        QTest::newRow("two numbers") << " 1 2 " << -1 << 177 << false << 0;
        QTest::newRow("decimal point") << "1.0" << 0 << 2 << false << 0;
        QTest::newRow("hexadecimal") << "0x1" << 0 << 2 << false << 0;
        QTest::newRow("space after sign") << "- 1" << -1 << 177 << false << 0;
        QTest::newRow("full-width digit") << QString(QChar(0xFF11)) << 0 << 2 << false << 0;
    }

    void parseNumber()
    {
        QFETCH(QString, line);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(bool, accepted);
        QFETCH(int, value);

        const std::optional<int> parsed = RegistrationFile::parseNumber(line, min, max);
        QCOMPARE(parsed.has_value(), accepted);
        if (accepted)
            QCOMPARE(*parsed, value);
    }

    void formatNumber_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("line");
        QTest::newRow("zero") << 0 << " 0 ";
        QTest::newRow("one") << 1 << " 1 ";
        QTest::newRow("last row") << 177 << " 177 ";
        QTest::newRow("no row") << -1 << "-1 ";
    }

    void formatNumber()
    {
        QFETCH(int, value);
        QFETCH(QString, line);
        QCOMPARE(RegistrationFile::formatNumber(value), line);
    }

    void read_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("applied"); // values of the lines read

        const QStringList all = kFileValues;
        QTest::newRow("no file") << false << QByteArray() << QStringList();
        QTest::newRow("empty file") << true << QByteArray() << QStringList();
        QTest::newRow("thirteen lines") << true << crlfLines(kFileLines) << all;
        QTest::newRow("twelve lines") << true << crlfLines(kFileLines.mid(0, 12)) << all.mid(0, 12);
        QTest::newRow("ends after line 1 without terminator")
            << true << QByteArray("a@b.c") << all.mid(0, 1);
        QTest::newRow("letters on line 10")
            << true << crlfLines(withLine(10, "Canada")) << all.mid(0, 9);
        QTest::newRow("empty line 10") << true << crlfLines(withLine(10, "")) << all.mid(0, 9);
        QTest::newRow("177 on line 10")
            << true << crlfLines(withLine(10, " 177 "))
            << QStringList(all.mid(0, 9)) + QStringList{"177"} + all.mid(10);
        QTest::newRow("178 on line 10")
            << true << crlfLines(withLine(10, " 178 ")) << all.mid(0, 9);
        QTest::newRow("-1 on line 10")
            << true << crlfLines(withLine(10, "-1 "))
            << QStringList(all.mid(0, 9)) + QStringList{"-1"} + all.mid(10);
        QTest::newRow("1 without spaces on line 13") << true << crlfLines(withLine(13, "1")) << all;
        QTest::newRow("2 on line 13") << true << crlfLines(withLine(13, " 2 "))
                                      << QStringList(all.mid(0, 12)) + QStringList{"2"};
        QTest::newRow("3 on line 13") << true << crlfLines(withLine(13, " 3 ")) << all.mid(0, 12);
        QTest::newRow("lines after 13 ignored")
            << true << crlfLines(kFileLines + QList<QByteArray>{"junk", " 999 ", ""}) << all;
        QTest::newRow("CR line ends, last line unterminated")
            << true << crlfLines(kFileLines.mid(0, 12)).replace("\r\n", "\r") + " 1 " << all;
        QTest::newRow("LF line ends") << true << crlfLines(kFileLines).replace("\r\n", "\n") << all;
        QTest::newRow("LF line ends, last line unterminated")
            << true << crlfLines(kFileLines.mid(0, 12)).replace("\r\n", "\n") + " 1 " << all;
        QTest::newRow("mixed CR LF, CR and LF line ends")
            << true
            << QByteArray("a@b.c\npw\r\nPen\rFirst\nLast\nAddr 1\r\nAddr 2\rCity\nState\n 2 "
                          "\nPhone\r\nFax\r 1 \n")
            << all;
        QTest::newRow("Windows-1252 and UTF-8 lines in one file")
            << true
            << crlfLines(withLine(8, "Saint-Denis, R\xc3\xa9union"))
                   .replace("First", "Ren\xe9 \x80 Stra\xdf"
                                     "e")
            << QStringList(all.mid(0, 3)) + QStringList{QString::fromUtf8("René € Straße")} +
                   all.mid(4, 3) + QStringList{QString::fromUtf8("Saint-Denis, Réunion")} +
                   all.mid(8);
        QTest::newRow("empty text lines")
            << true << QByteArray("\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n 0 \r\n\r\n\r\n 0 \r\n")
            << QStringList{"", "", "", "", "", "", "", "", "", "0", "", "", "0"};
        QTest::newRow("spaces in texts kept")
            << true << crlfLines(withLine(1, "  a@b.c  ")) << QStringList{"  a@b.c  "} + all.mid(1);
        QTest::newRow("Windows-1252 bytes")
            << true
            << crlfLines(withLine(4, "Ren\xe9 \x80 Stra\xdf"
                                     "e"))
            << QStringList(all.mid(0, 3)) + QStringList{QString::fromUtf8("René € Straße")} +
                   all.mid(4);
        QTest::newRow("UTF-8 bytes")
            << true << crlfLines(withLine(8, "Saint-Denis, R\xc3\xa9union"))
            << QStringList(all.mid(0, 7)) + QStringList{QString::fromUtf8("Saint-Denis, Réunion")} +
                   all.mid(8);
    }

    void read()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, applied);
        if (exists)
            QVERIFY(writeBytes(m_path, content));

        test::FakeSecretStore secrets;
        RegistrationDetails details = untouched();
        QCOMPARE(RegistrationFile::read(m_path, secrets, details), applied.size());
        const QStringList expected = applied + valuesOf(untouched()).mid(applied.size());
        QCOMPARE(valuesOf(details), expected);
    }

    void freshDetailsGiveExactBytes()
    {
        test::FakeSecretStore secrets;
        QString error;
        QVERIFY2(RegistrationFile::write(m_path, RegistrationDetails(), secrets, &error),
                 qPrintable(error));
        QCOMPARE(readBytes(m_path),
                 QByteArray("\r\n").repeated(9) + " 0 \r\n" + "\r\n\r\n" + " 0 \r\n");
        QCOMPARE(secrets.protectCalls, 0); // an empty password needs no protection
    }

    void roundTrip_data()
    {
        QTest::addColumn<int>("countryRow");
        QTest::addColumn<int>("consent");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("password");

        QTest::newRow("plain") << 1 << 1 << "Leeds"
                               << "s3cret pass";
        QTest::newRow("no country, greyed box") << -1 << 2 << "Leeds"
                                                << "pw";
        QTest::newRow("last row, unticked") << 177 << 0 << "Leeds"
                                            << "";
        QTest::newRow("accents and symbols")
            << 163 << 1 << QString::fromUtf8("Zoë Ørsted – 5 €") << QString::fromUtf8("pässwörd€");
        QTest::newRow("surrounding spaces") << 0 << 0 << "  padded  "
                                            << "  spaced  ";
    }

    void roundTrip()
    {
        QFETCH(int, countryRow);
        QFETCH(int, consent);
        QFETCH(QString, text);
        QFETCH(QString, password);

        RegistrationDetails written = filledIn();
        written.countryRow = countryRow;
        written.consent = consent;
        written.city = text;
        written.fax = text;
        written.password = password;

        test::FakeSecretStore secrets;
        QString error;
        QVERIFY2(RegistrationFile::write(m_path, written, secrets, &error), qPrintable(error));

        const QStringList lines =
            QString::fromUtf8(readBytes(m_path)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 14); // thirteen lines, each ended by CR LF
        QCOMPARE(lines.at(9), RegistrationFile::formatNumber(countryRow));
        QCOMPARE(lines.at(12), RegistrationFile::formatNumber(consent));
        QCOMPARE(SecretStore::isProtected(lines.at(1)), !password.isEmpty());

        RegistrationDetails read = untouched();
        QCOMPARE(RegistrationFile::read(m_path, secrets, read), RegistrationFile::kLineCount);
        QCOMPARE(valuesOf(read), valuesOf(written));
    }

    void lineBreaksInTextsBecomeSpaces()
    {
        RegistrationDetails written = filledIn();
        written.address1 = QStringLiteral("1 High Street\r\nFlat 2\nBack\rDoor");
        written.password = QStringLiteral("pass\nword");
        test::FakeSecretStore secrets;
        QVERIFY(RegistrationFile::write(m_path, written, secrets));

        RegistrationDetails read = untouched();
        QCOMPARE(RegistrationFile::read(m_path, secrets, read), RegistrationFile::kLineCount);
        RegistrationDetails expected = written;
        expected.address1 = QStringLiteral("1 High Street Flat 2 Back Door");
        QCOMPARE(valuesOf(read), valuesOf(expected)); // the password is kept exactly
    }

    // A file typed by hand with LF line ends and the password in plain text
    // on line 2: every value on its own line, and the next save puts the
    // password, protected, on line 2 and the e-mail address alone on line 1.
    void handWrittenLfFile()
    {
        QFile fixture(QStringLiteral(QUILLCAST_FIXTURES_DIR "/data/AuthorConfig-lf.dll"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QVERIFY(writeBytes(m_path, fixture.readAll()));

        test::FakeSecretStore secrets;
        RegistrationDetails details = untouched();
        QCOMPARE(RegistrationFile::read(m_path, secrets, details), RegistrationFile::kLineCount);
        QCOMPARE(valuesOf(details), (QStringList{"jo@example.org", "hand typed pw", "Jo Quill",
                                                 "Jo", "Quill", "1 High Street", "", "Leeds",
                                                 "West Yorkshire", "1", "+44 113 000", "", "1"}));

        QVERIFY(RegistrationFile::write(m_path, details, secrets));
        const QList<QByteArray> lines = readBytes(m_path).split('\n');
        QCOMPARE(lines.size(), RegistrationFile::kLineCount + 1);
        QCOMPARE(lines.at(0), QByteArray("jo@example.org\r"));
        QVERIFY(SecretStore::isProtected(QString::fromLatin1(lines.at(1))));
        QVERIFY(!readBytes(m_path).contains("hand typed pw"));
        RegistrationDetails reread = untouched();
        QCOMPARE(RegistrationFile::read(m_path, secrets, reread), RegistrationFile::kLineCount);
        QCOMPARE(valuesOf(reread), valuesOf(details));
    }

    void writtenFileIsOwnerOnly()
    {
        const mode_t previous = ::umask(0);
        test::FakeSecretStore secrets;
        const bool written = RegistrationFile::write(m_path, filledIn(), secrets);
        ::umask(previous);
        QVERIFY(written);
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(m_path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, mode_t(0600));
    }

    void writeFailures_data()
    {
        QTest::addColumn<bool>("storeAvailable");
        QTest::addColumn<QString>("folder");
        QTest::newRow("password cannot be protected") << false << QString();
        QTest::newRow("folder missing") << true << "missing/folder";
    }

    void writeFailures()
    {
        QFETCH(bool, storeAvailable);
        QFETCH(QString, folder);
        const QString path =
            folder.isEmpty() ? m_path : m_dir.filePath(folder + '/' + RegistrationFile::fileName());
        const QByteArray old = crlfLines(kFileLines);
        if (folder.isEmpty())
            QVERIFY(writeBytes(path, old));

        test::FakeSecretStore secrets;
        secrets.available = storeAvailable;
        QString error;
        QVERIFY(!RegistrationFile::write(path, filledIn(), secrets, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(readBytes(path), folder.isEmpty() ? old : QByteArray());
    }

    // A password line that cannot be unprotected empties the password, and
    // the lines after it are read all the same.
    void unreadablePasswordLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("password");

        SodiumSecretStore other(m_dir.filePath(QStringLiteral("other-key")),
                                SodiumSecretStore::KeyStorage::FileOnly);
        SodiumSecretStore own(m_dir.filePath(QStringLiteral("own-key")),
                              SodiumSecretStore::KeyStorage::FileOnly);
        const QString good = own.protect(QStringLiteral("s3cret pass")).value_or(QString());
        QVERIFY(SecretStore::isProtected(good));
        QByteArray sealed =
            QByteArray::fromBase64(good.mid(SecretStore::prefix().size()).toLatin1());
        sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x01);

        QTest::newRow("intact") << good << "s3cret pass";
        QTest::newRow("protected under another key")
            << other.protect(QStringLiteral("s3cret pass")).value_or(QString()) << QString();
        QTest::newRow("tampered") << SecretStore::prefix() + QString::fromLatin1(sealed.toBase64())
                                  << QString();
        QTest::newRow("not base64") << SecretStore::prefix() + QStringLiteral("%%%%") << QString();
    }

    void unreadablePasswordLine()
    {
        QFETCH(QString, line);
        QFETCH(QString, password);
        QVERIFY(SecretStore::isProtected(line));
        QVERIFY(writeBytes(m_path, crlfLines(withLine(2, line.toLatin1()))));

        SodiumSecretStore own(m_dir.filePath(QStringLiteral("own-key")),
                              SodiumSecretStore::KeyStorage::FileOnly);
        RegistrationDetails details = untouched();
        QCOMPARE(RegistrationFile::read(m_path, own, details), RegistrationFile::kLineCount);
        QStringList expected = kFileValues;
        expected[1] = password;
        QCOMPARE(valuesOf(details), expected);
    }

    void protectedPasswordRoundTrip()
    {
        SodiumSecretStore secrets(m_dir.filePath(QStringLiteral("own-key")),
                                  SodiumSecretStore::KeyStorage::FileOnly);
        const RegistrationDetails written = filledIn();
        QVERIFY(RegistrationFile::write(m_path, written, secrets));
        const QByteArray first = readBytes(m_path);
        QVERIFY(RegistrationFile::write(m_path, written, secrets));
        const QByteArray second = readBytes(m_path);

        // A fresh nonce for every save: only the password line differs.
        const QList<QByteArray> firstLines = first.split('\n');
        const QList<QByteArray> secondLines = second.split('\n');
        QCOMPARE(firstLines.size(), secondLines.size());
        for (qsizetype i = 0; i < firstLines.size(); ++i)
            QCOMPARE(firstLines.at(i) == secondLines.at(i), i != 1);
        QVERIFY(!first.contains(written.password.toUtf8()));
        QVERIFY(!second.contains(written.password.toUtf8()));

        // A later run with the same key reads it back.
        SodiumSecretStore later(m_dir.filePath(QStringLiteral("own-key")),
                                SodiumSecretStore::KeyStorage::FileOnly);
        RegistrationDetails read;
        QCOMPARE(RegistrationFile::read(m_path, later, read), RegistrationFile::kLineCount);
        QCOMPARE(valuesOf(read), valuesOf(written));
    }

    // The option of own passwords for new sites: on in a new data folder,
    // off in one that has registration details already, as its file says
    // once written.
    void ownPasswordOption_data()
    {
        QTest::addColumn<bool>("registrationFile");
        QTest::addColumn<QByteArray>("options"); // none when null
        QTest::addColumn<bool>("on");
        QTest::newRow("new data folder") << false << QByteArray() << true;
        QTest::newRow("existing data folder") << true << QByteArray() << false;
        QTest::newRow("on") << true << QByteArray("own-password-for-each-new-site= 1 \r\n") << true;
        QTest::newRow("off in a new folder")
            << false << QByteArray("own-password-for-each-new-site= 0 \r\n") << false;
        QTest::newRow("unusable value")
            << true << QByteArray("own-password-for-each-new-site=yes\r\n") << false;
        QTest::newRow("other lines around")
            << true << QByteArray("later-option=3\nown-password-for-each-new-site=1\n") << true;
    }

    void ownPasswordOption()
    {
        QFETCH(bool, registrationFile);
        QFETCH(QByteArray, options);
        QFETCH(bool, on);
        if (registrationFile)
            QVERIFY(writeBytes(m_path, crlfLines(kFileLines)));
        if (!options.isNull())
            QVERIFY(writeBytes(RegistrationFile::optionsPath(m_path), options));
        test::FakeSecretStore secrets;
        RegistrationDetails read = untouched();
        read.ownPasswordForNewSites = !on;
        RegistrationFile::read(m_path, secrets, read);
        QCOMPARE(read.ownPasswordForNewSites, on);

        // Written, it reads back as written, whatever the folder held.
        for (const bool written : {true, false}) {
            RegistrationDetails details = filledIn();
            details.ownPasswordForNewSites = written;
            QVERIFY(RegistrationFile::write(m_path, details, secrets));
            RegistrationDetails back;
            RegistrationFile::read(m_path, secrets, back);
            QCOMPARE(back.ownPasswordForNewSites, written);
            // The thirteen lines stay thirteen.
            QCOMPARE(readBytes(m_path).count('\n'), RegistrationFile::kLineCount);
        }
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestRegistrationFile)
#include "test_registrationfile.moc"
