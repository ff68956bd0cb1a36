// The export of the passwords made for single sites, as a password manager
// imports it: each cell read back, the user name and the password exactly,
// the texts that come from the site list defused, the file readable by its
// owner only, unreadable entries left out and counted, and a failed write
// that leaves nothing behind.

#include "models/AccountsExport.h"
#include "models/SitePasswords.h"
#include "platform/SodiumSecretStore.h"
#include "support/Csv.h"
#include "support/FilePermissions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace quillcast;
using quillcast::test::readCsv;

namespace {

using State = SitePassword::State;

// Noon, local time, so that the day is the same in every zone the test
// runs in.
const QDateTime kMade = QDateTime(QDate(2026, 11, 3), QTime(12, 0), Qt::LocalTime).toUTC();
const QDateTime kAnswered = QDateTime(QDate(2026, 11, 5), QTime(12, 0), Qt::LocalTime).toUTC();

const QStringList kHeader{"Title", "Username", "Password", "URL", "Notes"};

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QFileDevice::Permissions ownerOnly()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

// The permissions of the file for everybody (the user's bits repeat the
// owner's and are left out).
QFileDevice::Permissions modeOf(const QString& path)
{
    const QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
        QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::permissions(path) & all;
}

// A store in a folder of its own, its key in another, as on one computer.
struct Computer
{
    QTemporaryDir keys;
    std::unique_ptr<SodiumSecretStore> secrets;

    Computer()
        : secrets(std::make_unique<SodiumSecretStore>(keys.path(),
                                                      SodiumSecretStore::KeyStorage::FileOnly))
    {
    }
};

} // namespace

class TestAccountsExport : public QObject
{
    Q_OBJECT

private slots:
    void eachRowHoldsTheEntryAsAPasswordManagerReadsIt_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("expected");

