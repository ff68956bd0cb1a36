// Keeping what a page fill sent unsaved, with a body of N MiB (10 by
// default): how long the main thread goes without turning its event loop,
// and how long until the fill is kept, for
//  - the first fill of a run into an empty folder (a new version written);
//  - the same text again (the site added to its record);
//  - a changed text (another version written);
//  - the same text in the next run (the newest version read back once).
// Each is timed as the longest gap between the ticks of a timer that asks
// for every millisecond, and to its end. Prints figures, asserts nothing.
//
//   bench_versions [--mib 10] [--runs 5]

#include "BenchStats.h"
#include "BenchTexts.h"
#include "MainThreadTiming.h"

#include "models/ArticleVersions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace quillcast;
using namespace quillcast::bench;

namespace {

struct Samples
{
    std::vector<double> stall, total;
};

void timeFill(ArticleVersions& versions, const QString& folder, const ArticleTextSet& texts,
              const QDateTime& at, Samples& samples)
{
    const MainThreadTiming timing =
        timeMainThread([&] { versions.keepSent(folder, texts, QStringLiteral("a.test"), at); },
                       [] { return true; });
    samples.stall.push_back(timing.stallMs);
    samples.total.push_back(timing.totalMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption mibOption(QStringLiteral("mib"), QStringLiteral("Body size in MiB."),
                                       QStringLiteral("n"), QStringLiteral("10"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs a row."),
                                        QStringLiteral("n"), QStringLiteral("5"));
    parser.addOptions({mibOption, runsOption});
    parser.process(app);
    const qint64 mib = std::max(1, parser.value(mibOption).toInt());
    const int runs = std::max(1, parser.value(runsOption).toInt());

    ArticleTextSet texts{QStringLiteral("A title"), QStringLiteral("A summary"),
                         QString::fromUtf8(prose(mib * 1024 * 1024)), QStringLiteral("A resource"),
                         QStringLiteral("keywords")};
    ArticleTextSet changed = texts;
    changed[2] += QStringLiteral(" and one more word");

    Samples first, same, other, nextRun;
    QDateTime at = QDateTime::currentDateTimeUtc();
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("versions"));
        {
            ArticleVersions versions;
            timeFill(versions, folder, texts, at = at.addSecs(1), first);
            timeFill(versions, folder, texts, at = at.addSecs(1), same);
            timeFill(versions, folder, changed, at = at.addSecs(1), other);
        }
        ArticleVersions versions;
        timeFill(versions, folder, changed, at = at.addSecs(1), nextRun);
    }

    std::printf("body of %lld MiB, %d runs\n", qlonglong(mib), runs);
    printHeader();
    printRow("first fill: longest stall", summarize(first.stall));
    printRow("first fill: until kept", summarize(first.total));
    printRow("same text again: longest stall", summarize(same.stall));
    printRow("same text again: until kept", summarize(same.total));
    printRow("changed text: longest stall", summarize(other.stall));
    printRow("changed text: until kept", summarize(other.total));
    printRow("same text, next run: longest stall", summarize(nextRun.stall));
    printRow("same text, next run: until kept", summarize(nextRun.total));
    return 0;
}
