// The program started twice: one copy per data folder, the second start
// hands over to the first and ends; other folders run side by side; a
// crashed copy's lock is taken over.
#include "app/SingleInstance.h"
#include "support/Files.h"
#include "support/Simulator.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// A copy of the program on its own data folder, against the simulator.
struct Copy
{
    QProcess process;

    void start(const Simulator& sim, const QString& dataDir, const QStringList& extra = {})
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(QUILLCAST_PROGRAM_PATH), arguments(sim, dataDir) + extra);
    }
    // Started as a user who obeys file permissions: as root, without the
    // capabilities that override them.
    void startObeyingPermissions(const Simulator& sim, const QString& dataDir)
    {
        if (geteuid() != 0)
            return start(sim, dataDir);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("setpriv"),
                      QStringList{"--bounding-set", "-dac_override,-dac_read_search,-fowner", "--",
                                  QStringLiteral(QUILLCAST_PROGRAM_PATH)} +
                          arguments(sim, dataDir));
    }
    static QStringList arguments(const Simulator& sim, const QString& dataDir)
    {
        return {"--maker-host", sim.makerHost(), "--data-dir", dataDir};
    }
    ~Copy()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

// Whether a copy owns the folder and answers on its socket; waits for it.
bool answers(const QString& dataDir, int timeoutMs = 60000)
{
    const QString name = SingleInstance(dataDir).serverName();
    return QTest::qWaitFor(
        [&] {
            QLocalSocket probe;
            probe.connectToServer(name);
            return probe.waitForConnected(500);
        },
        timeoutMs);
}

// Leaves the folder as a copy that was killed leaves it: its lock behind.
bool crashACopyOn(const Simulator& sim, const QString& dataDir)
{
    Copy crashed;
    crashed.start(sim, dataDir);
    if (!answers(dataDir))
        return false;
    ::kill(pid_t(crashed.process.processId()), SIGKILL);
    return crashed.process.waitForFinished(10000);
}

} // namespace

class TestSecondStartE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(m_sim.start(), qPrintable(m_sim.errorString())); }

    void aSecondStartOnTheSameFolderHandsOverAndEnds()
    {
        QTemporaryDir dir;
        Copy first;
        first.start(m_sim, dir.path());
        QVERIFY(answers(dir.path()));

        Copy second;
        second.start(m_sim, dir.path());
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);

        // Options that only answer need no lock.
        Copy version;
        version.start(m_sim, dir.path(), {"--version"});
        QVERIFY(version.process.waitForFinished(30000));
        QCOMPARE(version.process.exitCode(), 0);
        QVERIFY(version.process.readAllStandardOutput().contains("quillcast 1.2.2"));

        // Another folder runs beside it.
        QTemporaryDir other;
        Copy beside;
        beside.start(m_sim, other.path());
        QVERIFY(answers(other.path()));
        QCOMPARE(beside.process.state(), QProcess::Running);
        QCOMPARE(first.process.state(), QProcess::Running);
    }

    void aCrashedCopysFolderCanBeUsedAgain()
    {
        QTemporaryDir dir;
        QVERIFY(crashACopyOn(m_sim, dir.path()));
        QVERIFY(QFile::exists(dir.filePath(SingleInstance::kLockFileName)));
        QVERIFY(m_sim.reset());
        Copy next;
        next.start(m_sim, dir.path());
        QVERIFY(answers(dir.path()));
        // Past the lock, the start-up goes on to its first work: a folder
        // without an article reads the feed.
        QTRY_VERIFY_WITH_TIMEOUT(!m_sim.requestsTo("/directory/rss.php").isEmpty(), 30000);
        QCOMPARE(next.process.state(), QProcess::Running);
    }

    // An empty lock file or a folder in its place, left by whatever: the
    // program starts and owns the folder, with no word and no wait for an
    // owner that is not there.
    void aDamagedLockIsTakenOver_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("an empty lock file") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void aDamagedLockIsTakenOver()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString lock = dir.filePath(SingleInstance::kLockFileName);
        if (folder) {
            QVERIFY(QDir(dir.path()).mkdir(SingleInstance::kLockFileName));
        } else {
            QFile file(lock);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                     QFileDevice::FileModificationTime));
        }
        Copy next;
        next.start(m_sim, dir.path());
        QVERIFY(answers(dir.path()));
        QCOMPARE(next.process.state(), QProcess::Running);
        QVERIFY(QFileInfo(lock).isFile());
        // The next start hands over to it, as to any owner.
        Copy second;
        second.start(m_sim, dir.path());
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(next.process.state(), QProcess::Running);
    }

    // A data folder its user cannot write to: the program starts on it
    // (read-only, see the journal's end-to-end test) and owns it for the
    // next start, without a lock file.
    void aReadOnlyFolderStartsAndTakesTheNextStart_data()
    {
        QTest::addColumn<bool>("crashedLock");
        QTest::newRow("nothing but the article") << false;
        QTest::newRow("a lock a crashed copy left") << true;
    }
    void aReadOnlyFolderStartsAndTakesTheNextStart()
    {
        QFETCH(bool, crashedLock);
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath("title.dll"), "An article\r\n"));
        if (crashedLock) {
            QVERIFY(crashACopyOn(m_sim, dir.path()));
            QVERIFY(QFileInfo::exists(dir.filePath(SingleInstance::kLockFileName)));
        }
        const QStringList entries =
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QFileDevice::Permissions permissions = QFile::permissions(dir.path());
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
        const auto unlock = qScopeGuard([&] { QFile::setPermissions(dir.path(), permissions); });
        Copy first;
        first.startObeyingPermissions(m_sim, dir.path());
        QVERIFY(answers(dir.path()));
        QCOMPARE(first.process.state(), QProcess::Running);
        Copy second;
        second.startObeyingPermissions(m_sim, dir.path());
        QVERIFY(second.process.waitForFinished(30000));
        QCOMPARE(second.process.exitCode(), 0);
        QCOMPARE(first.process.state(), QProcess::Running);
        // Nothing was made in it, nor taken away.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), entries);
    }

private:
    Simulator m_sim;
};

QTEST_GUILESS_MAIN(TestSecondStartE2e)
#include "test_secondstart_e2e.moc"
