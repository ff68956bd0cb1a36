// bench_bare_view [--persistent] [--then URL2] URL: a window that holds
// nothing but a QWebEngineView and loads one address. startup.sh runs it
// beside quillcast as the floor that Qt WebEngine itself sets for start-up
// time and memory. With --persistent the view uses a profile set up as
// quillcast's is (a named, disk-based profile keeping session cookies too)
// instead of the default off-the-record one, so that the profile's own cost
// is in the floor. With --then the view goes on to URL2 once the first page
// has loaded, as quillcast goes from its update marker to its start page;
// the program carries quillcast's start page, at the same qrc: address.
//
// Prints "loaded ok" or "loaded failed" on standard output when the first
// page's load finishes, then runs until it is ended.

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
    QUrl then;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--then"));
        at > 0 && at + 1 < arguments.size()) {
        then = QUrl(arguments.at(at + 1));
        arguments.remove(at, 2);
    }
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_bare_view [--persistent] [--then URL2] URL\n");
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
    bool firstLoad = true;
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [&](bool ok) {
        if (!firstLoad)
            return;
        firstLoad = false;
        std::printf("loaded %s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
        if (!then.isEmpty())
            view.load(then);
    });
    view.load(QUrl(arguments.at(1)));
    view.show();
    // The view, and the page it holds, go before the profile made above it.
    return QApplication::exec();
}
