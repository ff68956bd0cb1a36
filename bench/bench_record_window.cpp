// The record of all articles over a long journal: 50 articles, a full
// list of 32,767 entries and a million events, built once into a cache
// folder (one transaction of prepared statements, the totals kept by the
// journal's own triggers), then the window opened again and again: the
// time until it is shown with every article's counts, a site's lookup,
// and the time until the entries left are counted on their thread.
//
//   bench_record_window [--runs 7] [--cache <folder>] [--lookups 50]
//
// The cache is rebuilt when its journal is missing; delete the folder to
// build it again (it takes tens of seconds).

#include "BenchStats.h"

#include "journal/Journal.h"
#include "platform/Toolkit.h"
#include "records/RecordWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

using namespace quillcast;
using namespace quillcast::bench;

namespace {

constexpr int kArticles = 50;
constexpr int kSites = 32767;
constexpr int kEvents = 1000000;
// Articles whose text the library no longer keeps: shown as earlier ones.
constexpr int kEarlier = 5;

QString siteName(int i)
{
    return QStringLiteral("site%1.test").arg(i, 5, 10, QLatin1Char('0'));
}

QString siteEntry(int i)
{
    return QStringLiteral("http://") + siteName(i) + QLatin1Char('/');
}

QString articleKey(int i)
{
    return QStringLiteral("%1").arg(i * 2654435761u, 64, 16, QLatin1Char('0'));
}

// The kind of the n-th event: four in ten fills, three submissions, one
// and a half failures and refusals each.
JournalEvent kindOf(quint32 n)
{
    const quint32 r = (n * 2246822519u) >> 27; // 0..31
    if (r < 13)
        return JournalEvent::Filled;
    if (r < 23)
        return JournalEvent::Submitted;
    if (r < 28)
        return JournalEvent::Failed;
    return JournalEvent::Refused;
}

// Builds the journal through the program's own open (the schema, its
// triggers), then writes the events and records in one transaction.
bool buildJournal(const QString& path)
{
    {
        Journal journal;
        if (!journal.open(path).opened)
            return false;
    }
    const QString name = QStringLiteral("bench-build");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open() || !db.transaction())
            return false;
        QSqlQuery event(db);
        event.prepare(QStringLiteral("INSERT INTO events (article, site, kind, at, detail)"
                                     " VALUES (?, ?, ?, ?, ?)"));
        QSqlQuery record(db);
        record.prepare(QStringLiteral(
            "INSERT INTO site_records (article, site, filled_at, submitted_at, failed_at,"
            " failure, refused_at, refusal) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
            " ON CONFLICT (article, site) DO UPDATE SET filled_at = max(filled_at,"
            " excluded.filled_at), submitted_at = max(submitted_at, excluded.submitted_at),"
            " failed_at = max(failed_at, excluded.failed_at), refused_at ="
            " max(refused_at, excluded.refused_at)"));
        const QDateTime start(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
        static const char* const kinds[] = {"filled",    "submitted", "answered", "failed",
                                            "signed-up", "logged-in", "checked",  "refused"};
        ok = true;
        for (int n = 0; n < kEvents && ok; ++n) {
            const int article = n % kArticles;
            // Each article's events go to sites spread over the whole list.
            const int site = int((qint64(n / kArticles) * 7 + article * 131) % kSites);
            const JournalEvent kind = kindOf(quint32(n));
            const QString at = start.addSecs(n * 30).toString(Qt::ISODateWithMs);
            const QString detail = kind == JournalEvent::Failed    ? QStringLiteral("HTTP 500")
                                   : kind == JournalEvent::Refused ? QStringLiteral("Duplicate")
                                                                   : QString(QLatin1String(""));
            event.addBindValue(articleKey(article));
            event.addBindValue(siteName(site));
            event.addBindValue(QString::fromLatin1(kinds[int(kind)]));
            event.addBindValue(at);
            event.addBindValue(detail);
            const QString none = QStringLiteral("");
            record.addBindValue(articleKey(article));
            record.addBindValue(siteName(site));
            record.addBindValue(kind == JournalEvent::Filled ? at : none);
            record.addBindValue(kind == JournalEvent::Submitted ? at : none);
            record.addBindValue(kind == JournalEvent::Failed ? at : none);
            record.addBindValue(kind == JournalEvent::Failed ? detail : none);
            record.addBindValue(kind == JournalEvent::Refused ? at : none);
            record.addBindValue(kind == JournalEvent::Refused ? detail : none);
            ok = event.exec() && record.exec();
            if (!ok)
                std::fprintf(stderr, "%s %s\n", qPrintable(event.lastError().text()),
                             qPrintable(record.lastError().text()));
        }
        ok = ok && db.commit();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

class SilentToolkit : public Toolkit
{
public:
    Answer messageBox(const Message&) override { return Answer::Ok; }
    void beep() override {}
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

int option(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int runs = option(args, QStringLiteral("--runs"), 7);
    const int lookups = option(args, QStringLiteral("--lookups"), 50);
    const qsizetype cacheAt = args.indexOf(QStringLiteral("--cache"));
    const QString cache = cacheAt >= 0 && cacheAt + 1 < args.size()
                              ? args.at(cacheAt + 1)
                              : QDir::temp().filePath(QStringLiteral("quillcast-bench-record"));
    QDir().mkpath(cache);
    const QString path = QDir(cache).filePath(QStringLiteral("journal.sqlite"));
    if (!QFile::exists(path)) {
        std::printf("building %s: %d articles, %d sites, %d events...\n", qPrintable(path),
                    kArticles, kSites, kEvents);
        QElapsedTimer built;
        built.start();
        if (!buildJournal(path)) {
            QFile::remove(path);
            std::fprintf(stderr, "the journal could not be built\n");
            return 1;
        }
        std::printf("built in %.1f s\n", double(built.elapsed()) / 1000);
    }

    Journal journal;
    if (!journal.open(path).opened) {
        std::fprintf(stderr, "the journal could not be opened\n");
        return 1;
    }
    SilentToolkit toolkit;
    RecordWindow::Setup setup;
    setup.journal = &journal;
    setup.journalPath = path;
    setup.toolkit = &toolkit;
    for (int i = 0; i < kArticles - kEarlier; ++i)
        setup.articles.append({articleKey(i), QStringLiteral("Article %1").arg(i + 1)});
    setup.currentKey = articleKey(0);
    for (int i = 0; i < kSites; ++i) {
        setup.entries.append(siteEntry(i));
        setup.siteKeys.append(siteName(i));
    }

    std::vector<double> opened;
    std::vector<double> counted;
    std::vector<double> lookedUp;
    int rows = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        auto window = std::make_unique<RecordWindow>(setup);
        window->show();
        QCoreApplication::processEvents();
        opened.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!window->leftCounted()) {
            QEventLoop loop;
            QObject::connect(window.get(), &RecordWindow::leftCountsShown, &loop,
                             &QEventLoop::quit);
            loop.exec();
        }
        counted.push_back(double(timer.nsecsElapsed()) / 1e6);
        for (int i = 0; i < lookups; ++i) {
            QElapsedTimer lookup;
            lookup.start();
            window->lookUpSite(siteEntry((run * lookups + i) * 613 % kSites));
            lookedUp.push_back(double(lookup.nsecsElapsed()) / 1e6);
        }
        rows = window->findChild<QAbstractItemView*>()->model()->rowCount();
    }
    std::printf("%d articles (%d earlier), %d entries, %d events; %d rows shown\n", kArticles,
                kEarlier, kSites, kEvents, rows);
    printHeader();
    printRow("open: made, shown, every article's counts", summarize(opened));
    printRow("until the entries left are counted", summarize(counted));
    printRow("a site's lookup (entry typed in the box)", summarize(lookedUp));
    return 0;
}
