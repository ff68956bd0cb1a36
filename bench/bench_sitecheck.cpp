// bench_sitecheck [--sites N] [--silent K] [--timeout S] [--concurrency C]
//
// Checks N simulator sites (default 1000) of which K (default 100, spread
// evenly through the list) accept connections and never answer, with the
// checker's defaults: 16 at once, 15 s per site. Prints:
//  - the live sites checked alone, for the time they need by themselves;
//  - the whole list, beside the floor that concurrency and the time limit
//    allow: ceil(K / C) x timeout (the silent sites can only be given up on
//    C at a time) plus the live sites' own time;
//  - for both runs, the largest gap between two ticks of a 10 ms timer on
//    the thread that runs the checker, i.e. how long the event loop, and so
//    a window on it, was held up, with how many gaps passed 20, 50 and
//    100 ms and the CPU time that thread used;
//  - the same figures for the event loop running the timer alone for 10 s
//    first, with nothing to check: what the machine's load alone does to it.

#include "sitecheck/SiteChecker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMap>
#include <QProcess>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sys/resource.h>

using namespace quillcast;

namespace {

// The simulator's numbering of addresses: site k is 127.0.(k/254).(k%254+1).
QString siteUrl(int k, int port)
{
    return QStringLiteral("http://127.0.%1.%2:%3/").arg(k / 254).arg(k % 254 + 1).arg(port);
}

struct Run
{
    double seconds = 0;
    double cpuSeconds = 0; // of this thread
    double maxGapMs = 0;
    int gapsOver[3] = {0, 0, 0}; // 20, 50, 100 ms
    QMap<SiteState, int> states;
    int results = 0;
};

double threadCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until `begin` has made `loop` quit, with the ticker
// recording gaps.
void measure(Run& run, QEventLoop& loop, const std::function<void()>& begin)
{
    QElapsedTimer tick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double gap = double(tick.nsecsElapsed()) / 1e6;
        tick.restart();
        run.maxGapMs = std::max(run.maxGapMs, gap);
        run.gapsOver[0] += gap > 20;
        run.gapsOver[1] += gap > 50;
        run.gapsOver[2] += gap > 100;
    });
    const double cpu = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    tick.start();
    ticker.start(10);
    begin();
    loop.exec();
    run.seconds = double(clock.nsecsElapsed()) / 1e9;
    run.cpuSeconds = threadCpuSeconds() - cpu;
}

Run idle(std::chrono::milliseconds length)
{
    Run run;
    QEventLoop loop;
    measure(run, loop, [&] { QTimer::singleShot(length, &loop, &QEventLoop::quit); });
    return run;
}

Run check(const QStringList& entries, int concurrency, std::chrono::milliseconds timeout)
{
    SiteChecker checker;
    checker.setConcurrency(concurrency);
    checker.setTimeout(timeout);
    checker.setUserAgent(QStringLiteral("bench_sitecheck"));

    Run run;
    QObject::connect(&checker, &SiteChecker::siteChecked, [&run](const SiteCheckResult& result) {
        ++run.states[result.state];
        ++run.results;
    });
    QEventLoop loop;
    QObject::connect(&checker, &SiteChecker::finished, &loop, &QEventLoop::quit);
    measure(run, loop, [&] { checker.start(entries); });
    return run;
}

void printRun(const char* what, const Run& run)
{
    std::printf("%-18s %8.2f s  main thread CPU %5.2f s  largest tick gap %6.1f ms  gaps over "
                "20/50/100 ms: %d/%d/%d",
                what, run.seconds, run.cpuSeconds, run.maxGapMs, run.gapsOver[0], run.gapsOver[1],
                run.gapsOver[2]);
    if (run.results > 0)
        std::printf("  alive %d, not a directory %d, moved %d, dead %d",
                    run.states.value(SiteState::Alive), run.states.value(SiteState::NotDirectory),
                    run.states.value(SiteState::Moved), run.states.value(SiteState::Dead));
    std::printf("\n");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption sitesOption("sites", "Sites to check.", "N", "1000");
    const QCommandLineOption silentOption("silent", "Sites among them that never answer.", "K",
                                          "100");
    const QCommandLineOption timeoutOption("timeout", "Seconds per site.", "S", "15");
    const QCommandLineOption concurrencyOption("concurrency", "Sites at once.", "C", "16");
    parser.addOptions({sitesOption, silentOption, timeoutOption, concurrencyOption});
    parser.process(app);
    const int sites = parser.value(sitesOption).toInt();
    const int silent = parser.value(silentOption).toInt();
    const int timeoutSeconds = parser.value(timeoutOption).toInt();
    const int concurrency = parser.value(concurrencyOption).toInt();
    if (sites < 1 || silent < 0 || silent > sites || timeoutSeconds < 1 || concurrency < 1) {
        std::fprintf(stderr, "bench_sitecheck: bad option values\n");
        return 2;
    }

    // Every (sites / silent)-th site is silent.
    QList<int> silentSites;
    for (int i = 1; i <= silent; ++i)
        silentSites.append(int(std::lround(double(i) * sites / silent)));
    QStringList silentList;
    for (int k : silentSites)
        silentList.append(QString::number(k));

    QProcess sim;
    sim.setProgram(QStringLiteral(QUILLCAST_SIMULATOR_PATH));
    QStringList arguments = {"--port", "0", "--sites", QString::number(sites)};
    if (silent > 0)
        arguments << "--site-mode" << silentList.join(',') + "=silent";
    sim.setArguments(arguments);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer simClock;
    simClock.start();
    sim.start();
    int port = 0;
    QByteArray out;
    while (port == 0 && simClock.elapsed() < 60000 && sim.waitForReadyRead(60000)) {
        out += sim.readAllStandardOutput();
        if (out.startsWith("listening ") && out.contains('\n'))
            port = out.mid(10, out.indexOf('\n') - 10).trimmed().toInt();
    }
    if (port == 0) {
        std::fprintf(stderr, "bench_sitecheck: quillcast-sim did not start\n");
        sim.kill();
        sim.waitForFinished();
        return 1;
    }
    std::printf("quillcast-sim with %d sites (%d silent) listening after %.2f s\n", sites, silent,
                double(simClock.nsecsElapsed()) / 1e9);

    QStringList all;
    QStringList live;
    for (int k = 1; k <= sites; ++k) {
        all.append(siteUrl(k, port));
        if (!silentSites.contains(k))
            live.append(siteUrl(k, port));
    }
    const std::chrono::milliseconds timeout(timeoutSeconds * 1000);

    printRun("idle event loop", idle(std::chrono::seconds(10)));
    const Run liveRun = check(live, concurrency, timeout);
    printRun("live sites alone", liveRun);
    const Run allRun = check(all, concurrency, timeout);
    printRun("all sites", allRun);

    const double floor = std::ceil(double(silent) / concurrency) * timeoutSeconds + liveRun.seconds;
    std::printf("floor: ceil(%d / %d) x %d s + %.2f s = %.2f s; all sites took %.2f s (%.1f %% of "
                "the floor)\n",
                silent, concurrency, timeoutSeconds, liveRun.seconds, floor, allRun.seconds,
                100.0 * allRun.seconds / floor);
    std::printf("largest event-loop gap during the whole check: %.1f ms\n", allRun.maxGapMs);

    sim.terminate();
    if (!sim.waitForFinished(30000)) {
        sim.kill();
        sim.waitForFinished();
    }
    return allRun.results == sites && liveRun.results == live.size() ? 0 : 1;
}
