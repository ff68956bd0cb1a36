#pragma once

#include "automation/AccountSteps.h"
#include "platform/AppInfo.h"

#include <QDateTime>
#include <QPointer>
#include <functional>
#include <memory>

class QWidget;

namespace quillcast {

class Browser;
class FeedSource;
class Form1;
class Form2;
class Form3;
class FrmAbout;
class Registry;
class SecretStore;
class Shell;
class Toolkit;

// The platform services the windows use. Tests hand in fakes.
struct Services
{
    Toolkit& toolkit;
    Shell& shell;
    Registry& registry;
    SecretStore& secrets;
    FeedSource& feeds;
    // Makes the main window's browser; its widget is placed as `wb1`.
    std::function<std::unique_ptr<Browser>(QWidget* parent)> makeBrowser;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };
};

// The four windows of the program. Each exists at most once and is created,
// hidden, on its first reference, which runs its load step; a window that
// was closed is created anew by the next reference.
class App
{
public:
    App(Settings settings, Services services);
    ~App();

    const Settings& settings() const { return m_settings; }
    Services& services() { return m_services; }

    Form1& form1();
    Form2& form2();
    Form3& form3();
    FrmAbout& frmAbout();

    bool hasForm1() const { return !m_form1.isNull(); }
    bool hasForm2() const { return !m_form2.isNull(); }
    bool hasForm3() const { return !m_form3.isNull(); }
    bool hasFrmAbout() const { return !m_about.isNull(); }

    // Shutdown: the About window, the registration details, the article
    // editor, then the main window. Closing a window that is gone does nothing.
    void shutdown();

    // The feed reader, given the feed's address.
    void myFunction(const QString& sXML);
    // The registration details as the registration window holds them now.
    AccountDetails accountDetails();
    // The hosts of the site list's entries, as the host rule compares them.
    QStringList siteHosts();

private:
    Settings m_settings;
    Services m_services;
    QPointer<Form1> m_form1;
    QPointer<Form2> m_form2;
    QPointer<Form3> m_form3;
    QPointer<FrmAbout> m_about;
    bool m_shuttingDown = false;
};

} // namespace quillcast
