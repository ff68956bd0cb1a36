#include "app/App.h"
#include "app/ApplicationIdentity.h"
#include "app/CommandLine.h"
#include "app/SingleInstance.h"
#include "browser/BrowserProfile.h"
#include "browser/Downloads.h"
#include "browser/WebEngineBrowser.h"
#include "mainwindow/MainWindow.h"
#include "platform/LinuxRegistry.h"
#include "platform/QtShell.h"
#include "platform/Resources.h"
#include "platform/SodiumSecretStore.h"
#include "platform/TerminationSignals.h"
#include "platform/Translations.h"
#include "widgets/Accessibility.h"
#include "widgets/Activation.h"
#include "widgets/NetworkFeedSource.h"
#include "widgets/QtToolkit.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QSessionManager>
#include <QWebEngineProfile>
#include <cstdio>
#include <future>
#include <unistd.h>

using namespace quillcast;

int main(int argc, char* argv[])
{
    setApplicationIdentity();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    // The command line is read before any GUI object exists, so that --help,
    // --version and a wrong option answer on a terminal without a display.
    CommandLine commandLine;
    {
        QCoreApplication console(argc, argv);
        // The help and the messages in the author's language too.
        installTranslations();
        QCommandLineParser parser;
        commandLine = parseCommandLine(QCoreApplication::arguments(), parser);
        if (!commandLine.error.isEmpty()) {
            std::fprintf(stderr, "quillcast: %s\n%s\n", qPrintable(commandLine.error),
                         qPrintable(QCoreApplication::translate("quillcast::CommandLine",
                                                                "Try 'quillcast --help'.")));
            return 2;
        }
        if (commandLine.exitNow) {
            if (parser.isSet(QStringLiteral("version")))
                parser.showVersion();
            parser.showHelp(0);
        }
    }

    enablePageAccessibility();
    QApplication application(argc, argv);
    initResources();
    installTranslations();

    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        std::fprintf(stderr, "quillcast: %s\n",
                     qPrintable(QCoreApplication::translate(
                         "quillcast::CommandLine",
                         "the browser's sandbox cannot run as root. Run Quillcast as an ordinary "
                         "user, or set QTWEBENGINE_DISABLE_SANDBOX=1 to run it without the "
                         "sandbox.")));
        return 1;
    }
    Settings& settings = commandLine.settings;
    if (!QDir().mkpath(settings.dataDir)) {
        std::fprintf(stderr, "quillcast: %s\n",
                     qPrintable(QCoreApplication::translate("quillcast::CommandLine",
                                                            "cannot create the data folder %1")
                                    .arg(QDir::toNativeSeparators(settings.dataDir))));
        return 1;
    }

    // One copy per data folder; a second start brings the first forward.
    SingleInstance instance(settings.dataDir);
    switch (instance.claim()) {
    case SingleInstance::Claim::Claimed:
        break;
    case SingleInstance::Claim::ReadOnly:
        settings.readOnly = true;
        break;
    case SingleInstance::Claim::Forwarded:
        return 0;
    case SingleInstance::Claim::Failed:
        std::fprintf(stderr, "quillcast: %s\n",
                     qPrintable(QCoreApplication::translate("quillcast::CommandLine",
                                                            "cannot use the data folder %1: %2")
                                    .arg(QDir::toNativeSeparators(settings.dataDir),
                                         instance.errorString())));
        return 1;
    }

    // The site list and the article are read on another thread while the
    // browser engine, which takes the longest, starts up.
    std::future<StartupFiles> startupFiles =
        std::async(std::launch::async, [&settings] { return readStartupFiles(settings); });
    QWebEngineProfile* profile = createBrowserProfile(&application);
    QtToolkit toolkit;
    QtShell shell;
    LinuxRegistry registry;
    SodiumSecretStore secrets;
    NetworkFeedSource feeds;
    Services services{
        toolkit, shell, registry, secrets, feeds, [&](QWidget* parent) -> std::unique_ptr<Browser> {
            return std::make_unique<WebEngineBrowser>(profile, settings.homePage,
                                                      settings.searchPage, parent);
        }};
    int status = 0;
    {
        App app(settings, services);
        app.setStartupFiles(std::move(startupFiles));
        MainWindow& mainWindow = app.makeMainWindow();
        Downloads downloads(profile, &mainWindow);
        mainWindow.show();
        QObject::connect(&instance, &SingleInstance::activationRequested, &mainWindow,
                         [&mainWindow](const QString& activationToken) {
                             bringForward(&mainWindow, activationToken);
                         });
        // A logout without a session manager, or a kill: the author's
        // changes are kept for the next run.
        TerminationSignals termination;
        QObject::connect(&termination, &TerminationSignals::received, &mainWindow, [&app] {
            app.endOnSignal();
            // Out of any dialog's loop too.
            QCoreApplication::exit(0);
        });
        QObject::connect(&application, &QGuiApplication::commitDataRequest, &mainWindow,
                         [&app](QSessionManager& manager) { app.commitData(manager); });
        // Reading the icon's images sets up the image readers, which would
        // hold up the browser's first request. PNGs rendered at the sizes a
        // window icon is drawn at: an SVG icon would load the SVG library
        // and its icon engine.
        app.afterStartupWork([] {
            QIcon icon;
            for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
                icon.addFile(QStringLiteral(":/quillcast/quillcast-%1.png").arg(size),
                             QSize(size, size));
            QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quillcast"), icon));
        });
        status = QApplication::exec();
    }
    delete profile;
    return status;
}
