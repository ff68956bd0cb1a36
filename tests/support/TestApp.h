#pragma once

#include "about/AboutWindow.h"
#include "app/App.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "mainwindow/MainWindow.h"
#include "registration/RegistrationWindow.h"
#include "support/FakeBrowser.h"
#include "support/FakeFeedSource.h"
#include "support/FakeRegistry.h"
#include "support/FakeSecretStore.h"
#include "support/FakeShell.h"
#include "support/FakeToolkit.h"
#include "widgets/CaptionButton.h"

#include <QTemporaryDir>

namespace quillcast::test {

// The program's windows over fakes of every platform service, with a data
// folder of its own.
struct TestApp
{
    static constexpr const char* kMakerHost = "http://maker.test";

    QTemporaryDir dir;
    FakeToolkit toolkit;
    FakeShell shell;
    FakeRegistry registry;
    FakeSecretStore secrets;
    FakeFeedSource feeds;
    FakeBrowser* browser = nullptr;
    QDateTime now = QDateTime::currentDateTimeUtc();
    // Run as on a data folder that cannot be written.
    bool readOnly = false;
    std::unique_ptr<App> app;

    TestApp() = default;

    Settings settings() const
    {
        Settings s;
        s.makerHost = QString::fromLatin1(kMakerHost);
        s.dataDir = dir.path();
        s.readOnly = readOnly;
        return s;
    }

    QString path(const QString& fileName) const { return dir.filePath(fileName); }

    // Creates the main window, which runs the start-up; with `readAhead`
    // the start-up files are read on another thread first, as the program
    // does.
    MainWindow& start(bool readAhead = false)
    {
        Services services{toolkit,
                          shell,
                          registry,
                          secrets,
                          feeds,
                          [this](QWidget* parent) -> std::unique_ptr<Browser> {
                              auto b = std::make_unique<FakeBrowser>(parent);
                              browser = b.get();
                              return b;
                          },
                          [this] { return now; }};
        app = std::make_unique<App>(settings(), services);
        if (readAhead)
            app->setStartupFiles(std::async(std::launch::async, readStartupFiles, settings()));
        return app->makeMainWindow();
    }

    MainWindow& mainWindow() { return app->mainWindow(); }
    // The windows, made as the author's first use of one makes them.
    ArticleEditor& articleEditor()
    {
        app->makeWindows();
        return app->articleEditor();
    }
    RegistrationWindow& registrationWindow()
    {
        app->makeWindows();
        return app->registrationWindow();
    }
    AboutWindow& aboutWindow()
    {
        app->makeWindows();
        return app->aboutWindow();
    }
};

} // namespace quillcast::test
