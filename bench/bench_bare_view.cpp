// bench_bare_view URL: a window that holds nothing but a QWebEngineView and
// loads one address. startup.sh runs it beside quillcast as the floor that
// Qt WebEngine itself sets for start-up time and memory.
//
// Prints "loaded ok" or "loaded failed" on standard output when the page's
// load finishes, then runs until it is ended.

#include <QApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>

int main(int argc, char* argv[])
{
    // As the real program does: Qt WebEngine wants shared GL contexts.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: bench_bare_view URL\n");
        return 2;
    }

    QWebEngineView view;
    // The size of the browser in quillcast's main window.
    view.resize(929, 603);
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, [](bool ok) {
        std::printf("loaded %s\n", ok ? "ok" : "failed");
        std::fflush(stdout);
    });
    view.load(QUrl(arguments.at(1)));
    view.show();
    return QApplication::exec();
}
