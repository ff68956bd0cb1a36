/*
 * Seals passwords into printable lines and reads them back through stores built on a temporary key
 * folder. Two stores on the same folder stand for two runs of the program: the second has nothing
 * in memory and must find the key by itself. The key comes into being when a non-empty password is
 * first protected, so tests that tamper with the key file call protect() before they touch it.
 * init() gives each test row a new folder, while the rows of damaged lines use a folder that lasts
 * for the whole run.
 */
#include "platform/SodiumSecretStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillcast;

namespace {

using KeyStorage = SodiumSecretStore::KeyStorage;

// The mask 07777 keeps the setuid, setgid and sticky bits too, so a comparison with 0600 also
// fails on those. A file that cannot be examined gives -1, which equals no mode.
int modeOf(const QString& path)
{
    // The word struct is needed here: stat is also the name of the function called below and hides
    // the type.
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// Accepts 0x21 to 0x7E, so a space, a line break or an accented letter fails. An empty line
// passes, which is why roundTrip() checks isProtected() first.
bool isPrintableLine(const QString& line)
{
    for (const QChar c : line) {
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            return false;
    }
    return true;
}

// Cuts off the prefix by length without looking at it, so pass a line that isProtected() has
// accepted. The tests count on this layout: 24 bytes of nonce, 16 of tag, then the ciphertext.
QByteArray sealedBytes(const QString& line)
{
    return QByteArray::fromBase64(line.mid(SecretStore::prefix().size()).toLatin1());
}

// The reverse of sealedBytes(). Changed bytes are encoded afresh, so a refusal is due to the bytes
// and not to broken base64.
QString lineOf(const QByteArray& sealed)
{
    return SecretStore::prefix() + QString::fromLatin1(sealed.toBase64());
}

// Points the session bus at a socket that does not exist for one scope.
class UnreachableSessionBus
{
public:
    // Both members read the variable before the body overwrites it. The change holds for the whole
    // process, so create this object before the store that is to meet it.
    explicit UnreachableSessionBus(const QString& socket)
        : m_had(qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")),
          m_old(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + QFile::encodeName(socket));
    }
    ~UnreachableSessionBus()
    {
        // m_had tells an unset variable from one set to nothing; putting an empty value back for
        // an unset one would leave it defined.
        if (m_had)
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_old);
        else
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestSodiumSecretStore : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The new folder is made before the old object is deleted, and that deletion removes the
        // previous row's files.
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // Neither of these two folder levels exists yet, so the store has to create both.
        m_keyDir = m_dir->filePath(QStringLiteral("config/quillcast"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("one letter") << "a";
        QTest::newRow("words") << "correct horse battery staple";
        QTest::newRow("non-ASCII") << QString::fromUtf8("pässwörd € 密码");
        QTest::newRow("surrounding spaces") << "  spaced  ";
        // A password that begins with the prefix must be sealed like any other, not taken for a
        // line that is already protected.
        QTest::newRow("looks protected") << SecretStore::prefix() + "AAAA";
        // In UTF-8 this begins with the bytes EF BB BF, which a decoder may drop as a byte-order
        // mark.
        QTest::newRow("starts with U+FEFF") << QString(QChar(0xFEFF)) + "pw";
        QTest::newRow("long") << QString(2000, QLatin1Char('x'));
    }

    void roundTrip()
    {
        QFETCH(QString, password);
        SodiumSecretStore store(m_keyDir, KeyStorage::FileOnly);
        const std::optional<QString> line = store.protect(password);
        QVERIFY(line.has_value());
        QVERIFY(SecretStore::isProtected(*line));
        QVERIFY(isPrintableLine(*line));
        if (password.size() >= 8) { // shorter texts may turn up by chance
            QVERIFY(!line->contains(password));
            // Base64 alone would hide the password from the check above, so the decoded bytes are
            // searched as well.
            QVERIFY(!sealedBytes(*line).contains(password.toUtf8()));
        }
        QCOMPARE(store.unprotect(*line), std::optional<QString>(password));

        // The key outlives the store: a later run reads the line too.
        SodiumSecretStore later(m_keyDir, KeyStorage::FileOnly);
        QCOMPARE(later.unprotect(*line), std::optional<QString>(password));
    }

    void emptyPasswordStaysEmpty()
    {
        SodiumSecretStore store(m_keyDir, KeyStorage::FileOnly);
        // The result holds an empty string; it is not nullopt, which stands for a failure.
        QCOMPARE(store.protect(QString()), std::optional<QString>(QString()));
        QVERIFY(!QFile::exists(store.keyFilePath())); // no key is made for nothing
    }

    void freshNonceEachTime()
    {
        SodiumSecretStore store(m_keyDir, KeyStorage::FileOnly);
        const QString password = QStringLiteral("same every time");
        const QString first = store.protect(password).value_or(QString());
        const QString second = store.protect(password).value_or(QString());
        QVERIFY(SecretStore::isProtected(first));
        QVERIFY(SecretStore::isProtected(second));
        QVERIFY(first != second);
        // The lines could differ for other reasons, so the 24 bytes of the nonce are compared by
        // themselves.
        QVERIFY(sealedBytes(first).left(24) != sealedBytes(second).left(24));
        QCOMPARE(store.unprotect(first), std::optional<QString>(password));
        QCOMPARE(store.unprotect(second), std::optional<QString>(password));
    }

    void refusesDamagedLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("readable");

        // A key under m_keyDir would be lost before the rows run, because init() replaces that
        // folder first.
        SodiumSecretStore store(dataKeyDir(), KeyStorage::FileOnly);
        const QString good = store.protect(QStringLiteral("s3cret pass")).value_or(QString());
        QVERIFY(SecretStore::isProtected(good));
        const QByteArray sealed = sealedBytes(good);

        QByteArray flippedCipher = sealed;
        // Flipping one bit is sure to change the byte, whatever its value; a fixed value would
        // match a random byte once in 256 times. The copy detaches on writing, so sealed stays
        // intact for the next change.
        flippedCipher[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 0x80);
        QByteArray flippedNonce = sealed;
        flippedNonce[0] = char(sealed.at(0) ^ 0x01);
        QByteArray flippedTag = sealed;
        // The tag takes up bytes 24 to 39, right after the nonce.
        flippedTag[30] = char(sealed.at(30) ^ 0x10);

        SodiumSecretStore other(m_shared.filePath(QStringLiteral("other-key")),
                                KeyStorage::FileOnly);

        // Without this row a store that refused all lines would pass.
        QTest::newRow("intact") << good << true;
        QTest::newRow("ciphertext changed") << lineOf(flippedCipher) << false;
        QTest::newRow("nonce changed") << lineOf(flippedNonce) << false;
        QTest::newRow("tag changed") << lineOf(flippedTag) << false;
        QTest::newRow("truncated") << lineOf(sealed.left(sealed.size() - 1)) << false;
        // 24 + 16 = 40 bytes leave no ciphertext. protect() has no use for such a line, as it
        // gives an empty password back unsealed.
        QTest::newRow("nonce and tag only") << lineOf(sealed.left(40)) << false;
        QTest::newRow("bytes appended") << lineOf(sealed + "x") << false;
        // Four characters replace four, so the length stays right and just the alphabet is wrong.
        QTest::newRow("not base64") << good.left(good.size() - 4) + QStringLiteral("!!!!") << false;
        QTest::newRow("non-ASCII letter") << good.left(good.size() - 1) + QChar(0xE9) << false;
        QTest::newRow("prefix only") << SecretStore::prefix() << false;
        QTest::newRow("without prefix") << good.mid(SecretStore::prefix().size()) << false;
        QTest::newRow("another key")
            << other.protect(QStringLiteral("s3cret pass")).value_or(QString()) << false;
    }

    // Only an intact line protected under the store's own key is read.
    void refusesDamagedLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, readable);
        SodiumSecretStore store(dataKeyDir(), KeyStorage::FileOnly);
        QCOMPARE(store.unprotect(line),
                 readable ? std::optional<QString>(QStringLiteral("s3cret pass")) : std::nullopt);
    }

