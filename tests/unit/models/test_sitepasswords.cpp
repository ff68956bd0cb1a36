#include "models/SitePasswords.h"
#include "platform/SodiumSecretStore.h"
#include "support/FakeSecretStore.h"
#include "support/FilePermissions.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quillcast;
using State = SitePassword::State;

namespace {

const QString kUser = QStringLiteral("author@example.org");

QString signupUrl(int site)
{
    return QStringLiteral("http://site%1.example:8601/signup.php").arg(site);
}

QString siteOf(int site)
{
    return QStringLiteral("site%1.example:8601").arg(site);
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

bool isSitePassword(const QString& password)
{
    static const QRegularExpression lettersAndDigits(QStringLiteral("^[A-Za-z0-9]{16,}$"));
    return lettersAndDigits.match(password).hasMatch();
}

} // namespace

class TestSitePasswords : public QObject
{
    Q_OBJECT

private slots:
    void passwordsAreNewForEachSiteAndProtectedAtRest();
    void answersDecideWhichPasswordLogsIn_data();
    void answersDecideWhichPasswordLogsIn();
    void aDamagedEntryIsSetAside();
    void aReadOnlyFolderKeepsDamagedLinesAndMakesNothing();
    void entriesOfAnotherKeyAreToldOfAndKept();
    void aFailedWriteMakesNoPassword();
    void aKillBetweenTheSignupAndItsAnswerKeepsThePassword();
};

void TestSitePasswords::passwordsAreNewForEachSiteAndProtectedAtRest()
{
    QTemporaryDir data;
    QTemporaryDir keys;
    SodiumSecretStore secrets(keys.path(), SodiumSecretStore::KeyStorage::FileOnly);
    SitePasswords store(data.path(), secrets, false);
    store.load();
    const std::optional<QString> first = store.passwordForSignup(signupUrl(1), kUser);
    const std::optional<QString> second = store.passwordForSignup(signupUrl(2), kUser);
    QVERIFY(first && second);
    QVERIFY2(isSitePassword(*first), qPrintable(*first));
    QVERIFY2(isSitePassword(*second), qPrintable(*second));
    QVERIFY(*first != *second);

    // On disk before it is filled anywhere, owner-only, never in the clear.
    const QByteArray onDisk = contents(store.filePath());
    QCOMPARE(onDisk.count('\n'), 2);
    QVERIFY(!onDisk.contains(first->toUtf8()));
    QVERIFY(!onDisk.contains(second->toUtf8()));
    QVERIFY(!onDisk.contains(first->toUtf8().toBase64()));
    QVERIFY(onDisk.contains(siteOf(1).toUtf8()));
    QCOMPARE(modeOf(store.filePath()), mode_t(0600));

    // A later run with the same key reads both back.
    SodiumSecretStore again(keys.path(), SodiumSecretStore::KeyStorage::FileOnly);
    SitePasswords reread(data.path(), again, false);
    reread.load();
    QCOMPARE(reread.entries().size(), 2);
    QCOMPARE(reread.password(reread.entries().at(0).id), first);
    QCOMPARE(reread.password(reread.entries().at(1).id), second);
    QCOMPARE(reread.entries().at(0).site, siteOf(1));
    QCOMPARE(reread.entries().at(0).address, QStringLiteral("http://site1.example:8601"));
    QCOMPARE(reread.entries().at(0).userName, kUser);
    QCOMPARE(reread.entries().at(0).state, State::Filled);
    QVERIFY(reread.unreadableSites().isEmpty());
}

void TestSitePasswords::answersDecideWhichPasswordLogsIn_data()
{
    // Steps: f fill the sign-up page, s send it, a accepted, r refused,
    // x failed, R restart (a new run reads the store).
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("entries");
    QTest::addColumn<State>("lastState");
    // Which entry logs in: -1 none (the common password), else its index.
    QTest::addColumn<int>("login");

    QTest::newRow("filled only") << "f" << 1 << State::Filled << -1;
    QTest::newRow("sent, no answer") << "fs" << 1 << State::Sent << -1;
    QTest::newRow("accepted") << "fsa" << 1 << State::Confirmed << 0;
    QTest::newRow("refused") << "fsr" << 1 << State::Refused << -1;
    QTest::newRow("failed") << "fsx" << 1 << State::Failed << -1;
    QTest::newRow("refused, then filled again and accepted")
        << "fsrfsa" << 1 << State::Confirmed << 0;
    QTest::newRow("page loaded twice, one password") << "ff" << 1 << State::Filled << -1;
    QTest::newRow("accepted, then a second sign-up refused")
        << "fsafsr" << 2 << State::Refused << 0;
    QTest::newRow("accepted, then a second sign-up accepted")
        << "fsafsa" << 2 << State::Confirmed << 1;
    QTest::newRow("an answer after the confirmation takes nothing back")
        << "fsasr" << 1 << State::Confirmed << 0;
    // Filled again, the password keeps what is known of it: the account
    // may exist with it.
    QTest::newRow("sent, restart: the next page gets the same password")
        << "fsRf" << 1 << State::Sent << -1;
    QTest::newRow("refused, filled again") << "fsrf" << 1 << State::Refused << -1;
    QTest::newRow("confirmed, restart") << "fsaR" << 1 << State::Confirmed << 0;
    QTest::newRow("an answer with nothing filled in this run is no answer")
        << "fsRa" << 1 << State::Sent << -1;
}

void TestSitePasswords::answersDecideWhichPasswordLogsIn()
{
    QFETCH(QString, steps);
    QFETCH(int, entries);
    QFETCH(State, lastState);
    QFETCH(int, login);

    QTemporaryDir data;
    test::FakeSecretStore secrets;
    auto store = std::make_unique<SitePasswords>(data.path(), secrets, false);
    store->load();
    const QString site = siteOf(1);
    QStringList filled;
    for (const QChar step : steps) {
        switch (step.toLatin1()) {
        case 'f': {
            const std::optional<QString> password = store->passwordForSignup(signupUrl(1), kUser);
            QVERIFY(password);
            filled.append(*password);
            break;
        }
        case 's':
            store->signupSent(site);
            break;
        case 'a':
            store->signupAnswered(site, true);
            break;
        case 'r':
            store->signupAnswered(site, false, QStringLiteral("E-mail address already in use"));
            break;
        case 'x':
            store->signupFailed(site, QStringLiteral("HTTP 500"));
            break;
        case 'R':
            store = std::make_unique<SitePasswords>(data.path(), secrets, false);
            store->load();
            break;
        }
    }
    // What the run holds is what the next run reads.
    SitePasswords reread(data.path(), secrets, false);
    reread.load();
    QCOMPARE(reread.entries(), store->entries());

    QCOMPARE(store->entries().size(), entries);
    QCOMPARE(store->entries().last().state, lastState);
    if (lastState == State::Refused)
        QCOMPARE(store->entries().last().reason, QStringLiteral("E-mail address already in use"));
    if (lastState == State::Failed)
        QCOMPARE(store->entries().last().reason, QStringLiteral("HTTP 500"));
    // A page filled again without a confirmation between got the password
    // it had before: one password for each entry.
    QCOMPARE(QSet<QString>(filled.cbegin(), filled.cend()).size(), entries);
    const SitePasswords::Login at = store->loginPassword(site);
    QCOMPARE(at.own, login >= 0);
    if (login >= 0)
        QCOMPARE(at.password, store->password(store->entries().at(login).id));
    QVERIFY(!store->loginPassword(siteOf(2)).own);
}

void TestSitePasswords::aDamagedEntryIsSetAside()
{
    QTemporaryDir data;
    test::FakeSecretStore secrets;
    {
        SitePasswords store(data.path(), secrets, false);
        store.load();
        QVERIFY(store.passwordForSignup(signupUrl(1), kUser));
        QVERIFY(store.passwordForSignup(signupUrl(2), kUser));
    }
    const QString path = QDir(data.path()).filePath(SitePasswords::fileName());
    QList<QByteArray> lines = contents(path).split('\n');
    const QByteArray good = lines.at(0).trimmed();
    const QByteArray cut = lines.at(1).left(lines.at(1).size() / 2); // a line cut short
    const QByteArray noPassword = QByteArray(good).replace("qcp1:", "plain:");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(good + "\r\n" + cut + "\r\n" + noPassword + "\r\nnot json at all\r\n");
    }

