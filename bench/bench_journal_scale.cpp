// The journal's moves on a full site list as its history grows: a journal
// of N events (mostly weekly site checks, a tenth the article's own fills,
// submissions and answers) is written as a first-version file, and the
// program's windows, over fakes of the platform, then do what the author
// does. Each move is timed on the main thread, with the events it leaves
// for the event loop (the repaint of the list) processed. Then the program
// is started again over the same journal, now of this version, and the
// editor shown at once and a second after it was made.
//
//   bench_journal_scale [--sizes 1000,10000,100000,1000000] [--runs 5]
//                       [--entries 32767] [--full-checks 30] [--loads 0]
//
// --sizes "" and --full-checks 0 leave out either half; --loads N times a
// full list's taking N times.

#include "BenchStats.h"
#include "MainThreadTiming.h"
#include "support/TestApp.h"

#include "app/PendingSiteList.h"
#include "app/SiteJournal.h"
#include "journal/Journal.h"
#include "journal/JournalCsv.h"
#include "journal/SiteState.h"
#include "web/SiteAddress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <functional>

using namespace quillcast;
using namespace quillcast::bench;

namespace {

QString siteName(int i)
{
    return QStringLiteral("site%1.test").arg(i, 5, 10, QLatin1Char('0'));
}

QString siteEntry(int i)
{
    return QStringLiteral("http://") + siteName(i) + QLatin1Char('/');
}

// A site the check finds dead: one in ten.
bool deadSite(int i)
{
    return i % 10 == 3;
}

// The same source builds against an earlier commit, whose list keeps no
// keys and whose journal stores checks one by one: what it lacks is left
// out there.
template <typename Model> constexpr bool canKeepKeys(Model&)
{
    return requires(Model & m)
    {
        m.setSiteKeyFunction(entrySite);
    };
}

template <typename Model> void keepKeys(Model& model)
{
    if constexpr (requires { model.setSiteKeyFunction(entrySite); })
        model.setSiteKeyFunction(entrySite);
}

template <typename J> constexpr bool storesChecksInBatches(J&)
{
    return requires(J & j)
    {
        j.flushChecks();
    };
}

template <typename J> void flushChecks(J& journal)
{
    if constexpr (requires { journal.flushChecks(); })
        journal.flushChecks();
}

// What the timer of a check does every quarter second.
template <typename J> void storeChecksAside(J& journal)
{
    if constexpr (requires { journal.storeChecksAside(); })
        journal.storeChecksAside();
    else
        flushChecks(journal);
}

// Writes a journal of the first version: the events table alone, as the
// program wrote it before it kept the current records beside it.
bool writeJournal(const QString& path, const QString& article, int events, int entries)
{
    const QString name = QStringLiteral("bench-writer");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open())
            return false;
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) && (q.finish(), true) &&
             q.exec(QStringLiteral("CREATE TABLE events (id INTEGER PRIMARY KEY,"
                                   " article TEXT NOT NULL, site TEXT NOT NULL,"
                                   " kind TEXT NOT NULL, at TEXT NOT NULL,"
                                   " state TEXT NOT NULL DEFAULT '',"
                                   " detail TEXT NOT NULL DEFAULT '')")) &&
             q.exec(QStringLiteral("CREATE INDEX events_by_article ON events (article)")) &&
             q.exec(QStringLiteral("PRAGMA user_version=1")) && db.transaction();
        q.prepare(QStringLiteral("INSERT INTO events (article, site, kind, at, state, detail)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"));
        const QDateTime start = QDateTime::currentDateTimeUtc().addDays(-200);
        int checked = 0;
        int own = 0;
        static const char* const kinds[] = {"filled", "submitted", "answered"};
        for (int i = 0; ok && i < events; ++i) {
            const QString at = start.addSecs(i * 15).toString(Qt::ISODateWithMs);
            if (i % 10 == 9) {
                // The article's own: a fill, a submission, its answer, for
                // a site after site; the first two thirds of the list.
                const int site = (own / 3) % (entries * 2 / 3);
                const char* kind = kinds[own % 3];
                ++own;
                q.addBindValue(article);
                q.addBindValue(siteName(site));
                q.addBindValue(QString::fromLatin1(kind));
                q.addBindValue(at);
                q.addBindValue(QString(""));
                q.addBindValue(qstrcmp(kind, "answered") == 0 ? QStringLiteral("Thank you")
                                                              : QString(""));
            } else {
                const int site = checked++ % entries;
                q.addBindValue(QString(""));
                q.addBindValue(siteName(site));
                q.addBindValue(QStringLiteral("checked"));
                q.addBindValue(at);
                q.addBindValue(deadSite(site) ? siteStateName(SiteState::Dead)
                                              : siteStateName(SiteState::Alive));
                q.addBindValue(deadSite(site) ? QStringLiteral("connection refused") : QString(""));
            }
            ok = q.exec();
        }
        if (!ok)
            std::fprintf(stderr, "writing the journal: %s\n", qPrintable(q.lastError().text()));
        ok = ok && db.commit();
        q.finish();
        q.exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