    void keyFileIsOwnerOnly_data()
    {
        QTest::addColumn<int>("umaskValue");
        QTest::addColumn<int>("existingMode"); // -1: no key file yet

        QTest::newRow("usual umask") << 022 << -1;
        // With umask 0 a file created with 0666 would stay 0666, so 0600 has to come from the
        // store itself.
        QTest::newRow("permissive umask") << 0 << -1;
        QTest::newRow("existing file readable by all") << 022 << 0644;
    }

    void keyFileIsOwnerOnly()
    {
        QFETCH(int, umaskValue);
        QFETCH(int, existingMode);

        QString existingLine;
        if (existingMode >= 0) {
            SodiumSecretStore first(m_keyDir, KeyStorage::FileOnly);
            existingLine = first.protect(QStringLiteral("pw")).value_or(QString());
            QVERIFY(SecretStore::isProtected(existingLine));
            QVERIFY(::chmod(QFile::encodeName(first.keyFilePath()).constData(),
                            mode_t(existingMode)) == 0);
        }

        // The umask belongs to the whole process. It is put back before the checks, since a
        // failing QVERIFY returns at once and would leave it changed for later tests.
        const mode_t previous = ::umask(mode_t(umaskValue));
        SodiumSecretStore store(m_keyDir, KeyStorage::FileOnly);
        const std::optional<QString> line = store.protect(QStringLiteral("pw"));
        ::umask(previous);

        QVERIFY(line.has_value());
        QCOMPARE(modeOf(store.keyFilePath()), 0600);
        if (!existingLine.isEmpty()) // the existing key is kept, not replaced
            QCOMPARE(store.unprotect(existingLine), std::optional<QString>(QStringLiteral("pw")));
    }

