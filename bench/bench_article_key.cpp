// The journal key of a long article: how long the main thread goes without
// turning its event loop while the key of an article with a body of N MiB
// (100 by default) is worked out. Over the fakes the unit tests use, the
// program is started over a data folder holding the article and no
// journal, as the program starts (the files read on another thread), and
// then:
//  - the first Alt+A: the editor shown and its activation handler run,
//    with no journal file yet, until the marks are shown;
//  - Save & Close after an edit of the body, with a submission recorded
//    before, so that the "New Article?" question comes (answered No) and
//    the record follows the corrected text; until the record is shown
//    under the new key.
// Each is timed as the longest gap between the ticks of a timer that asks
// for every millisecond, and to its end. Prints figures, asserts nothing.
//
//   bench_article_key [--mib 100] [--runs 3]

#include "BenchStats.h"
#include "BenchTexts.h"
#include "MainThreadTiming.h"
#include "support/TestApp.h"

#include "app/SiteJournal.h"
#include "journal/Journal.h"
#include "web/SiteAddress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <functional>

using namespace quillcast;
using namespace quillcast::bench;

namespace {

const QString kSite = QStringLiteral("http://a.test/");

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeData(test::TestApp& t, const QByteArray& body)
{
    bool ok = writeFile(t.path("ADConfig.dll"), kSite.toUtf8() + "\r\nhttp://b.test/\r\n");
    ok = writeFile(t.path("title.dll"), "A title\r\n") && ok;
    ok = writeFile(t.path("body.dll"), body) && ok;
    for (const char* part : {"summary.dll", "resource.dll", "keywords.dll"})
        ok = writeFile(t.path(part), "x\r\n") && ok;
    return ok;
}

void spinUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

struct Samples
{
    std::vector<double> startStall, altAStall, altATotal, saveStall, saveTotal;
};

bool runOnce(const QByteArray& body, Samples& samples)
{
    test::TestApp t;
    if (!writeData(t, body))
        return false;
    // As the program starts: the files read on another thread.
    samples.startStall.push_back(
        timeMainThread([&] { t.start(true); }, [] { return true; }).stallMs);
    ArticleEditor& editor = t.articleEditor();
    editor.resize(800, 900);
    // The body goes into its box in pieces: Alt+A comes once it is in.
    spinUntil([&] { return !editor.bodyEdit->isLoading(); });
    SiteJournal& journal = t.app->siteJournal();

    const MainThreadTiming altA = timeMainThread(
        [&] {
            editor.show();
            editor.onActivate();
        },
        [] { return true; });
    samples.altAStall.push_back(altA.stallMs);
    samples.altATotal.push_back(altA.totalMs);

    // A submission, so that Save & Close of a corrected body asks.
    Journal* open = journal.journal();
    if (!open ||
        !open->record(journal.articleKey(), entrySite(kSite), JournalEvent::Submitted, t.now))
        return false;
    journal.refresh();
    editor.bodyEdit->setText(editor.bodyEdit->text() + QStringLiteral("Enjoy!"));
    spinUntil([&] { return !editor.bodyEdit->isLoading(); });
    t.toolkit.shown.clear();
    t.toolkit.answers = {Toolkit::Answer::No};
    const MainThreadTiming save =
        timeMainThread([&] { editor.saveAndClose(); }, [&] { return !t.toolkit.shown.isEmpty(); });
    samples.saveStall.push_back(save.stallMs);
    samples.saveTotal.push_back(save.totalMs);
    // The record followed the corrected text.
    journal.refresh();
    if (!journal.records().value(entrySite(kSite)).submittedAt.isValid()) {
        std::fprintf(stderr, "the record did not follow the corrected body\n");
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    int mib = 100;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--mib"))
            mib = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--runs"))
            runs = args[i + 1].toInt();
    }
    const QByteArray body = prose(qint64(mib) * 1024 * 1024);
    Samples samples;
    for (int i = 0; i < runs; ++i) {
        if (!runOnce(body, samples))
            return 1;
    }
    std::printf("== a %d MiB body, no journal at the start, %d runs ==\n", mib, runs);
    printHeader();
    printRow("start: longest stall", summarize(samples.startStall));
    printRow("first Alt+A: longest stall", summarize(samples.altAStall));
    printRow("first Alt+A: until the marks", summarize(samples.altATotal));
    printRow("Save & Close: longest stall", summarize(samples.saveStall));
    printRow("Save & Close: until the question", summarize(samples.saveTotal));
    return 0;
}
