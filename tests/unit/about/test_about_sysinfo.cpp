// Starting the system-information tool: the registry's PATH value, then
// MSINFO32.EXE in the folder of its MSINFO value, then a desktop program,
// and the message when none of them starts.
#include "about/AboutWindow.h"
#include "about/SysInfo.h"
#include "platform/AppInfo.h"
#include "support/FakeRegistry.h"
#include "support/FakeShell.h"
#include "support/FakeToolkit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quillcast;
using quillcast::test::FakeRegistry;
using quillcast::test::FakeShell;
using quillcast::test::FakeToolkit;

namespace {

// Both the PATH and the MSINFO values are written under this root.
const auto Root = Registry::Root::LocalMachine;

// Picks what startsTool() puts into its temporary folder and whether the MSINFO value is written.
// With None the folder still exists on disk, but the registry does not name it.
enum class Folder
{
    None,     // no MSINFO value
    WithTool, // names a folder holding MSINFO32.EXE
    // The folder exists and holds README.TXT, so it is neither missing nor empty.
    WithoutTool,
    ToolIsFolder, // MSINFO32.EXE there is a folder, not a file
    Empty,        // the value holds no bytes
};

// "<dir>" in the test data stands for the folder the MSINFO value names.
QStringList expand(const QStringList& list, const QString& dir)
{
    // The temporary folder's path is known only once a row runs, after the rows were built, so
    // they carry the placeholder. With dir "/tmp/x", "<dir>/MSINFO32.EXE" becomes
    // "/tmp/x/MSINFO32.EXE"; items without the placeholder come back unchanged.
    QStringList result;
    // Each item is copied before the replacement because QString::replace() changes the string it
    // is called on.
    for (const QString& item : list)
        result.append(QString(item).replace(QStringLiteral("<dir>"), dir));
    return result;
}

} // namespace

// Lets QtTest store a Folder in a data column and fetch it again. The macro has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Folder)

class TestAboutSysInfo : public QObject
{
    Q_OBJECT
private slots:
    void startsTool_data();
    void startsTool();
    void desktopProgramsInOrder();
    void windowButtonStartsToolAndStaysOpen();
};

