#pragma once

#include "about/AboutWindow.h"
#include "app/App.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "article/TextBoxes.h"
#include "browser/BrowserProfile.h"
#include "browser/Downloads.h"
#include "browser/WebEngineBrowser.h"
#include "mainwindow/MainWindow.h"
#include "platform/LinuxRegistry.h"
#include "platform/SodiumSecretStore.h"
#include "registration/RegistrationWindow.h"
#include "support/FakeShell.h"
#include "support/Files.h"
#include "support/Simulator.h"
#include "widgets/CaptionButton.h"
#include "widgets/NetworkFeedSource.h"
#include "widgets/QtToolkit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

namespace quillcast::test {

// Answers the program's real message boxes as a user would: each box that
// comes up is recorded and answered with the next queued button.
class MessageBoxAnswerer : public QObject
{
public:
    QStringList texts;
    QStringList titles;
    QList<QWidget*> owners; // the window each box belonged to
    QList<QRect> frames;    // where each box was shown
    QList<QMessageBox::StandardButton> answers;

    MessageBoxAnswerer()
    {
        m_timer.setInterval(50);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

private:
    void poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || box == m_last)
            return;
        m_last = box;
        texts.append(box->text());
        titles.append(box->windowTitle());
        owners.append(box->parentWidget() ? box->parentWidget()->window() : nullptr);
        frames.append(box->frameGeometry());
        const QMessageBox::StandardButton answer =
            answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        QAbstractButton* button = box->button(answer);
        if (!button)
            button = box->buttons().value(0);
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_last;
};

// The program's windows with the real Qt WebEngine browser, against the
// directory-site simulator. Only the desktop shell is a fake: links must
// not open the machine's own browser.
struct E2eApp
{
    QTemporaryDir dir;
    QTemporaryDir keys;
    Simulator sim;
    QtToolkit toolkit;
    FakeShell shell;
    LinuxRegistry registry;
    SodiumSecretStore secrets{keys.path(), SodiumSecretStore::KeyStorage::FileOnly};
    NetworkFeedSource feeds;
    QWebEngineProfile* profile = nullptr;
    WebEngineBrowser* browser = nullptr;
    std::unique_ptr<App> app;
    std::unique_ptr<Downloads> downloads;
    QStringList downloadsAsked; // suggested paths the user was asked about
    QStringList downloadsSaved; // paths of finished downloads
    MessageBoxAnswerer boxes;
    QStringList completed; // every DocumentComplete URL, in order
    int loadsUnderway = 0; // top-level navigations started and not yet ended

    ~E2eApp() { stop(); }