double msOf(const std::function<void()>& move)
{
    QElapsedTimer timer;
    timer.start();
    move();
    // What the move left for the event loop: the repaint of the list.
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// The longest the main thread goes without turning its event loop, from
// the move to the moment `done` holds: the gaps between the ticks of a
// timer that asks for every millisecond, the move itself one of them.
double longestStallOf(const std::function<void()>& move, const std::function<bool()>& done)
{
    return timeMainThread(move, done).stallMs;
}

struct Figures
{
    QList<std::pair<std::string, Summary>> rows;
    void add(const std::string& what, const std::vector<double>& samples)
    {
        rows.append({what, summarize(samples)});
    }
};

Figures run(int events, int entries, int runs)
{
    Figures figures;
    test::TestApp t;
    QStringList list;
    for (int i = 0; i < entries; ++i)
        list.append(siteEntry(i));
    const auto write = [&t](const char* name, const QByteArray& bytes) {
        QFile f(t.path(QString::fromLatin1(name)));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    bool ok = write("ADConfig.dll", list.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") &&
              write("title.dll", "A title\r\n") && write("body.dll", "A body\r\n");
    for (const char* part : {"summary.dll", "resource.dll", "keywords.dll"})
        ok = write(part, "x\r\n") && ok;
    if (!ok) {
        std::fprintf(stderr, "could not write the data folder\n");
        return figures;
    }
    // The article's key as the program works it out, then the journal of
    // that article, written before the program opens it.
    t.start();
    const QString article = t.app->siteJournal().articleKey();
    t.app.reset();
    const QString path = t.path(QStringLiteral("journal.sqlite"));
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
    if (article.isEmpty() || !writeJournal(path, article, events, entries)) {
        std::fprintf(stderr, "could not write the journal\n");
        return figures;
    }
    const double sizeBefore = double(QFileInfo(path).size()) / 1e6;
    t.start();
    ArticleEditor& editor = t.articleEditor();
    SiteJournal& journal = t.app->siteJournal();
    editor.resize(800, 900);
    std::vector<double> samples;
    // The first open brings the journal up to date; the event loop may
    // turn meanwhile.
    {
        QElapsedTimer clock;
        clock.start();
        const double stall = longestStallOf([&] { journal.journal(); }, [] { return true; });
        figures.add("first open of the journal (once)", {double(clock.nsecsElapsed()) / 1e6});
        figures.add("first open: longest main-thread stall (once)", {stall});
    }
    figures.add("editor shown, first marks (once)", {msOf([&] { editor.show(); })});
    // What the list pays for keeping the keys: each entry's, worked out as
    // the list loads (done again here, as the function is set once more).
    if (canKeepKeys(editor.siteList->entryModel()))
        figures.add("site keys of the whole list (as it loads)",
                    {msOf([&] { keepKeys(editor.siteList->entryModel()); })});
    std::printf("\nN = %d events, %d entries (%d on the list), journal %.1f MB before opening\n",
                events, entries, editor.siteList->count(), sizeBefore);
    std::fflush(stdout);

    for (int i = 0; i < runs; ++i)
        samples.push_back(msOf([&] { journal.journal()->records(article); }));
    figures.add("Journal::records() (the whole read)", samples);

    // A page fill: the sites it may fill, and the event it records.
    samples.clear();
    for (int i = 0; i < runs; ++i) {
        const QString page = siteEntry(entries - 1 - i) + QStringLiteral("submitarticles.php");
        samples.push_back(msOf([&] {
            t.app->siteKeys();
            journal.recorder().articleFilled(page);
        }));
    }
    figures.add("page fill: its journal work and the mark", samples);

    // A submission answered: two events, each its own refresh.
    samples.clear();
    for (int i = 0; i < runs; ++i) {
        const QString page = siteEntry(entries - 1 - i) + QStringLiteral("submitarticles.php");
        samples.push_back(msOf([&] {
            journal.recorder().formPosted(page, page);
            journal.recorder().navigationEnded(page, 200, QString());
        }));
    }
    figures.add("submission answered: events and the mark", samples);

    samples.clear();
    for (int i = 0; i < runs; ++i)
        samples.push_back(msOf([&] {
            editor.onActivate();
            editor.siteList->viewport()->repaint();
        }));
    figures.add("Alt+A: activation handler, marks painted", samples);

    samples.clear();
    editor.siteList->setSelectedIndex(-1);
    for (int i = 0; i < runs; ++i)
        samples.push_back(msOf([&] { t.mainWindow().nextUnsubmittedSite(); }));
    figures.add("Ctrl+U: Next Unsubmitted", samples);

    samples.clear();
    t.toolkit.savePath = t.path(QStringLiteral("export.csv"));
    std::vector<double> whole;
    for (int i = 0; i < runs; ++i) {
        const qsizetype told = t.toolkit.shown.size();
        QElapsedTimer clock;
        clock.start();
        samples.push_back(longestStallOf([&] { journal.exportCsv(); },
                                         [&] { return t.toolkit.shown.size() > told; }));
        whole.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    figures.add("Export Journal: longest main-thread stall", samples);
    figures.add("Export Journal: until the message", whole);
    // What the export did on the main thread before it had a thread of its
    // own: the rows from the records kept, then the file.
    {
        samples.clear();
        for (int i = 0; i < runs; ++i)
            samples.push_back(msOf([&] {
                const JournalCsv csv =
                    journalCsv(editor.siteList->entries(), journal.entrySites(), journal.records());
                QSaveFile file(t.toolkit.savePath);
                if (!file.open(QIODevice::WriteOnly) || file.write(csv.text) < 0 || !file.commit())
                    std::fprintf(stderr, "could not write the export\n");
            }));
        figures.add("Export Journal, rows made on the main thread", samples);
    }
    std::printf("export: %.1f KB\n", double(QFileInfo(t.toolkit.savePath).size()) / 1e3);

    samples.clear();
    QStringList dead;
    for (int i = 0; i < entries; ++i) {
        if (deadSite(i) && i < events * 9 / 10)
            dead.append(siteEntry(i));
    }
    for (int i = 0; i < runs; ++i) {
        const int before = editor.siteList->count();
        t.toolkit.answers = {Toolkit::Answer::Yes, Toolkit::Answer::Yes, Toolkit::Answer::No};
        samples.push_back(msOf([&] { journal.removeDeadSites(); }));
        if (i == 0)
            std::printf("Remove Dead Sites: %d of %d entries removed\n",
                        before - editor.siteList->count(), before);
        // The list as it was, for the next run (not timed).
        editor.siteList->addEntries(dead);
        QCoreApplication::processEvents();
    }
    figures.add("Remove Dead Sites (and the removal)", samples);
    std::fflush(stdout);
    std::printf("journal %.1f MB after the moves\n", double(QFileInfo(path).size()) / 1e6);

    // The next runs over the journal, now of this version: its first use
    // is an ordinary open. Alt+A the moment the editor is made, and a
    // second later, the event loop turning meanwhile as it does while the
    // author reads the page; each from a new start.
    for (const int waitMs : {0, 1000}) {
        t.app.reset();
        t.start();
        ArticleEditor& next = t.articleEditor();
        next.resize(800, 900);
        if (waitMs > 0) {
            QEventLoop loop;
            QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QElapsedTimer clock;
        clock.start();
        const double stall = longestStallOf([&] { next.show(); }, [] { return true; });
        const std::string when =
            waitMs > 0 ? "next run, Alt+A after 1 s" : "next run, Alt+A at once";
        figures.add(when + ": until the marks (once)", {double(clock.nsecsElapsed()) / 1e6});
        figures.add(when + ": longest stall (once)", {stall});
    }
    return figures;
}

// Check Sites as the window sees it: results queued as they come and
// stored a batch at a time. A check of 32767 refusing sites takes about a
// minute, some 130 results in each 250 ms of the timer that stores what is
// queued; the longest the main thread goes without turning its event loop
// is taken for each such quarter second, over one full check (a minute). Then the list is checked
// in full `fullChecks` times (in bigger batches, which store the same rows) and the journal's size
// is given.
void checkFigures(int entries, int perBatch, int fullChecks)
{
    test::TestApp t;
    QStringList list;
    for (int i = 0; i < entries; ++i)
        list.append(siteEntry(i));
    QFile file(t.path(QStringLiteral("ADConfig.dll")));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(list.join(QStringLiteral("\r\n")).toUtf8() + "\r\n") < 0)
        return;
    file.close();
    t.start();
    ArticleEditor& editor = t.articleEditor();
    editor.resize(800, 900);
    editor.show();
    QCoreApplication::processEvents();
    SiteJournal& journal = t.app->siteJournal();
    if (!storesChecksInBatches(journal)) {
        std::printf("\nThis build stores checks one by one: no batches to time.\n");
        return;
    }
    const QString path = t.path(QStringLiteral("journal.sqlite"));
    std::vector<double> samples;
    for (int check = 0; check < fullChecks; ++check) {
        const int batch = check == 0 ? perBatch : 4096;
        for (int from = 0; from < entries; from += batch) {
            if (check > 0) {
                for (int i = from; i < std::min(from + batch, entries); ++i)
                    journal.recordCheck(siteEntry(i), siteStateName(SiteState::Dead),
                                        QStringLiteral("connection refused"));
                msOf([&] { flushChecks(journal); });
                continue;
            }
            // A quarter second as the check lives it: its results come, the
            // timer hands them to be stored, and the event loop turns until
            // the quarter is over; the longest gap in its turning is taken.
            QElapsedTimer quarter;
            quarter.start();
            samples.push_back(longestStallOf(
                [&] {
                    for (int i = from; i < std::min(from + batch, entries); ++i)
                        journal.recordCheck(siteEntry(i), siteStateName(SiteState::Dead),
                                            QStringLiteral("connection refused"));
                    storeChecksAside(journal);
                },
                [&] { return quarter.elapsed() >= 250; }));
        }
        if (check == 0 || check + 1 == fullChecks || (check + 1) % 10 == 0)
            std::printf("after %d full check%s of %d sites: journal %.1f MB\n", check + 1,
                        check ? "s" : "", entries, double(QFileInfo(path).size()) / 1e6);
        std::fflush(stdout);
    }
    std::printf("\n== Check Sites, %d sites, %d results a batch ==\n", entries, perBatch);
    printHeader();
    printRow("a quarter second of results: longest gap", summarize(samples));
}

// A full list as the article editor takes it from start-up: with the
// keys worked out beside the entries on the loading thread, and, as before,
// worked out by the list as it takes the entries. Main thread only.
void loadFigures(int entries, int runs)
{
    QStringList list;
    for (int i = 0; i < entries; ++i)
        list.append(siteEntry(i));
    const PendingSiteList::Entries made =
        PendingSiteList::entriesWithKeys(list.join(QStringLiteral("\r\n")).toUtf8());
    std::vector<double> given;
    std::vector<double> workedOut;
    for (int i = 0; i < runs; ++i) {
        for (bool withKeys : {true, false}) {
            SiteListModel model(SiteListBox::kMaxEntries);
            model.setSiteKeyFunction(entrySite);
            (withKeys ? given : workedOut).push_back(msOf([&] {
                model.addAll(made.entries, withKeys ? made.keys : QStringList());
            }));
        }
    }
    std::printf("\n== A full list taken by the list, %d entries ==\n", entries);
    printHeader();
    printRow("keys from the loading thread", summarize(given));
    printRow("keys worked out as the list takes them", summarize(workedOut));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<int> sizes{1000, 10000, 100000, 1000000};
    int runs = 5;
    int entries = 32767;
    int fullChecks = 30;
    int loads = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--sizes")) {
            sizes.clear();
            for (const QString& n : args[i + 1].split(QLatin1Char(','), Qt::SkipEmptyParts))
                sizes.append(n.toInt());
        } else if (args[i] == QLatin1String("--runs")) {
            runs = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--entries")) {
            entries = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--loads")) {
            loads = args[i + 1].toInt();
        } else if (args[i] == QLatin1String("--full-checks")) {
            fullChecks = args[i + 1].toInt();
        }
    }
    QList<std::pair<int, Figures>> all;
    for (int events : sizes)
        all.append({events, run(events, entries, runs)});
    for (const auto& [events, figures] : all) {
        std::printf("\n== N = %d events, %d entries ==\n", events, entries);
        printHeader();
        for (const auto& [what, summary] : figures.rows)
            printRow(what, summary);
    }
    if (fullChecks > 0)
        checkFigures(entries, 130, fullChecks);
    if (loads > 0)
        loadFigures(entries, loads);
    return 0;
}
