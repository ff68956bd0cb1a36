// The program run from a terminal that has no display (over SSH, in a
// package build): the options that need no window answer there.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestTerminal : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--maker-host <URL>"
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--data-dir <DIR>"
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "quillcast 1.2.2"
                                   << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << ""
                                        << "frobnicate";
        QTest::newRow("bad maker host") << QStringList{"--maker-host", "ftp://x"} << 2 << ""
                                        << "ftp://x";
        QTest::newRow("stray argument") << QStringList{"extra"} << 2 << ""
                                        << "Unexpected argument: extra";
    }
    void answersWithoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUILLCAST_PROGRAM_PATH), args);
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort
        QVERIFY2(program.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("platform plugin")), qPrintable(err));
    }
};

QTEST_GUILESS_MAIN(TestTerminal)
#include "test_terminal.moc"