// Each row sets up the registry, the folder and the fake shell, then gives the expected start
// attempts, message and key access. Rows that expect a step to end the search also make later
// choices startable, so a wrong fallback would show up in "started".
void TestAboutSysInfo::startsTool_data()
{
    // Null and empty differ here: startsTool() tests isNull(), so QString() writes no value unless
    // pathIsEmpty adds one of no bytes.
    QTest::addColumn<QString>("path");     // PATH value; null: absent
    QTest::addColumn<bool>("pathIsEmpty"); // PATH value of no bytes
    QTest::addColumn<Folder>("folder");
    QTest::addColumn<QStringList>("programs"); // "name=path" found on the search path
    // Paths the fake shell lets start; others fail.
    QTest::addColumn<QStringList>("startable");
    // Expected attempts in order, failed ones included: the row "PATH that fails to start" lists a
    // path that is not startable.
    QTest::addColumn<QStringList>("started");
    QTest::addColumn<bool>("message");
    // Whether the key of the MSINFO value is opened at all; a PATH value, even one of no bytes,
    // keeps it unread.
    QTest::addColumn<bool>("folderKeyRead");

    const QString tool = QStringLiteral("/opt/msinfo/msinfo32");
    const QString inFolder = QStringLiteral("<dir>/MSINFO32.EXE");
    const QString hardinfo = QStringLiteral("hardinfo=/usr/bin/hardinfo");
    const QStringList none;

    // The folder's tool could start as well, so a single attempt shows that PATH was preferred.
    QTest::newRow("both values: PATH wins")
        << tool << false << Folder::WithTool << none << QStringList{tool, inFolder}
        << QStringList{tool} << false << false;
    QTest::newRow("PATH started without testing that it exists")
        << QStringLiteral("/nowhere/msinfo32") << false << Folder::None << none
        << QStringList{QStringLiteral("/nowhere/msinfo32")}
        << QStringList{QStringLiteral("/nowhere/msinfo32")} << false << false;
    // A failed PATH ends the search. The folder's tool and hardinfo could both start, yet the
    // message comes instead.
    QTest::newRow("PATH that fails to start")
        << QStringLiteral("/nowhere/msinfo32") << false << Folder::WithTool << QStringList{hardinfo}
        << QStringList{inFolder, QStringLiteral("/usr/bin/hardinfo")}
        << QStringList{QStringLiteral("/nowhere/msinfo32")} << true << false;
    // A value of no bytes still counts as present: nothing is started, no fallback is tried and
    // the message is shown.
    QTest::newRow("PATH of no bytes")
        << QString() << true << Folder::WithTool << QStringList{hardinfo}
        << QStringList{inFolder, QStringLiteral("/usr/bin/hardinfo")} << none << true << false;
    QTest::newRow("folder holding the tool")
        << QString() << false << Folder::WithTool << QStringList{hardinfo}
        << QStringList{inFolder, QStringLiteral("/usr/bin/hardinfo")} << QStringList{inFolder}
        << false << true;
    QTest::newRow("tool in the folder fails to start")
        << QString() << false << Folder::WithTool << none << none << QStringList{inFolder} << true
        << true;
    QTest::newRow("folder without the tool")
        << QString() << false << Folder::WithoutTool << none << none << none << true << true;
    // The path is startable, so an empty "started" proves that the folder was turned down before
    // any attempt to start it.
    QTest::newRow("tool name is a folder") << QString() << false << Folder::ToolIsFolder << none
                                           << QStringList{inFolder} << none << true << true;
    // Unlike a folder that lacks the tool, a folder value of no bytes also blocks the desktop
    // programs, although hardinfo is installed and startable.
    QTest::newRow("folder value of no bytes")
        << QString() << false << Folder::Empty << QStringList{hardinfo}
        << QStringList{QStringLiteral("/usr/bin/hardinfo")} << none << true << true;
    QTest::newRow("neither value, no desktop program")
        << QString() << false << Folder::None << none << none << none << true << true;
    QTest::newRow("neither value, hardinfo installed")
        << QString() << false << Folder::None << QStringList{hardinfo}
        << QStringList{QStringLiteral("/usr/bin/hardinfo")}
        << QStringList{QStringLiteral("/usr/bin/hardinfo")} << false << true;
    // Here the value names a real folder, so the search goes on to the desktop program.
    QTest::newRow("folder without the tool, hardinfo installed")
        << QString() << false << Folder::WithoutTool << QStringList{hardinfo}
        << QStringList{QStringLiteral("/usr/bin/hardinfo")}
        << QStringList{QStringLiteral("/usr/bin/hardinfo")} << false << true;
    QTest::newRow("desktop program fails to start")
        << QString() << false << Folder::None << QStringList{hardinfo} << none
        << QStringList{QStringLiteral("/usr/bin/hardinfo")} << true << true;
}

