// bench_fill --url URL [--loads N] [--warmup W] [--article FILE]
//
// Loads a directory site's article page again and again in the program's own
// browser (WebEngineBrowser on Qt WebEngine) and, each time the document
// completes, fills its five fields with the document script the article step
// runs. Prints the time from documentComplete to run()'s done callback, and
// for reference the time from navigate() to documentComplete.
//
// URL is the article page, e.g. http://127.0.0.2:P/submitarticles.php on
// quillcast-sim; fill.sh starts the simulator and passes it. Each load adds
// "?load=i" so that no load is a reload that could restore form state.

#include "BenchStats.h"

#include "automation/PageDispatcher.h"
#include "browser/WebEngineBrowser.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>
#include <memory>

using namespace quillcast;

namespace {

struct Article
{
    QString title, summary, body, resource, keywords;
};

std::optional<Article> readArticle(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    Article a{o.value("title").toString(), o.value("summary").toString(),
              o.value("body").toString(), o.value("resource").toString(),
              o.value("keywords").toString()};
    if (a.title.isEmpty() || a.body.isEmpty())
        return std::nullopt;
    return a;
}

// The script the article step runs, with the credit line after the
// resource box as the program adds it.
DocumentScript articleScript(const Article& a, const QString& makerHost)
{
    DocumentScript script;
    script.steps = {
        DocumentStep::setText(QStringLiteral("f_arttitle"), a.title),
        DocumentStep::setText(QStringLiteral("f_artsummary"), a.summary),
        DocumentStep::setText(QStringLiteral("f_artbody"), a.body),
        DocumentStep::setText(QStringLiteral("f_artres"),
                              a.resource + QStringLiteral("\r\n\r\n") + creditLine(makerHost)),
        DocumentStep::setText(QStringLiteral("f_artkey"), a.keywords),
    };
    return script;
}

class FillRun : public QObject
{
public:
    FillRun(WebEngineBrowser& browser, QString url, DocumentScript script, int loads, int warmup)
        : m_browser(browser), m_url(std::move(url)), m_script(std::move(script)), m_loads(loads),
          m_warmup(warmup)
    {
        connect(&m_browser, &Browser::documentComplete, this,
                [this](const QString& url) { onComplete(url); });
        m_watchdog.setSingleShot(true);
        connect(&m_watchdog, &QTimer::timeout, this, [this] {
            fail(QStringLiteral("load %1 did not complete within 30 s").arg(m_index));
        });
    }

    void start() { nextLoad(); }

    std::vector<double> fillMs;
    std::vector<double> loadMs;
    QString error;
    bool checked = false;

private:
    void nextLoad()
    {
        if (m_index == m_warmup + m_loads) {
            QApplication::quit();
            return;
        }
        QUrl url(m_url);
        url.setQuery(QStringLiteral("load=%1").arg(m_index));
        m_expected = url.toString();
        m_waiting = true;
        m_watchdog.start(30000);
        m_loadClock.start();
        m_browser.navigate(m_expected);
    }

    void onComplete(const QString& url)
    {
        if (!m_waiting || url != m_expected)
            return;
        m_waiting = false;
        m_watchdog.stop();
        const double loaded = m_loadClock.nsecsElapsed() / 1e6;
        m_fillClock.start();
        m_browser.run(m_script, [this, loaded](QList<bool> steps) {
            const double filled = m_fillClock.nsecsElapsed() / 1e6;
            if (steps != QList<bool>(5, true)) {
                fail(QStringLiteral("load %1: not every field was set").arg(m_index));
                return;
            }
            if (m_index >= m_warmup) {
                fillMs.push_back(filled);
                loadMs.push_back(loaded);
            }
            ++m_index;
            if (!checked)
                checkPage();
            else
                QTimer::singleShot(0, this, [this] { nextLoad(); });
        });
    }

    // Once, outside the timing: the page's own input listeners saw five
    // input events and the title holds the article's title.
    void checkPage()
    {
        const QString title = m_script.steps.at(0).text;
        m_browser.view()->page()->runJavaScript(
            QStringLiteral("[document.getElementById('input_events').value,"
                           " document.getElementsByName('f_arttitle')[0].value]"),
            [this, title](const QVariant& v) {
                const QVariantList l = v.toList();
                if (l.size() != 2 || l.at(0).toString() != QLatin1String("5") ||
                    l.at(1).toString() != title) {
                    fail(QStringLiteral("the page does not hold the article after the fill"));
                    return;
                }
                checked = true;
                nextLoad();
            });
    }

    void fail(const QString& why)
    {
        error = why;
        QApplication::exit(1);
    }

    WebEngineBrowser& m_browser;
    QString m_url;
    DocumentScript m_script;
    int m_loads;
    int m_warmup;
    int m_index = 0;
    bool m_waiting = false;
    QString m_expected;
    QElapsedTimer m_loadClock;
    QElapsedTimer m_fillClock;
    QTimer m_watchdog;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("url"), QStringLiteral("The article page."), QStringLiteral("URL")});
    parser.addOption({QStringLiteral("loads"), QStringLiteral("Measured loads (50)."),
                      QStringLiteral("N"), QStringLiteral("50")});
    parser.addOption({QStringLiteral("warmup"), QStringLiteral("Loads not measured (3)."),
                      QStringLiteral("W"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("article"), QStringLiteral("The article, as JSON."),
                      QStringLiteral("FILE"),
                      QStringLiteral(QUILLCAST_BENCH_DIR "/fill-article.json")});
    parser.process(application);

    const QUrl url(parser.value(QStringLiteral("url")));
    const int loads = parser.value(QStringLiteral("loads")).toInt();
    const int warmup = parser.value(QStringLiteral("warmup")).toInt();
    if (!url.isValid() || url.host().isEmpty() || loads < 1 || warmup < 0) {
        std::fprintf(stderr, "bench_fill: give --url of the article page and --loads >= 1\n");
        return 2;
    }
    const std::optional<Article> article = readArticle(parser.value(QStringLiteral("article")));
    if (!article) {
        std::fprintf(stderr, "bench_fill: cannot read the article %s\n",
                     qPrintable(parser.value(QStringLiteral("article"))));
        return 2;
    }
    const QString makerHost = QStringLiteral("http://127.0.0.1:%1").arg(url.port(80));

    // An off-the-record profile, as the end-to-end tests use: nothing on disk.
    auto* profile = new QWebEngineProfile(&application);
    int status = 0;
    std::vector<double> fillMs, loadMs;
    {
        QWidget window;
        window.resize(929, 603); // the browser's size in the main window
        WebEngineBrowser browser(profile, QString(), QString(), &window);
        browser.view()->resize(window.size());
        window.show();

        FillRun run(browser, url.toString(), articleScript(*article, makerHost), loads, warmup);
        QTimer::singleShot(0, &run, [&run] { run.start(); });
        status = QApplication::exec();
        if (status != 0) {
            std::fprintf(stderr, "bench_fill: %s\n", qPrintable(run.error));
            return 1;
        }
        fillMs = run.fillMs;
        loadMs = run.loadMs;
    }

    std::printf("bench_fill: Qt WebEngine %s, WebEngineBrowser::run, %d loads of %s"
                " (%d warm-up loads not counted)\n",
                qVersion(), loads, qPrintable(url.toString()), warmup);
    bench::printHeader();
    bench::printRow("fill: documentComplete -> run() done", bench::summarize(fillMs));
    bench::printRow("load: navigate() -> documentComplete", bench::summarize(loadMs));
    return 0;
}
