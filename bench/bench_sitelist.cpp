// bench_sitelist [--reps R] [--single-reps S] [--feed FILE]
//
// Times filling an empty site list with a full list of 32767 sites, the way
// the program does it:
//  - start-up: SiteListFile::read of a 32767-line ADConfig.dll (unsorted,
//    generated here), then SiteListBox::addEntries;
//  - the same entries added one by one with addEntry, for comparison;
//  - the feed reader: FeedReader::siteEntries on a feed of 32767 items, then
//    addEntries. The feed is the one quillcast-sim serves with
//    --feed-items 32767 (or --feed FILE); like the program, the bench moves
//    bytes of its own into the reader;
//  - saving the full list: entries() and SiteListFile::write.
// Each repetition uses a fresh SiteListBox; the list is never shown, as the
// article editor is hidden while the program starts.

#include "BenchStats.h"

#include "article/SiteListBox.h"
#include "models/FeedReader.h"
#include "models/SiteListFile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <random>
#include <set>

using namespace quillcast;

namespace {

constexpr int kEntries = SiteListBox::kMaxEntries;

// The list with its box, as the article editor holds them (never shown).
struct ListInBox
{
    SiteList sites;
    SiteListBox box{sites};
};

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

// Addresses in no order, of the shapes a directory list holds: varied names,
// a few capitalised, several top-level domains, with and without "www."
// and a path. All distinct.
QStringList generatedSites(int count)
{
    static const char* const kWords[] = {
        "article", "articles", "ezine", "content", "writer",  "words",  "submit", "directory",
        "post",    "free",     "best",  "top",     "quality", "pro",    "web",    "net",
        "hub",     "base",     "zone",  "central", "world",   "online", "daily",  "expert",
        "page",    "text",     "pen",   "ink",     "story"};
    static const char* const kDomains[] = {".com",   ".net", ".org", ".info", ".biz",
                                           ".co.uk", ".us",  ".ws",  ".in",   ".com.au"};
    static const char* const kPaths[] = {"/",           "/",          "/",       "/index.php",
                                         "/directory/", "/articles/", "/submit/"};
    std::mt19937 random(32767u);
    auto pick = [&random](auto& array) {
        return array[random() % (sizeof array / sizeof array[0])];
    };
    std::set<QString> seen;
    QStringList sites;
    sites.reserve(count);
    while (sites.size() < count) {
        QString name = QString::fromLatin1(pick(kWords));
        const int words = 1 + int(random() % 3);
        for (int i = 0; i < words; ++i)
            name += (random() % 4 == 0 ? QStringLiteral("-") : QString()) +
                    QString::fromLatin1(pick(kWords));
        if (random() % 3 == 0)
            name += QString::number(random() % 1000);
        if (random() % 10 == 0)
            name[0] = name[0].toUpper();
        const QString site =
            QStringLiteral("http://") + (random() % 2 ? QStringLiteral("www.") : QString()) + name +
            QString::fromLatin1(pick(kDomains)) + QString::fromLatin1(pick(kPaths));
        if (seen.insert(site.toLower()).second)
            sites.append(site);
    }
    return sites;
}

// Starts quillcast-sim with a feed of `items` items and fetches it.
std::optional<QByteArray> simulatorFeed(int items, QString& error)
{
    QProcess sim;
    sim.setProgram(QStringLiteral(QUILLCAST_SIMULATOR_PATH));
    sim.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--feed-items"),
                      QString::number(items)});
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start();
    int port = 0;
    QElapsedTimer clock;
    clock.start();
    QByteArray out;
    while (port == 0 && clock.elapsed() < 10000 && sim.waitForReadyRead(10000)) {
        out += sim.readAllStandardOutput();
        if (out.startsWith("listening ") && out.contains('\n'))
            port = out.mid(10, out.indexOf('\n') - 10).trimmed().toInt();
    }
    if (port == 0) {
        error = QStringLiteral("quillcast-sim did not start: ") + sim.errorString();
        sim.kill();
        sim.waitForFinished();
        return std::nullopt;
    }

    QNetworkAccessManager network;
    QNetworkRequest request(
        QUrl(QStringLiteral("http://127.0.0.1:%1/directory/rss.php?c=473").arg(port)));
    request.setTransferTimeout(30000);
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    std::optional<QByteArray> body;
    if (reply->error() == QNetworkReply::NoError)
        body = reply->readAll();
    else
        error = QStringLiteral("cannot fetch the feed: ") + reply->errorString();
    delete reply;
    sim.terminate();
    sim.waitForFinished();
    return body;
}

struct Rows
{
    std::vector<double> first, second, total;
};

