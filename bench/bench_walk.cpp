// bench_walk quillcast|bare [--sites N] [--interval-ms MS] [--settle-ms MS]
//
// Steps through the simulator's N sites (at most 250) one every MS
// milliseconds and prints how the anonymous memory of this process and its
// Qt WebEngine helpers (the sum of their Pss_Anon) grows on the way:
//  - quillcast: the program's own windows, browser and profile, started on
//    a fresh list of the N sites and an article, pressing Next Site;
//  - bare: a bare QWebEngineView with a profile set up as the program's,
//    loading the same addresses.
// walk.sh runs both in turn; see README.md.

#include "app/App.h"
#include "browser/Browser.h"
#include "browser/BrowserProfile.h"
#include "browser/WebEngineBrowser.h"
#include "mainwindow/MainWindow.h"
#include "platform/LinuxRegistry.h"
#include "platform/QtShell.h"
#include "platform/SodiumSecretStore.h"
#include "widgets/NetworkFeedSource.h"
#include "widgets/QtToolkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace quillcast;

namespace {

// This process and every process below it.
QList<qint64> processTree()
{
    // The parent-to-child map is built from one pass over /proc, before the tree is walked,
    // because each process names only its parent and not its children.
    std::multimap<qint64, qint64> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : entries) {
        bool number = false;
        const qint64 pid = name.toLongLong(&number);
        // Entries of /proc that aren't process ids, such as "self" or "meminfo", fail the
        // conversion.
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and this open; it is then left out.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name is in parentheses and may hold blanks.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        // Splitting starts two characters after the last parenthesis, so field 0 is the state and
        // field 1 the parent's id: "42 (a b) S 7 ..." gives "S" and "7", and 42 is filed under 7.
        if (fields.size() > 1)
            children.emplace(fields.at(1).toLongLong(), pid);
    }
    QList<qint64> tree{QCoreApplication::applicationPid()};
    // The list grows while it is walked: the children appended here are visited in later rounds,
    // which reaches grandchildren too. The size must therefore be read anew each round, and a
    // range-based for would break when the list reallocates.
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const auto [from, to] = children.equal_range(tree.at(i));
        for (auto it = from; it != to; ++it)
            tree.append(it->second);
    }
    return tree;
}

// The tree's anonymous memory, shared pages split among their sharers, MiB.
double treeAnonPss()
{
    qint64 kib = 0;
    for (const qint64 pid : processTree()) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        // Processes that have ended since the tree was read, or whose figures can't be read, add
        // nothing to the sum.
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : rollup.readAll().split('\n')) {
            // The label is 9 characters long, so "Pss_Anon:    2048 kB" leaves "2048 kB" after
            // trimming, and 2048 is added.
            if (line.startsWith("Pss_Anon:"))
                kib += line.mid(9).trimmed().split(' ').first().toLongLong();
        }
    }
    return double(kib) / 1024.0;
}

// Owns the simulator's process for as long as it lives. siteUrl() gives usable addresses only
// after start() has returned true, since the port is 0 until then.
struct Simulator
{
    QProcess process;
    int port = 0;