// Builds the folder, the registry and the shell from the row, calls startSysInfo() once and then
// reads the result back from the three fakes.
void TestAboutSysInfo::startsTool()
{
    QFETCH(QString, path);
    QFETCH(bool, pathIsEmpty);
    QFETCH(Folder, folder);
    QFETCH(QStringList, programs);
    QFETCH(QStringList, startable);
    QFETCH(QStringList, started);
    QFETCH(bool, message);
    QFETCH(bool, folderKeyRead);

    // The folder is removed when this object goes out of scope, so it has to live until the last
    // comparison.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    switch (folder) {
    case Folder::WithTool: {
        // Opening for writing creates an empty file, and the end of the block closes it before the
        // search runs.
        QFile file(dir.filePath(SysInfoProgramName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        break;
    }
    case Folder::ToolIsFolder:
        QVERIFY(QDir(dir.path()).mkdir(SysInfoProgramName));
        break;
    case Folder::WithoutTool: {
        QFile other(dir.filePath(QStringLiteral("README.TXT")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        break;
    }
    case Folder::None:
    case Folder::Empty:
        break;
    }

    FakeRegistry registry;
    if (!path.isNull())
        registry.setString(Root, SysInfoPathKey, SysInfoPathValue, path);
    // Written through setValue() so that the value exists with an empty byte array, which is not
    // the same case as an absent value.
    if (pathIsEmpty)
        registry.setValue(Root, SysInfoPathKey, SysInfoPathValue, Registry::TypeString, {});
    if (folder == Folder::Empty)
        registry.setValue(Root, SysInfoFolderKey, SysInfoFolderValue, Registry::TypeString, {});
    else if (folder != Folder::None)
        registry.setString(Root, SysInfoFolderKey, SysInfoFolderValue, dir.path());

    FakeShell shell;
    // "hardinfo=/usr/bin/hardinfo" gives the name "hardinfo" and the path "/usr/bin/hardinfo". The
    // second section() runs to the end, so a path with its own "=" would stay whole.
    for (const QString& program : programs)
        shell.programs.insert(program.section(QLatin1Char('='), 0, 0),
                              program.section(QLatin1Char('='), 1));
    shell.startable = expand(startable, dir.path());
    FakeToolkit toolkit;

    startSysInfo(registry, shell, toolkit);

    QCOMPARE(shell.started, expand(started, dir.path()));
    QCOMPARE(registry.openRequests.contains(SysInfoFolderKey), folderKeyRead);
    // PATH has to be looked up first in every row, including those decided by the folder or a
    // desktop program.
    QCOMPARE(registry.openRequests.first(), SysInfoPathKey);
    QVERIFY2(registry.open.isEmpty(), "a registry key was left open");
    QVERIFY(shell.opened.isEmpty());
    if (message) {
        QCOMPARE(toolkit.shown.size(), 1);
        const Toolkit::Message& shown = toolkit.shown.first();
        QCOMPARE(shown.prompt, QStringLiteral("System Information Is Unavailable At This Time"));
        QCOMPARE(shown.title, AppInfo::title());
        QVERIFY(shown.buttons == Toolkit::Buttons::Ok);
        QVERIFY(shown.icon == Toolkit::Icon::None);
    } else {
        QVERIFY(toolkit.shown.isEmpty());
    }
}

// Runs once per program with that one and the later ones installed. With first = 1, kinfocenter
// and gnome-system-monitor are present and only kinfocenter may be started.
void TestAboutSysInfo::desktopProgramsInOrder()
{
    const QStringList order = desktopSysInfoPrograms();
    if (order.isEmpty())
        QSKIP("no desktop system-information programs on this platform");
    QCOMPARE(order, (QStringList{QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
                                 QStringLiteral("gnome-system-monitor")}));

    // Each program is used only when none before it is installed.
    for (int first = 0; first < order.size(); ++first) {
        // New fakes for each pass keep earlier attempts out of "started". The registry stays
        // empty, so the search reaches the desktop programs.
        FakeRegistry registry;
        FakeShell shell;
        FakeToolkit toolkit;
        for (int i = first; i < order.size(); ++i) {
            const QString where = QStringLiteral("/usr/bin/") + order.at(i);
            shell.programs.insert(order.at(i), where);
            shell.startable.append(where);
        }
        startSysInfo(registry, shell, toolkit);
        QCOMPARE(shell.started, QStringList{QStringLiteral("/usr/bin/") + order.at(first)});
        QVERIFY(toolkit.shown.isEmpty());
    }
}

// Goes through the real button instead of calling startSysInfo(), once with a tool that starts and
// once with a PATH of no bytes.
void TestAboutSysInfo::windowButtonStartsToolAndStaysOpen()
{
    FakeRegistry registry;
    FakeShell shell;
    FakeToolkit toolkit;
    const QString tool = QStringLiteral("/opt/msinfo/msinfo32");
    registry.setString(Root, SysInfoPathKey, SysInfoPathValue, tool);
    shell.startable = {tool};

    // QPointer turns null when the window is destroyed, which lets the checks below notice a
    // window that closed itself.
    QPointer<AboutWindow> window = new AboutWindow(Settings{}, toolkit, shell, registry);
    window->load();
    window->show();
    window->systemInfoButton->click();
    // A deletion requested with deleteLater() waits for the event loop. Delivering it here makes
    // an unwanted close visible to the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(shell.started, QStringList{tool});
    QVERIFY(toolkit.shown.isEmpty());

    // With nothing registered the message comes and the window still stays.
    registry.setValue(Root, SysInfoPathKey, SysInfoPathValue, Registry::TypeString, {});
    window->systemInfoButton->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(toolkit.shown.size(), 1);
    // Still the one entry from the first click; the second click made no attempt.
    QCOMPARE(shell.started, QStringList{tool});
    // QPointer does not own the window, so the test has to delete it.
    delete window;
}

// The window needs a QApplication, which this main creates before it runs the tests.
QTEST_MAIN(TestAboutSysInfo)
#include "test_about_sysinfo.moc"
