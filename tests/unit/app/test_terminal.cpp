// The program run from a terminal that has no display (over SSH, in a
// package build): the options that need no window answer there, in the
// author's language.
#include "translations/PseudoText.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestTerminal : public QObject
{
    Q_OBJECT

private slots:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("language"); // LANGUAGE
        QTest::addColumn<QStringList>("args");
        // 0 where an option was answered, 2 where the command line was refused.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("stdoutHas");
        QTest::addColumn<QString>("stderrHas");
        QTest::newRow("--help") << "C" << QStringList{"--help"} << 0 << "--maker-host <URL>"
                                << "";
        QTest::newRow("-h") << "C" << QStringList{"-h"} << 0 << "--data-dir <DIR>"
                            << "";
        QTest::newRow("--version") << "C" << QStringList{"--version"} << 0 << "quillcast 1.2.2"
                                   << "";
        QTest::newRow("unknown option") << "C" << QStringList{"--frobnicate"} << 2 << ""
                                        << "frobnicate";
        QTest::newRow("bad maker host") << "C" << QStringList{"--maker-host", "ftp://x"} << 2 << ""
                                        << "ftp://x";
        QTest::newRow("stray argument") << "C" << QStringList{"extra"} << 2 << ""
                                        << "Unexpected argument: extra";
        // The pseudo-locale's texts show that help and messages are translated.
        QTest::newRow("--help, pseudo-locale")
            << "en_XA" << QStringList{"--help"} << 0
            << "--data-dir <" + quillcast::pseudoText("DIR") + ">"
            << "";
        // The argument is put in after the text is made pseudo, as the program does after
        // translating, so "extra" itself stays plain. The hint must follow on the very next line.
        QTest::newRow("stray argument, pseudo-locale")
            << "en_XA" << QStringList{"extra"} << 2 << ""
            << quillcast::pseudoText("Unexpected argument: %1").arg("extra") + "\n" +
                   quillcast::pseudoText("Try 'quillcast --help'.");
    }
    void answersWithoutADisplay()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, stdoutHas);
        QFETCH(QString, stderrHas);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // With both display variables gone the program finds no screen. QT_QPA_PLATFORM goes too,
        // as a test run may set it to a platform that needs none, which would hide an attempt to
        // open one.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("LANGUAGE"), language);
        QProcess program;
        program.setProcessEnvironment(env);
        // The path is a string literal defined as a macro by the build, as QStringLiteral takes
        // nothing else.
        program.start(QStringLiteral(QUILLCAST_PROGRAM_PATH), args);
        // A program that went on to run its event loop instead of answering would fail here after
        // 30 seconds.
        QVERIFY(program.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // Comes before the exit code, which means something only after a normal exit. Qt aborts
        // when a GUI application finds no usable platform.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit); // no abort
        QVERIFY2(program.exitCode() == exitCode, qPrintable(err));
        QVERIFY2(out.contains(stdoutHas), qPrintable(out));
        QVERIFY2(err.contains(stderrHas), qPrintable(err));
        // Words from Qt's own complaint about a missing display; they would show that a GUI
        // application was started before the options were answered.
        QVERIFY2(!err.contains(QLatin1String("platform plugin")), qPrintable(err));
    }
};

// The test itself makes no window, so it too runs where there is no display.
QTEST_GUILESS_MAIN(TestTerminal)
#include "test_terminal.moc"