    bool start(const QString& program, int sites)
    {
        // Port 0 lets the system pick a free one; the simulator's first line of output,
        // "listening" and a number, tells which.
        process.start(program, {QStringLiteral("--port"), QStringLiteral("0"),
                                QStringLiteral("--sites"), QString::number(sites)});
        if (!process.waitForStarted() || !process.waitForReadyRead(10000))
            return false;
        const QList<QByteArray> words = process.readLine().trimmed().split(' ');
        if (words.size() != 2 || words.at(0) != "listening")
            return false;
        port = words.at(1).toInt();
        // Text that is no number converts to 0, so it fails here as well.
        return port > 0;
    }
    ~Simulator()
    {
        // Runs on the early returns of main() too. A simulator still running after the 5 seconds
        // is killed when the QProcess member is destroyed.
        process.terminate();
        process.waitForFinished(5000);
    }
    QString siteUrl(int k) const
    {
        return QStringLiteral("http://127.0.0.%1:%2/").arg(k + 1).arg(port);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Qt WebEngine needs shared OpenGL contexts, and the attribute has effect only when set before
    // the application object is made.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("program"), QStringLiteral("quillcast or bare"));
    parser.addOption({QStringLiteral("sites"), QStringLiteral("Sites to step through (250)."),
                      QStringLiteral("N"), QStringLiteral("250")});
    parser.addOption({QStringLiteral("interval-ms"), QStringLiteral("Time per step (500)."),
                      QStringLiteral("MS"), QStringLiteral("500")});
    parser.addOption({QStringLiteral("settle-ms"),
                      QStringLiteral("Time after the last step before the last sample (2000)."),
                      QStringLiteral("MS"), QStringLiteral("2000")});
    parser.process(application);
    const QString program = parser.positionalArguments().value(0);
    const int sites = parser.value(QStringLiteral("sites")).toInt();
    const int interval = parser.value(QStringLiteral("interval-ms")).toInt();
    const int settle = parser.value(QStringLiteral("settle-ms")).toInt();
    // A missing program name is an empty string and a malformed number is 0, so both end up here.
    // Growth needs a first and a later site to compare, hence at least 2.
    if ((program != QLatin1String("quillcast") && program != QLatin1String("bare")) || sites < 2 ||
        sites > 250 || interval < 1) {
        std::fprintf(stderr, "bench_walk: quillcast|bare [--sites 2..250] [--interval-ms MS]\n");
        return 2;
    }

    Simulator sim;
    if (!sim.start(QStringLiteral(QUILLCAST_SIMULATOR_PATH), sites)) {
        std::fprintf(stderr, "bench_walk: quillcast-sim did not start\n");
        return 1;
    }
    QTemporaryDir dir;
    QByteArray list;
    for (int k = 1; k <= sites; ++k)
        list += (sim.siteUrl(k) + QStringLiteral("\r\n")).toUtf8();
    auto write = [&dir](const char* name, const QByteArray& bytes) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    bool written = write("ADConfig.dll", list);
    // The call stands before "&& written" so that each part is attempted even after an earlier one
    // failed.
    for (const char* part :
         {"title.dll", "summary.dll", "body.dll", "resource.dll", "keywords.dll"})
        written = write(part, "x\r\n") && written;
    if (!dir.isValid() || !written) {
        std::fprintf(stderr, "bench_walk: cannot write the data folder\n");
        return 1;
    }

    // Has no parent, so it must be deleted by hand, and only after the pages that use it. Both
    // programs run on this same set-up, which keeps their figures comparable.
    QWebEngineProfile* profile = createBrowserProfile(nullptr);
    QtToolkit toolkit;
    QtShell shell;
    LinuxRegistry registry;
    SodiumSecretStore secrets;
    NetworkFeedSource feeds;
    std::unique_ptr<App> app;
    std::unique_ptr<QWebEngineView> view;
    std::function<void(int)> step;
    if (program == QLatin1String("quillcast")) {
        Settings settings;
        settings.makerHost = QStringLiteral("http://127.0.0.1:%1").arg(sim.port);
        settings.dataDir = dir.path();
        Services services{toolkit,
                          shell,
                          registry,
                          secrets,
                          feeds,
                          [profile, settings](QWidget* parent) -> std::unique_ptr<Browser> {
                              // The lambda holds its own copy of the settings, taken after the
                              // host and folder were set.
                              return std::make_unique<WebEngineBrowser>(
                                  profile, settings.homePage, settings.searchPage, parent);
                          }};
        app = std::make_unique<App>(settings, services);
        app->makeMainWindow().show();
        // The step number is ignored: the program keeps its own place in the list.
        step = [&app](int) { app->mainWindow().nextSite(); };
    } else {
        view = std::make_unique<QWebEngineView>();
        // The view owns the page, so resetting the view also removes the page from the profile.
        view->setPage(new QWebEnginePage(profile, view.get()));
        view->resize(929, 603);
        view->show();
        step = [&view, &sim](int k) { view->load(QUrl(sim.siteUrl(k))); };
    }

    // The first site, then a sample once it has had a whole step to load.
    double first = 0;
    double peak = 0;
    int done = 0;
    QTimer timer;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    // Samples come before the next step, so each shows a site that has had one interval to load.
    // With 3 sites, ticks 1 and 2 sample and then step to sites 2 and 3; tick 3 samples, stops the
    // timer and starts the settling time.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (done == 1)
            first = treeAnonPss();
        if (done >= 1)
            peak = std::max(peak, treeAnonPss());
        if (done == sites) {
            timer.stop();
            QTimer::singleShot(settle, &loop, &QEventLoop::quit);
            return;
        }
        ++done;
        step(done);
    });
    // Start-up goes to the update marker and home first; the walk begins
    // once that has had time to finish.
    QTimer::singleShot(3000, [&] {
        ++done;
        step(done);
        // Started only after the first step, so no tick finds done at 0.
        timer.start(interval);
    });
    loop.exec();
    const double last = treeAnonPss();
    // Memory may still rise while the last page settles, so the final sample counts towards the
    // peak.
    peak = std::max(peak, last);
    // The time printed includes the start-up wait and the settling: with the defaults 3 + 250 ×
    // 0.5 + 2, about 130 s, plus any delay from sampling.
    std::printf("bench_walk %s: %d sites, a step every %d ms, %.0f s; tree anonymous PSS (MiB):"
                " after the first site %.1f, peak %.1f, at the end %.1f, growth %.1f\n",
                qPrintable(program), sites, interval, double(clock.elapsed()) / 1000.0, first, peak,
                last, last - first);
    std::fflush(stdout);
    // The pages must go before their profile: Qt WebEngine requires a profile to outlive every
    // page that uses it.
    app.reset();
    view.reset();
    delete profile;
    return 0;
}
