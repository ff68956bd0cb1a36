// One running copy per data folder: the lock and the call to the first copy.
#include "app/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace quillcast;

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void aSecondClaimOnTheSameFolderCallsTheFirstForward()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        QVERIFY(QFile::exists(dir.filePath(SingleInstance::kLockFileName)));
        QSignalSpy called(&first, &SingleInstance::activationRequested);
        // The same folder by another spelling of its path.
        SingleInstance second(dir.path() + "/./");
        QCOMPARE(second.serverName(), first.serverName());
        QCOMPARE(second.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(called.size(), 1);
        // And again: each later start is answered.
        SingleInstance third(dir.path());
        QCOMPARE(third.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(called.size(), 2);
    }

    // On Wayland a second start passes on the token its compositor gave it,
    // which the first copy needs to be raised; anything else is dropped.
    void theSecondStartPassesOnItsActivationToken_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("received");
        QTest::newRow("a token") << QByteArray("weston-4f2a_9:Zx.1") << "weston-4f2a_9:Zx.1";
        QTest::newRow("none") << QByteArray() << QString();
        QTest::newRow("with a blank") << QByteArray("two words") << QString();
        QTest::newRow("a control character") << QByteArray("to\x1bken") << QString();
        QTest::newRow("too long") << QByteArray(201, 'a') << QString();
    }
    void theSecondStartPassesOnItsActivationToken()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, received);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        QSignalSpy called(&first, &SingleInstance::activationRequested);
        const QByteArray before = qgetenv("XDG_ACTIVATION_TOKEN");
        qputenv("XDG_ACTIVATION_TOKEN", token);
        SingleInstance second(dir.path());
        const SingleInstance::Claim claim = second.claim();
        qputenv("XDG_ACTIVATION_TOKEN", before);
        QCOMPARE(claim, SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(called.size(), 1);
        QCOMPARE(called.first().first().toString(), received);
    }

    void copiesOnOtherFoldersRunSideBySide()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        SingleInstance first(one.path());
        SingleInstance second(two.path());
        QVERIFY(first.serverName() != second.serverName());
        QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        QCOMPARE(second.claim(), SingleInstance::Claim::Claimed);
    }

    void theFolderIsFreeAgainWhenTheFirstCopyEnds()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        }
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::Claimed);
    }

    // A copy that crashed leaves its lock file and its socket behind.
    void aCrashedCopysLockIsTakenOver()
    {
        QTemporaryDir dir;
        QFile lock(dir.filePath(SingleInstance::kLockFileName));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A process number above the kernel's limit belongs to no process.
        lock.write("4194305\nquillcast\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::Claimed);
        QSignalSpy called(&next, &SingleInstance::activationRequested);
        SingleInstance later(dir.path());
        QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(called.size(), 1);
    }

    // A lock that names no copy of this machine is taken over at once; a
    // folder in its place is kept beside it.
    void aLockThatNamesNoCopyHereIsTakenOver_data()
    {
        QTest::addColumn<QByteArray>("content"); // "<dir>": a folder in its place
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\xff garbage\n\n\n");
        QTest::newRow("another machine's") << QByteArray("1\nquillcast\nanother-machine.example\n");
        QTest::newRow("a folder") << QByteArray("<dir>");
    }
    void aLockThatNamesNoCopyHereIsTakenOver()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(SingleInstance::kLockFileName);
        if (content == "<dir>") {
            QVERIFY(QDir(dir.path()).mkpath(SingleInstance::kLockFileName + "/inside"));
        } else {
            QFile lock(path);
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(content);
            lock.close();
            // Left by an earlier run, not written this moment.
            QVERIFY(lock.open(QIODevice::ReadWrite));
            QVERIFY(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
            lock.close();
        }
        // (A folder made just now is taken over once it is no longer
        // young enough to be a starting copy's.)
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::Claimed);
        QVERIFY(QFileInfo(path).isFile());
        if (content == "<dir>") {
            const QStringList aside =
                QDir(dir.path()).entryList({"quillcast.lock.set-aside-*"}, QDir::Dirs);
            QCOMPARE(aside.size(), 1);
            QVERIFY(QDir(dir.filePath(aside.first())).exists("inside"));
        }
        // And it is a lock like any other from then on.
        SingleInstance later(dir.path());
        QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
    }

    // In a shared folder, another user could make the socket first.
    void theSocketLivesInTheUsersRuntimeFolder()
    {
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        QVERIFY(!runtime.isEmpty());
        QVERIFY2(first.serverName().startsWith(runtime + "/"), qPrintable(first.serverName()));
        QVERIFY(!first.serverName().startsWith(QDir::tempPath() + "/quillcast"));
        QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        QVERIFY(QFileInfo(first.serverName()).exists());
        QCOMPARE(QFileInfo(runtime).permissions() &
                     (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
                 QFileDevice::Permissions());
    }

    // A caller that sends without end, holds its connection or opens many
    // is cut off; the next start is still answered.
    void callersThatMisbehaveAreCutOff_data()
    {
        QTest::addColumn<QByteArray>("sent"); // by each caller
        QTest::addColumn<int>("callers");
        QTest::newRow("a line without end") << QByteArray(64 * 1024, 'x') << 1;
        QTest::newRow("an idle connection") << QByteArray() << 1;
        QTest::newRow("many idle connections")
            << QByteArray() << 3 * SingleInstance::kMaxConnections;
    }
    void callersThatMisbehaveAreCutOff()
    {
        QFETCH(QByteArray, sent);
        QFETCH(int, callers);
        QTemporaryDir dir;
        SingleInstance first(dir.path());
        QCOMPARE(first.claim(), SingleInstance::Claim::Claimed);
        QSignalSpy called(&first, &SingleInstance::activationRequested);
        std::vector<std::unique_ptr<QLocalSocket>> sockets;
        int dropped = 0;
        for (int i = 0; i < callers; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            connect(socket.get(), &QLocalSocket::disconnected, this, [&dropped] { ++dropped; });
            socket->connectToServer(first.serverName());
            QVERIFY(socket->waitForConnected(5000));
            if (!sent.isEmpty())
                socket->write(sent);
            sockets.push_back(std::move(socket));
        }
        QTRY_COMPARE_WITH_TIMEOUT(dropped, callers, SingleInstance::kConnectionTimeoutMs * 3);
        QCOMPARE(called.size(), 0);
        SingleInstance next(dir.path());
        QCOMPARE(next.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(called.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
