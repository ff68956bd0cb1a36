#include "models/SessionState.h"
#include "support/Files.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast;

// The place and the windows' geometry, kept in the data folder: they come
// back in the next run, they are on disk soon after each change (a run may
// end without warning), and a folder that may not be written is left alone.
class TestSessionState : public QObject
{
    Q_OBJECT

private slots:
    void aChangeIsOnDiskSoonAndComesBack()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(SessionState::kFileName);
        const SiteList::Place place{QStringLiteral("http://c.test/"), 2, false};
        auto first = std::make_unique<SessionState>(dir.path(), false);
        first->setPlace(place);
        first->setGeometry(QStringLiteral("mainWindow"), QByteArray("\x01\x02geometry", 10));
        // On disk while the first run still goes on.
        QTRY_VERIFY(test::bytesOf(path).contains("c.test"));
        SessionState next(dir.path(), false);
        QCOMPARE(next.place(), place);
        QCOMPARE(next.geometry(QStringLiteral("mainWindow")), QByteArray("\x01\x02geometry", 10));
        QCOMPARE(next.geometry(QStringLiteral("articleEditor")), QByteArray());
        // No place is one again.
        first->setPlace({});
        first->flush();
        QCOMPARE(SessionState(dir.path(), false).place(), SiteList::Place{});
    }

    void aReadOnlyFolderIsNotWritten()
    {
        QTemporaryDir dir;
        {
            SessionState state(dir.path(), true);
            state.setPlace({QStringLiteral("http://a.test/"), 0, false});
            state.flush();
        }
        QVERIFY(!QFileInfo::exists(QDir(dir.path()).filePath(SessionState::kFileName)));
    }
};

QTEST_GUILESS_MAIN(TestSessionState)
#include "test_sessionstate.moc"
