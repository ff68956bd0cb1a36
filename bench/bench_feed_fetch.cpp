// bench_feed_fetch [--mib N]
//
// The memory the feed fetch takes for a feed far past its cap. A server on
// loopback (a thread of this program) sends N MiB (100 by default) as fast
// as the connection takes them, once without a Content-Length and once with
// one; for each, the program's resident memory before the fetch, its peak
// during the fetch (VmHWM, reset before each), how long the fetch took and
// how much the server could send before the fetch closed the connection.
// Prints figures, asserts nothing.

#include "support/StreamingServer.h"
#include "widgets/NetworkFeedSource.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

using namespace quillcast;

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

// A field of /proc/self/status, in KiB.
qint64 statusKiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Starts the peak (VmHWM) again from the present resident size.
void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"mib", "Size of the feed in MiB.", "N", "100"});
    parser.process(app);
    const qint64 bytes = parser.value("mib").toLongLong() * 1024 * 1024;

    std::printf("cap %.0f MiB, feed %.0f MiB\n", double(NetworkFeedSource::kMaxBytes) / kMiB,
                double(bytes) / kMiB);
    std::printf("%-18s %12s %12s %12s %10s %10s\n", "feed", "before MiB", "peak MiB", "rise MiB",
                "ms", "sent MiB");
    for (const bool declare : {false, true}) {
        test::StreamingServer server(bytes, declare);
        resetPeak();
        const qint64 before = statusKiB("VmRSS");
        QElapsedTimer clock;
        clock.start();
        const bool read = NetworkFeedSource().fetch(server.url()).loaded();
        const qint64 ms = clock.elapsed();
        const qint64 peak = statusKiB("VmHWM");
        std::printf("%-18s %12.1f %12.1f %12.1f %10lld %10.1f%s\n",
                    declare ? "length given" : "no length", double(before) / 1024,
                    double(peak) / 1024, double(peak - before) / 1024, ms,
                    double(server.sent()) / kMiB, read ? "  (read whole)" : "");
    }
    return 0;
}