    // Ends the run: the windows, then the profile they used.
    void stop()
    {
        app.reset();
        downloads.reset();
        delete profile;
        profile = nullptr;
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    bool startSimulator(const QStringList& args = {})
    {
        if (!sim.start(args)) {
            qWarning("%s", qPrintable(sim.errorString()));
            return false;
        }
        return true;
    }

    QString searchPage;             // empty: the program's default
    QString makerHost;              // empty: the simulator's
    bool persistentProfile = false; // the program's own profile, on disk
    bool readOnly = false;          // started on a folder it cannot write to

    Settings settings() const
    {
        Settings s;
        s.makerHost = makerHost.isEmpty() ? sim.makerHost() : makerHost;
        s.dataDir = dir.path();
        s.searchPage = searchPage;
        s.readOnly = readOnly;
        return s;
    }

    MainWindow& start()
    {
        if (!profile) {
            profile = persistentProfile ? createBrowserProfile(nullptr) : new QWebEngineProfile();
            profile->scripts()->insert(formCounterScript());
        }
        Services services{
            toolkit,
            shell,
            registry,
            secrets,
            feeds,
            [this](QWidget* parent) -> std::unique_ptr<Browser> {
                auto b = std::make_unique<WebEngineBrowser>(profile, QString(), searchPage, parent);
                browser = b.get();
                QObject::connect(b.get(), &Browser::documentComplete,
                                 [this](const QString& url) { completed.append(url); });
                loadsUnderway = 0;
                QObject::connect(b.get(), &Browser::loadStarted,
                                 [this](const QString&) { ++loadsUnderway; });
                QObject::connect(b.get(), &Browser::loadEnded,
                                 [this] { loadsUnderway = qMax(0, loadsUnderway - 1); });
                return b;
            }};
        app = std::make_unique<App>(settings(), services);
        MainWindow& mainWindow = app->makeMainWindow();
        downloads =
            std::make_unique<Downloads>(profile, &mainWindow, [this](const QString& suggested) {
                downloadsAsked.append(suggested);
                return dir.filePath("downloaded-" + QFileInfo(suggested).fileName());
            });
        QObject::connect(downloads.get(), &Downloads::finished,
                         [this](const QString& path, bool ok) {
                             if (ok)
                                 downloadsSaved.append(path);
                         });
        mainWindow.show();
        return mainWindow;
    }

    // A fresh site list of the simulator's sites, in the order given, and a
    // stored article, so that start-up reads both and asks for the marker.
    bool writeFreshData(const QList<int>& sites, const QByteArray& articlePart = "x\r\n")
    {
        QByteArray list;
        for (int k : sites)
            list += (sim.siteUrl(k) + "\r\n").toUtf8();
        bool ok = writeBytes(path("ADConfig.dll"), list);
        for (const char* part :
             {"title.dll", "summary.dll", "body.dll", "resource.dll", "keywords.dll"})
            ok = writeBytes(path(part), articlePart) && ok;
        return ok;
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

    QString currentUrl() const { return browser->view()->page()->url().toString(); }

    // Runs script in the page's own world and returns its result.
    QVariant evaluate(const QString& script)
    {
        // Shared: a page that navigates drops or delays the answer, which
        // may then come after the wait has given up.
        struct Answer
        {
            QVariant result;
            bool done = false;
        };
        const auto answer = std::make_shared<Answer>();
        browser->view()->page()->runJavaScript(script, [answer](const QVariant& v) {
            answer->result = v;
            answer->done = true;
        });
        if (!QTest::qWaitFor([&] { return answer->done; }, 10000))
            return {};
        return answer->result;
    }

    // Presses the page's first element of that name as the author would:
    // a click of the mouse at its middle, given to the widget that takes
    // the page's input. False when the page has no such element.
    bool pressElement(const QString& name)
    {
        const QVariantList middle =
            evaluate(QStringLiteral("(function (n) { var e = document.getElementsByName(n)[0];"
                                    " if (!e) return null; e.scrollIntoView({block: 'center'});"
                                    " var r = e.getBoundingClientRect();"
                                    " return [r.left + r.width / 2, r.top + r.height / 2]; })(%1)")
                         .arg(jsonString(name)))
                .toList();
        QWidget* input = browser->view()->focusProxy();
        if (middle.size() != 2 || !input)
            return false;
        const QPoint at(qRound(middle.at(0).toDouble()), qRound(middle.at(1).toDouble()));
        QTest::mouseClick(input, Qt::LeftButton, {}, at);
        return true;
    }

    static QString jsonString(const QString& text)
    {
        const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(array.mid(1, array.size() - 2));
    }

    bool waitForCompletion(const QString& url, int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return completed.contains(url); }, timeoutMs);
    }

    // Counts, in the page's own world and from the first moment of each
    // top-level document, the submit events of its forms. A press of a
    // submit button fires one at once, in the script that pressed, so a
    // press the program made shows here before the form's request is sent.
    static QWebEngineScript formCounterScript()
    {
        QWebEngineScript script;
        script.setName(QStringLiteral("e2e-form-counter"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(QStringLiteral(
            "window.__e2eFormsSent = 0; window.addEventListener('submit', function () {"
            " ++window.__e2eFormsSent; }, true);"));
        return script;
    }

    // The submit events the current top-level document has seen; -1 when
    // the page did not answer.
    int formsSent()
    {
        const QVariant sent = evaluate(QStringLiteral("window.__e2eFormsSent"));
        return sent.isValid() ? sent.toInt() : -1;
    }

    // Waits until the program has answered all it has seen so far: its
    // scripts for the page, its reads of the page and the message boxes
    // those bring up. Requests to one page are answered in their order, so
    // a round trip comes back after everything the program asked before
    // it; the program may ask again from a callback, hence a few rounds.
    bool settle()
    {
        for (int round = 0; round < 3; ++round) {
            // A page that navigates meanwhile drops the request: it is
            // asked again of the page that came, for ten seconds in all.
            const auto read = std::make_shared<bool>(false);
            QDeadlineTimer deadline(10000);
            while (!*read && !deadline.hasExpired()) {
                browser->view()->page()->toPlainText([read](const QString&) { *read = true; });
                if (QTest::qWaitFor([&] { return *read; }, 1000))
                    break;
            }
            if (!*read || !evaluate(QStringLiteral("true")).toBool())
                return false;
            // A box from a callback is answered before the next round.
            if (!QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, 10000))
                return false;
        }
        return true;
    }

    // Waits until no top-level navigation is under way and the program has
    // answered what the ended ones brought.
    bool settleLoads(int timeoutMs = 20000)
    {
        return QTest::qWaitFor([&] { return loadsUnderway == 0; }, timeoutMs) && settle();
    }
};

} // namespace quillcast::test
