// bench_article_load [--mib N]
//
// How long the window is blocked while a long article body goes into the
// article editor's body box. Writes a body file of N MiB (100 by default)
// of lines of ordinary prose, reads it as start-up does (ArticleFiles::read),
// then puts it into a shown box of the body box's size twice, side by side:
//  - at once, with QPlainTextEdit::setPlainText, as the box used to;
//  - with MultiLineBox::setText, which loads a long text in pieces.
// A zero-timer ticks all the while; the largest gap between two of its
// ticks is how long the window could not answer the user. Then the save of
// the loaded box, at once and aside, and a page loaded in a browser beside
// a box while a body goes in. Prints figures, asserts nothing.

#include "BenchTexts.h"

#include "article/TextBoxes.h"
#include "models/ArticleFiles.h"
#include "platform/TextFile.h"
#include "platform/WorkAside.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <functional>

using namespace quillcast;

namespace {

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

struct Figures
{
    double totalMs = 0;  // from the start of the load until the box holds the text
    double maxGapMs = 0; // the largest gap between two ticks of the event loop
    int ticks = 0;
};

// Runs `start` from the event loop, then spins it until `done` holds and
// a further 200 ms have passed (the box paints its first screen), with a
// zero-timer measuring the gaps between its ticks.
Figures measure(const std::function<void()>& start, const std::function<bool()>& done)
{
    Figures f;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double gap = msSince(sinceTick);
        if (gap > 100 && qEnvironmentVariableIsSet("BENCH_GAPS"))
            std::printf("  gap %.0f ms at %.0f ms\n", gap, msSince(clock));
        f.maxGapMs = qMax(f.maxGapMs, gap);
        sinceTick.restart();
        ++f.ticks;
    });
    bool started = false;
    QTimer::singleShot(0, [&] {
        clock.start();
        sinceTick.start();
        ticker.start();
        start();
        started = true;
    });
    while (!started || !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    f.totalMs = msSince(clock);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ticker.stop();
    return f;
}

void print(const char* what, const Figures& f)
{
    std::printf("%-34s %10.0f %14.1f %8d\n", what, f.totalMs, f.maxGapMs, f.ticks);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"mib", "Size of the body file in MiB.", "N", "100"});
    parser.process(app);
    const qint64 bytes = parser.value("mib").toLongLong() * 1024 * 1024;

    QTemporaryDir dir;
    const QString path = dir.filePath("body.dll");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bench::prose(bytes)) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }

    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> body = ArticleFiles::read(path, ArticlePart::Body);
    const double readMs = msSince(clock);
    if (!body) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return 1;
    }
    std::printf("body: %lld bytes, %lld characters\n", static_cast<long long>(bytes),
                static_cast<long long>(body->size()));
    std::printf("ArticleFiles::read: %.0f ms\n\n", readMs);
    std::printf("%-34s %10s %14s %8s\n", "load", "total ms", "max gap ms", "ticks");

    // The body box's size in the article editor.
    const QSize boxSize(361, 329);
    {
        QPlainTextEdit box;
        box.resize(boxSize);
        box.show();
        QString plain = *body;
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        bool loaded = false;
        print("at once (setPlainText)", measure(
                                            [&] {
                                                box.setPlainText(plain);
                                                loaded = true;
                                            },
                                            [&] { return loaded; }));
    }
    {
        MultiLineBox box;
        box.resize(boxSize);
        box.show();
        print("in pieces (MultiLineBox::setText)",
              measure([&] { box.setText(*body); }, [&] { return !box.isLoading(); }));
        clock.restart();
        const bool same = box.text() == *body;
        std::printf("\ntext() of the loaded box: %.0f ms, %s\n", msSince(clock),
                    same ? "equal to the file's text" : "DIFFERS from the file's text");

        // Saving the box as Save & Close does: its text written at once, then
        // aside (on a thread of its own while the event loop turns).
        const QString savePath = dir.filePath("saved.dll");
        std::printf("\n%-34s %10s %14s %8s\n", "save", "total ms", "max gap ms", "ticks");
        bool saved = false;
        print("at once (TextFile::writeValues)", measure(
                                                     [&] {
                                                         TextFile::writeValues(savePath,
                                                                               {box.text()});
                                                         saved = true;
                                                     },
                                                     [&] { return saved; }));
        saved = false;
        print("aside (runAside)",
              measure(
                  [&] {
                      const QString text = box.text();
                      runAside([&] { TextFile::writeValues(savePath, {text}); });
                      saved = true;
                  },
                  [&] { return saved; }));
        QFile savedFile(savePath);
        const bool exact =
            savedFile.open(QIODevice::ReadOnly) && savedFile.readAll() == body->toUtf8() + "\r\n";
        std::printf("saved file %s\n", exact ? "exact" : "DIFFERS");
        // A body edited after it loaded: text() has to be read back from
        // the box.
        box.appendPlainText(QStringLiteral("x"));
        clock.restart();
        const QString edited = box.text();
        std::printf("text() of the edited box: %.0f ms (%lld characters)\n", msSince(clock),
                    static_cast<long long>(edited.size()));
        // Read aside, as Save & Close and the exit's check read it.
        box.appendPlainText(QStringLiteral("y"));
        bool read = false;
        print("textAside() of the edited box", measure(
                                                   [&] {
                                                       box.textAside();
                                                       read = true;
                                                   },
                                                   [&] { return read; }));
    }
    {
        // As at start-up: the editor is not shown while the body goes in,
        // and the author opens it afterwards.
        MultiLineBox box;
        box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // as in the editor
        box.resize(boxSize);
        std::printf("\n");
        print("in pieces, the box hidden",
              measure([&] { box.setText(*body); }, [&] { return !box.isLoading(); }));
        bool shown = false;
        print("then the box shown", measure(
                                        [&] {
                                            box.show();
                                            shown = true;
                                        },
                                        [&] { return shown; }));
        // The editor made wider: every paragraph is laid out again at the
        // new width.
        bool widened = false;
        print("then the box made wider", measure(
                                             [&] {
                                                 box.resize(boxSize + QSize(80, 0));
                                                 widened = true;
                                             },
                                             [&] { return widened; }));
    }
    {
        // A page loaded in a browser beside the box, as Next Site does in
        // the main window: first with nothing else going on, then while the
        // body goes into a shown box.
        QWebEngineView view;
        view.resize(640, 480);
        view.show();
        const auto pageLoad = [&view](int n) {
            bool finished = false;
            const auto connection = QObject::connect(&view, &QWebEngineView::loadFinished,
                                                     [&finished] { finished = true; });
            QElapsedTimer pageClock;
            pageClock.start();
            view.setHtml(QStringLiteral("<p>page %1</p>").arg(n));
            while (!finished)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QObject::disconnect(connection);
            return msSince(pageClock);
        };
        pageLoad(0);
        std::vector<double> idle;
        for (int i = 1; i <= 5; ++i)
            idle.push_back(pageLoad(i));
        MultiLineBox box;
        box.resize(boxSize);
        box.show();
        box.setText(*body);
        std::vector<double> loading;
        for (int i = 6; box.isLoading() && i < 16; ++i)
            loading.push_back(pageLoad(i));
        std::printf("\npage load in a browser beside it, ms:");
        std::printf("\n  idle:");
        for (double ms : idle)
            std::printf(" %.0f", ms);
        std::printf("\n  while the body goes in:");
        for (double ms : loading)
            std::printf(" %.0f", ms);
        std::printf("\n");
    }
    return 0;
}
