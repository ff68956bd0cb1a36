// bench_bare_view [--persistent] URL: a window that holds nothing but a
// QWebEngineView and loads one address. startup.sh runs it beside quillcast
// as the floor that Qt WebEngine itself sets for start-up time and memory.
// With --persistent the view uses a profile set up as quillcast's is (a
// named, disk-based profile keeping session cookies too) instead of the
// default off-the-record one, so that the profile's own cost is in the floor.
//
// Prints "loaded ok" or "loaded failed" on standard output when the page's
// load finishes, then runs until it is ended.

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>
#include <memory>

int main(int argc, char* argv[])
{
    // As the real program does: Qt WebEngine wants shared GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QStringList arguments = QApplication::arguments();
    const bool persistent = arguments.removeAll(QStringLiteral("--persistent")) > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_bare_view [--persistent] URL\n");
        return 2;
    }

    std::unique_ptr<QWebEngineProfile> profile;
    if (persistent) {
        profile = std::make_unique<QWebEngineProfile>(QStringLiteral("quillcast"));
        profile->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    }
    QWebEngineView view;
    if (profile)
        view.setPage(new QWebEnginePage(profile.get(), &view));
    // The size of the browser in quillcast's main window.
    view.resize(929, 603);
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [](bool ok) {
        std::printf("loaded %s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
    });
    view.load(QUrl(arguments.at(1)));
    view.show();
    // The view, and the page it holds, go before the profile made above it.
    return QApplication::exec();
}