void printRows(const char* what, const char* firstName, const char* secondName, const Rows& rows)
{
    bench::printRow(std::string(what) + ": " + firstName, bench::summarize(rows.first));
    bench::printRow(std::string(what) + ": " + secondName, bench::summarize(rows.second));
    bench::printRow(std::string(what) + ": total", bench::summarize(rows.total));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Repetitions (9)."),
                      QStringLiteral("R"), QStringLiteral("9")});
    parser.addOption({QStringLiteral("single-reps"),
                      QStringLiteral("Repetitions of the one-by-one path (3)."),
                      QStringLiteral("S"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("feed"),
                      QStringLiteral("Read the feed from this file instead of quillcast-sim."),
                      QStringLiteral("FILE")});
    parser.process(application);
    const int reps = parser.value(QStringLiteral("reps")).toInt();
    const int singleReps = parser.value(QStringLiteral("single-reps")).toInt();
    if (reps < 1 || singleReps < 0) {
        std::fprintf(stderr, "bench_sitelist: --reps must be at least 1\n");
        return 2;
    }

    // The site-list file, as the program writes it.
    QTemporaryDir dir;
    const QString path = dir.filePath(SiteListFile::kFileName);
    const QStringList sites = generatedSites(kEntries);
    if (!dir.isValid() || !SiteListFile::write(path, sites)) {
        std::fprintf(stderr, "bench_sitelist: cannot write %s\n", qPrintable(path));
        return 1;
    }
    const qint64 fileBytes = QFile(path).size();

    // The feed.
    QByteArray feed;
    if (parser.isSet(QStringLiteral("feed"))) {
        QFile file(parser.value(QStringLiteral("feed")));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "bench_sitelist: cannot read %s\n", qPrintable(file.fileName()));
            return 1;
        }
        feed = file.readAll();
    } else {
        QString error;
        const std::optional<QByteArray> body = simulatorFeed(kEntries, error);
        if (!body) {
            std::fprintf(stderr, "bench_sitelist: %s\n", qPrintable(error));
            return 1;
        }
        feed = *body;
    }

    // Start-up: read the file, add in one pass.
    Rows file;
    QStringList sorted;
    for (int r = 0; r < reps; ++r) {
        auto boxed = std::make_unique<ListInBox>();
        SiteListBox* list = &boxed->box;
        QElapsedTimer clock;
        clock.start();
        const std::optional<QStringList> entries = SiteListFile::read(path);
        const double read = msSince(clock);
        const int added = entries ? list->addEntries(*entries) : 0;
        const double total = msSince(clock);
        if (added != kEntries || list->count() != kEntries) {
            std::fprintf(stderr, "bench_sitelist: the file gave %d entries\n", added);
            return 1;
        }
        file.first.push_back(read);
        file.second.push_back(total - read);
        file.total.push_back(total);
        if (r == 0)
            sorted = list->entries();
    }

    // The same entries, one addEntry call each.
    std::vector<double> single;
    for (int r = 0; r < singleReps; ++r) {
        auto boxed = std::make_unique<ListInBox>();
        SiteListBox* list = &boxed->box;
        QElapsedTimer clock;
        clock.start();
        for (const QString& site : sites)
            list->addEntry(site);
        single.push_back(msSince(clock));
        if (list->entries() != sorted) {
            std::fprintf(stderr, "bench_sitelist: addEntry and addEntries disagree on the order\n");
            return 1;
        }
    }

    // Saving the full list, as the article editor's Save does: the entries
    // taken from the list, then written atomically.
    std::vector<double> save;
    {
        ListInBox boxed;
        SiteListBox& list = boxed.box;
        list.addEntries(sites);
        const QString savePath = dir.filePath(QStringLiteral("saved-ADConfig.dll"));
        for (int r = 0; r < reps; ++r) {
            QElapsedTimer clock;
            clock.start();
            const bool saved = SiteListFile::write(savePath, list.entries());
            save.push_back(msSince(clock));
            if (!saved) {
                std::fprintf(stderr, "bench_sitelist: cannot save %s\n", qPrintable(savePath));
                return 1;
            }
        }
        if (SiteListFile::read(savePath) != std::optional<QStringList>(sorted)) {
            std::fprintf(stderr, "bench_sitelist: the saved list reads back otherwise\n");
            return 1;
        }
    }

    // The feed reader: parse, add in one pass.
    Rows fromFeed;
    int feedEntries = 0;
    for (int r = 0; r < reps; ++r) {
        auto boxed = std::make_unique<ListInBox>();
        SiteListBox* list = &boxed->box;
        // The program hands the reader the bytes it has just received, and
        // the reader parses them where they are: each repetition gets a copy
        // of its own, made before the clock starts.
        QByteArray received(feed.constData(), feed.size());
        QElapsedTimer clock;
        clock.start();
        const std::optional<QStringList> entries = FeedReader::siteEntries(std::move(received));
        const double parse = msSince(clock);
        const int added = entries ? list->addEntries(*entries) : 0;
        const double total = msSince(clock);
        if (!entries || added == 0) {
            std::fprintf(stderr, "bench_sitelist: the feed gave no entries\n");
            return 1;
        }
        feedEntries = int(entries->size());
        fromFeed.first.push_back(parse);
        fromFeed.second.push_back(total - parse);
        fromFeed.total.push_back(total);
    }

    std::printf("bench_sitelist: Qt %s; %d entries; ADConfig.dll %lld bytes; feed %lld bytes"
                " giving %d entries; %d repetitions (%d one by one)\n",
                qVersion(), kEntries, fileBytes, qlonglong(feed.size()), feedEntries, reps,
                singleReps);
    bench::printHeader();
    printRows("file", "SiteListFile::read", "addEntries", file);
    if (singleReps > 0)
        bench::printRow("file entries: addEntry x 32767", bench::summarize(single));
    printRows("feed", "FeedReader::siteEntries", "addEntries", fromFeed);
    bench::printRow("save: entries + SiteListFile::write", bench::summarize(save));
    std::printf("goals: file path total median %.1f ms (under 30 ms);"
                " feed path total median %.1f ms (under 100 ms);"
                " save median %.1f ms (under 50 ms)\n",
                bench::summarize(file.total).median, bench::summarize(fromFeed.total).median,
                bench::summarize(save).median);
    return 0;
}
