// One running copy per data folder: the lock and the call to the first copy.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
