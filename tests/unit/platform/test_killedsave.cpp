/*
 * Starts a helper program that saves six files of about 4 MiB, kills it after a random delay, and
 * reads the files back. The expected bytes are built here from the same text and size that the
 * helper receives, so the two must follow the same pattern. Each round starts from whatever the
 * previous one left behind.
 */
#include "support/Files.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace quillcast::test;

// A save killed at any moment leaves each data file whole: byte for byte
// its old or its new content.
class TestKilledSave : public QObject
{
    Q_OBJECT

private slots:
    void everyFileIsOldOrNewAfterAKill()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList names{"ADConfig.dll", "title.dll",    "summary.dll",
                                "body.dll",     "resource.dll", "keywords.dll"};
        constexpr int kMebibytes = 4;
        const QStringList texts{"old text ", "new text "};
        QList<QByteArray> contents;
        // Both texts have nine characters, so 466033 repeats and the line end give 4194299 bytes
        // either way. Only the content tells old from new.
        for (const QString& text : texts)
            contents.append(text.repeated(kMebibytes * 1024 * 1024 / text.size()).toUtf8() +
                            "\r\n");

        // The old files, saved whole.
        {
            QProcess first;
            first.start(QStringLiteral(QUILLCAST_SAVE_HELPER_PATH),
                        {dir.path(), texts.first(), QString::number(kMebibytes)});
            QVERIFY(first.waitForReadyRead(30000));
            first.kill();
            first.waitForFinished();
        }

        QRandomGenerator random(20261216);
        for (int round = 0; round < 200; ++round) {
            QProcess save;
            // Alternates the texts, so a save normally replaces files holding the other one.
            save.start(QStringLiteral(QUILLCAST_SAVE_HELPER_PATH),
                       {dir.path(), texts.at(round % 2), QString::number(kMebibytes)});
            QVERIFY(save.waitForStarted());
            QTest::qSleep(int(random.bounded(5, 120)));
            save.kill(); // SIGKILL
            // The process must be gone before the files are read, or it could still be changing
            // them.
            QVERIFY(save.waitForFinished());
            for (const QString& name : names) {
                const QByteArray bytes = bytesOf(dir.filePath(name));
                // Each file is judged alone: a mix of old and new files passes, a truncated or
                // blended one doesn't.
                QVERIFY2(contents.contains(bytes),
                         qPrintable(QStringLiteral("round %1: %2 is neither old nor new (%3 bytes)")
                                        .arg(round)
                                        .arg(name)
                                        .arg(bytes.size())));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestKilledSave)
#include "test_killedsave.moc"