    SitePasswords store(data.path(), secrets, false);
    store.load();
    QCOMPARE(store.entries().size(), 1);
    QCOMPARE(store.entries().at(0).site, siteOf(1));
    QCOMPARE(store.setAsideCount(), 3);
    QVERIFY(store.setAsideFile().startsWith(path + QStringLiteral(".set-aside-")));
    const QByteArray aside = contents(store.setAsideFile());
    QVERIFY(aside.contains(cut));
    QVERIFY(aside.contains(noPassword));
    QVERIFY(aside.contains("not json at all"));
    QCOMPARE(modeOf(store.setAsideFile()), mode_t(0600));
    // The store goes on without them.
    QCOMPARE(contents(path).trimmed(), good);
    QVERIFY(store.passwordForSignup(signupUrl(3), kUser));
    SitePasswords reread(data.path(), secrets, false);
    reread.load();
    QCOMPARE(reread.entries().size(), 2);
    QCOMPARE(reread.setAsideCount(), 0);

    // Damaged again at once: set aside beside the first, which stays whole.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("damaged again\r\n");
    }
    reread.load();
    QCOMPARE(reread.setAsideCount(), 1);
    QVERIFY(reread.setAsideFile() != store.setAsideFile());
    QCOMPARE(contents(store.setAsideFile()), aside);
    QVERIFY(contents(reread.setAsideFile()).contains("damaged again"));
}