        const QString made = QStringLiteral("Made by Quillcast for the sign-up on 2026-11-03; ");
        QTest::newRow("confirmed")
            << "one.test"
            << "author@mail.test"
            << "Zq8LkV3mNp2Rx7Ta" << int(State::Confirmed) << QString()
            << QStringList{"one.test", "author@mail.test", "Zq8LkV3mNp2Rx7Ta", "http://one.test/",
                           made + "confirmed by the site on 2026-11-05."};
        QTest::newRow("user name CSV must quote")
            << "two.test:8080"
            << "a,\"b\"@mail.test"
            << "Pw4Comma" << int(State::Sent) << QString()
            << QStringList{"two.test:8080", "a,\"b\"@mail.test", "Pw4Comma",
                           "http://two.test:8080/", made + "sent, no answer seen."};
        QTest::newRow("user name like a formula kept")
            << "three.test"
            << "=cmd@mail.test"
            << "0123abcXYZ" << int(State::Filled) << QString()
            << QStringList{"three.test", "=cmd@mail.test", "0123abcXYZ", "http://three.test/",
                           made + "sign-up not sent."};
        QTest::newRow("password with a comma and a quote")
            << "four.test"
            << "author@mail.test"
            << "ab,\"cd" << int(State::Confirmed) << QString()
            << QStringList{"four.test", "author@mail.test", "ab,\"cd", "http://four.test/",
                           made + "confirmed by the site on 2026-11-05."};
        QTest::newRow("site like a formula defused")
            << "=evil.test"
            << "author@mail.test"
            << "Secret99" << int(State::Sent) << QString()
            << QStringList{"'=evil.test", "author@mail.test", "Secret99", "http://=evil.test/",
                           made + "sent, no answer seen."};
        QTest::newRow("refused, a formula after a separator defused")
            << "five.test"
            << "author@mail.test"
            << "Abc123" << int(State::Refused) << "Name taken, =HYPERLINK(\"x\")"
            << QStringList{"five.test", "author@mail.test", "Abc123", "http://five.test/",
                           "'" + made +
                               "refused by the site: Name taken, =HYPERLINK(\"x\"); the common "
                               "password serves this site."};
        QTest::newRow("failed, on one line")
            << "six.test"
            << "author@mail.test"
            << "Abc123" << int(State::Failed) << "HTTP 500\r\nInternal\nError"
            << QStringList{"six.test", "author@mail.test", "Abc123", "http://six.test/",
                           made + "failed: HTTP 500 Internal Error."};
    }

    void eachRowHoldsTheEntryAsAPasswordManagerReadsIt()
    {
        QFETCH(QString, site);
        QFETCH(QString, userName);
        QFETCH(QString, password);
        QFETCH(int, state);
        QFETCH(QString, reason);
        QFETCH(QStringList, expected);
        SitePassword entry;
        entry.id = QStringLiteral("e1");
        entry.site = site;
        entry.address = QStringLiteral("http://") + site;
        entry.userName = userName;
        entry.sealed = QStringLiteral("qcp1:sealed");
        entry.made = kMade;
        entry.state = State(state);
        entry.changed = kAnswered;
        entry.reason = reason;

        const AccountsCsv csv =
            accountsCsv({entry}, [&](const QString& id) -> std::optional<QString> {
                return id == entry.id ? std::optional(password) : std::nullopt;
            });
        QCOMPARE(csv.rows, 1);
        QCOMPARE(csv.unreadable, 0);
        const QList<QStringList> rows = readCsv(QString::fromUtf8(csv.text));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), kHeader);
        QCOMPARE(rows.at(1), expected);
    }

    void theTextIsUtf8WithCrLfAndNoByteOrderMark()
    {
        SitePassword entry;
        entry.id = QStringLiteral("e1");
        entry.site = QStringLiteral("bücher.test");
        entry.address = QStringLiteral("http://bücher.test");
        entry.userName = QStringLiteral("author@mail.test");
        entry.made = kMade;
        const AccountsCsv csv = accountsCsv(
            {entry}, [](const QString&) { return std::optional(QStringLiteral("Pw1")); });
        QVERIFY(csv.text.startsWith("Title,Username,Password,URL,Notes\r\n"));
        QVERIFY(csv.text.contains("b\xc3\xbc"
                                  "cher.test,author@mail.test,Pw1,"));
        QVERIFY(csv.text.endsWith(".\"\r\n"));
        QCOMPARE(csv.text.count('\n'), csv.text.count("\r\n"));
        QCOMPARE(csv.text.count("\r\n"), 2);
    }

    void theFileHoldsTheStoresEntriesForItsOwnerOnly_data()
    {
        QTest::addColumn<bool>("existedBefore");
        QTest::newRow("new file") << false;
        QTest::newRow("replaces a file others could read") << true;
    }

    void theFileHoldsTheStoresEntriesForItsOwnerOnly()
    {
        QFETCH(bool, existedBefore);
        Computer computer;
        QTemporaryDir data;
        SitePasswords store(data.path(), *computer.secrets, false);
        store.load();
        const std::optional<QString> first = store.passwordForSignup(
            QStringLiteral("http://one.test/signup.php"), QStringLiteral("=a,\"b\"@mail.test"));
        const std::optional<QString> second = store.passwordForSignup(
            QStringLiteral("http://two.test:8080/register"), QStringLiteral("author@mail.test"));
        QVERIFY(first && second);
        store.signupSent(QStringLiteral("one.test"));
        store.signupAnswered(QStringLiteral("one.test"), true);

        const QString destination = data.filePath(QStringLiteral("accounts.csv"));
        if (existedBefore) {
            QFile old(destination);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old,contents\r\n");
            old.close();
            QVERIFY(old.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const AccountsExport outcome = exportAccounts(store, destination);
        QVERIFY2(outcome.written, qPrintable(outcome.problem));
        QCOMPARE(outcome.rows, 2);
        QCOMPARE(outcome.unreadable, 0);
        QCOMPARE(modeOf(destination), ownerOnly());

        const QList<QStringList> rows = readCsv(readText(destination));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), kHeader);
        const QList<SitePassword>& entries = store.entries();
        QCOMPARE(entries.size(), 2);
        const QStringList passwords{*first, *second};
        for (int i = 0; i < 2; ++i) {
            const SitePassword& e = entries.at(i);
            QCOMPARE(rows.at(i + 1), (QStringList{e.site, e.userName, passwords.at(i),
                                                  e.address + "/", accountNotes(e)}));
        }
        QCOMPARE(rows.at(1).at(1), QStringLiteral("=a,\"b\"@mail.test"));
        QCOMPARE(rows.at(1).at(3), QStringLiteral("http://one.test/"));
        QCOMPARE(rows.at(2).at(3), QStringLiteral("http://two.test:8080/"));
        QVERIFY(rows.at(1).at(4).contains(QStringLiteral("confirmed by the site")));
        QVERIFY(rows.at(2).at(4).contains(QStringLiteral("sign-up not sent")));
    }

    void entriesThisComputerCannotReadAreLeftOutAndCounted()
    {
        QTemporaryDir data;
        {
            Computer elsewhere;
            SitePasswords store(data.path(), *elsewhere.secrets, false);
            store.load();
            QVERIFY(store.passwordForSignup(QStringLiteral("http://one.test/signup"),
                                            QStringLiteral("author@mail.test")));
            QVERIFY(store.passwordForSignup(QStringLiteral("http://two.test/signup"),
                                            QStringLiteral("author@mail.test")));
        }
        Computer here;
        SitePasswords store(data.path(), *here.secrets, false);
        store.load();
        QCOMPARE(store.entries().size(), 2);
        const std::optional<QString> readable = store.passwordForSignup(
            QStringLiteral("http://three.test/signup"), QStringLiteral("author@mail.test"));
        QVERIFY(readable);

        const QString destination = data.filePath(QStringLiteral("accounts.csv"));
        const AccountsExport outcome = exportAccounts(store, destination);
        QVERIFY2(outcome.written, qPrintable(outcome.problem));
        QCOMPARE(outcome.rows, 1);
        QCOMPARE(outcome.unreadable, 2);
        const QList<QStringList> rows = readCsv(readText(destination));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0), QStringLiteral("three.test"));
        QCOMPARE(rows.at(1).at(2), *readable);
    }

    void aFailedWriteLeavesNoFileAndSaysWhy_data()
    {
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::newRow("folder that does not exist") << false;
        QTest::newRow("read-only folder") << true;
    }

    void aFailedWriteLeavesNoFileAndSaysWhy()
    {
        QFETCH(bool, readOnlyFolder);
        Computer computer;
        QTemporaryDir data;
        SitePasswords store(data.path(), *computer.secrets, false);
        store.load();
        QVERIFY(store.passwordForSignup(QStringLiteral("http://one.test/signup"),
                                        QStringLiteral("author@mail.test")));
        QDir folder(data.path());
        QString target = data.filePath(QStringLiteral("missing/accounts.csv"));
        if (readOnlyFolder) {
            QVERIFY(folder.mkdir(QStringLiteral("locked")));
            target = data.filePath(QStringLiteral("locked/accounts.csv"));
            QVERIFY(QFile::setPermissions(data.filePath(QStringLiteral("locked")),
                                          QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        AccountsExport outcome;
        {
            const test::FilePermissionsObeyed obeyed;
            outcome = exportAccounts(store, target);
        }
        if (readOnlyFolder)
            QFile::setPermissions(data.filePath(QStringLiteral("locked")),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);
        QVERIFY(!outcome.written);
        QCOMPARE(outcome.rows, 0);
        QVERIFY(!outcome.problem.isEmpty());
        QVERIFY(!QFile::exists(target));
        // No temporary file was left beside it either.
        const QDir parent = QFileInfo(target).dir();
        QCOMPARE(parent.entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAccountsExport)
#include "test_accountsexport.moc"