    void damagedKeyFileIsReplaced()
    {
        SodiumSecretStore first(m_keyDir, KeyStorage::FileOnly);
        QVERIFY(first.protect(QStringLiteral("pw")).has_value());
        QFile keyFile(first.keyFilePath());
        QVERIFY(keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        keyFile.write("not a key\n");
        // Closing flushes the text; otherwise the next store could still find an empty file.
        keyFile.close();

        SodiumSecretStore store(m_keyDir, KeyStorage::FileOnly);
        const QString line = store.protect(QStringLiteral("pw")).value_or(QString());
        QVERIFY(SecretStore::isProtected(line));
        QCOMPARE(modeOf(store.keyFilePath()), 0600);
        SodiumSecretStore later(m_keyDir, KeyStorage::FileOnly);
        QCOMPARE(later.unprotect(line), std::optional<QString>(QStringLiteral("pw")));
    }

    // The key file changes under a running program: whatever it protects
    // next must still be readable by the next run, and so must what it
    // protected before.
    void keyFileChangedWhileRunning_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("deleted") << "delete";
        QTest::newRow("damaged") << "damage";
        QTest::newRow("replaced by another key") << "replace";
    }
    void keyFileChangedWhileRunning()
    {
        QFETCH(QString, change);
        SodiumSecretStore running(m_keyDir, KeyStorage::FileOnly);
        // This puts the key into the memory of running, so the change below happens behind its
        // back.
        const QString before = running.protect(QStringLiteral("before")).value_or(QString());
        QVERIFY(SecretStore::isProtected(before));
        const QString keyPath = running.keyFilePath();
        if (change == "delete") {
            QVERIFY(QFile::remove(keyPath));
        } else if (change == "damage") {
            QFile keyFile(keyPath);
            QVERIFY(keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            keyFile.write("damaged\n");
        } else {
            QVERIFY(QFile::remove(keyPath));
            // Knows nothing of the first key and finds no file, so it has to make a key of its
            // own.
            SodiumSecretStore other(m_keyDir, KeyStorage::FileOnly);
            QVERIFY(other.protect(QStringLiteral("x")).has_value()); // writes a new key
        }

        const QString after = running.protect(QStringLiteral("after")).value_or(QString());
        QVERIFY(SecretStore::isProtected(after));
        QCOMPARE(modeOf(keyPath), 0600);
        // Holds in all three cases: even when the file carries another key, running still reads
        // what it sealed earlier.
        QCOMPARE(running.unprotect(before), std::optional<QString>(QStringLiteral("before")));
        SodiumSecretStore nextRun(m_keyDir, KeyStorage::FileOnly);
        QCOMPARE(nextRun.unprotect(after), std::optional<QString>(QStringLiteral("after")));
        if (change != "replace") // the key in memory was written back
            QCOMPARE(nextRun.unprotect(before), std::optional<QString>(QStringLiteral("before")));
    }

    void unwritableKeyFolderProtectsNothing()
    {
        SodiumSecretStore running(m_keyDir, KeyStorage::FileOnly);
        // From here on the key is in memory, so the refusal below is not for want of a key.
        QVERIFY(running.protect(QStringLiteral("pw")).has_value());
        QVERIFY(QFile::remove(running.keyFilePath()));
        // A file where the folder was: the key cannot be written back.
        QVERIFY(QDir(m_keyDir).removeRecursively());
        // Unlike a folder without write permission, a plain file in its place stops root as well.
        QFile blocker(m_keyDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // A line sealed now could not be read by the next run, so no line is given at all.
        QVERIFY(!running.protect(QStringLiteral("pw")).has_value());
    }

    // With no session bus to be had, the key goes to the key file quietly.
    void unreachableSecretServiceFallsBackToKeyFile()
    {
        // Declared before both stores and so destroyed after them: the address stays changed while
        // they live.
        UnreachableSessionBus bus(m_dir->filePath(QStringLiteral("no-bus")));
        SodiumSecretStore store(m_keyDir, KeyStorage::SecretServiceThenFile);
        const QString line = store.protect(QStringLiteral("pw")).value_or(QString());
        QVERIFY(SecretStore::isProtected(line));
        QCOMPARE(modeOf(store.keyFilePath()), 0600);

        SodiumSecretStore later(m_keyDir, KeyStorage::SecretServiceThenFile);
        QCOMPARE(later.unprotect(line), std::optional<QString>(QStringLiteral("pw")));
    }

private:
    // Data functions run before init(), so their keys live in a folder kept
    // for the whole run.
    QString dataKeyDir() const { return m_shared.filePath(QStringLiteral("data-key")); }

    QTemporaryDir m_shared;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies inside *m_dir and is stale once that is replaced, so init() sets the two together.
    QString m_keyDir;
};

QTEST_GUILESS_MAIN(TestSodiumSecretStore)
#include "test_sodiumsecretstore.moc"