void TestSitePasswords::aReadOnlyFolderKeepsDamagedLinesAndMakesNothing()
{
    QTemporaryDir data;
    test::FakeSecretStore secrets;
    {
        SitePasswords store(data.path(), secrets, false);
        store.load();
        QVERIFY(store.passwordForSignup(signupUrl(1), kUser));
    }
    const QString path = QDir(data.path()).filePath(SitePasswords::fileName());
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("{\"id\":\r\n");
    }
    const QByteArray before = contents(path);
    SitePasswords store(data.path(), secrets, true);
    store.load();
    QCOMPARE(store.entries().size(), 1);
    QCOMPARE(store.setAsideCount(), 0);
    QString problem;
    QVERIFY(!store.passwordForSignup(signupUrl(2), kUser, &problem));
    QVERIFY(!problem.isEmpty());
    QCOMPARE(contents(path), before);
    QCOMPARE(QDir(data.path()).entryList(QDir::Files).size(), 1);
}

void TestSitePasswords::entriesOfAnotherKeyAreToldOfAndKept()
{
    QTemporaryDir data;
    QTemporaryDir otherMachine;
    QTemporaryDir thisMachine;
    QString sealedThere;
    {
        SodiumSecretStore there(otherMachine.path(), SodiumSecretStore::KeyStorage::FileOnly);
        SitePasswords store(data.path(), there, false);
        store.load();
        QVERIFY(store.passwordForSignup(signupUrl(1), kUser));
        store.signupSent(siteOf(1));
        store.signupAnswered(siteOf(1), true);
        QVERIFY(store.passwordForSignup(signupUrl(2), kUser));
        sealedThere = store.entries().at(0).sealed;
    }
    SodiumSecretStore here(thisMachine.path(), SodiumSecretStore::KeyStorage::FileOnly);
    SitePasswords store(data.path(), here, false);
    store.load();
    QCOMPARE(store.unreadableSites(), (QStringList{siteOf(1), siteOf(2)}));
    QVERIFY(!store.isReadable(store.entries().at(0).id));
    QVERIFY(!store.password(store.entries().at(0).id));
    // The login there gets nothing it could not read; the site's own
    // password is still the one the site knows.
    const SitePasswords::Login login = store.loginPassword(siteOf(1));
    QVERIFY(login.own);
    QVERIFY(!login.password);
    // A new sign-up here makes a new password and keeps the others whole.
    const std::optional<QString> fresh = store.passwordForSignup(signupUrl(2), kUser);
    QVERIFY(fresh);
    QCOMPARE(store.entries().size(), 3);
    QVERIFY(contents(store.filePath()).contains(sealedThere.toUtf8()));
    QCOMPARE(store.password(store.entries().at(2).id), fresh);
}

void TestSitePasswords::aFailedWriteMakesNoPassword()
{
    QTemporaryDir data;
    test::FakeSecretStore secrets;
    SitePasswords store(data.path(), secrets, false);
    store.load();
    QVERIFY(store.passwordForSignup(signupUrl(1), kUser));
    const QByteArray before = contents(store.filePath());
    QString problem;
    {
        // The folder can no longer be written (as root too).
        QVERIFY(QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::ExeOwner));
        const test::FilePermissionsObeyed obeyed;
        QVERIFY(!store.passwordForSignup(signupUrl(2), kUser, &problem));
    }
    QVERIFY(
        QFile::setPermissions(data.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(!problem.isEmpty());
    QCOMPARE(store.entries().size(), 1);
    QCOMPARE(contents(store.filePath()), before);

    // No key: nothing is made, and the page gets the common password.
    secrets.available = false;
    QVERIFY(!store.passwordForSignup(signupUrl(3), kUser, &problem));
    QVERIFY(!problem.isEmpty());
    QCOMPARE(store.entries().size(), 1);
}

void TestSitePasswords::aKillBetweenTheSignupAndItsAnswerKeepsThePassword()
{
    QTemporaryDir data;
    QTemporaryDir keys;
    QProcess signup;
    signup.start(QStringLiteral(QUILLCAST_SIGNUP_HELPER_PATH),
                 {data.path(), keys.path(), signupUrl(1)});
    QVERIFY(signup.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(signup.canReadLine() || signup.state() == QProcess::NotRunning, 20000);
    const QByteArray line = signup.readLine().trimmed();
    QVERIFY2(line.startsWith("sent "), signup.readAllStandardError().constData());
    signup.kill(); // SIGKILL, before any answer
    QVERIFY(signup.waitForFinished());
    const QString password = QString::fromLatin1(line.mid(5));

    SodiumSecretStore secrets(keys.path(), SodiumSecretStore::KeyStorage::FileOnly);
    SitePasswords store(data.path(), secrets, false);
    store.load();
    QCOMPARE(store.entries().size(), 1);
    QCOMPARE(store.entries().at(0).state, State::Sent);
    QCOMPARE(store.password(store.entries().at(0).id), password);
    // The next sign-up page of the site gets that same password again.
    QCOMPARE(store.passwordForSignup(signupUrl(1), kUser), password);
}

QTEST_GUILESS_MAIN(TestSitePasswords)
#include "test_sitepasswords.moc"
