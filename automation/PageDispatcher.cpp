#include "automation/PageDispatcher.h"

#include "app/App.h"
#include "article/Form2.h"
#include "article/TextBoxes.h"
#include "automation/AccountSteps.h"
#include "automation/UpdateCheck.h"
#include "platform/Browser.h"
#include "platform/Toolkit.h"

#include <QPointer>
#include <QUrl>

namespace quillcast {

namespace {

bool contains(const QString& url, QLatin1String part)
{
    return url.contains(part, Qt::CaseInsensitive);
}

QString hostOf(const QString& url)
{
    return normalizedHost(QUrl(url).host());
}

} // namespace

QString creditLine(const QString& makerHost)
{
    return QStringLiteral("Submitted with <a href=\"") + makerHost +
           QStringLiteral("/software.html\">Quillcast</a>.");
}

PageDispatcher::PageDispatcher(App& app, Browser& browser) : m_app(app), m_browser(browser) {}

void PageDispatcher::handle(const QString& url)
{
    const QString host = hostOf(url);
    const bool loginPage = contains(url, QLatin1String("/login.php")) ||
                           contains(url, QLatin1String("/login2submitart.php"));
    // Once the login button was pressed on a host, its login page is not
    // submitted again until some other page of that host has completed.
    if (!loginPage && host == m_loginPressedHost)
        m_loginPressedHost.clear();

    if (contains(url, QLatin1String("/submitarticles.php"))) {
        articleStep();
        m_penNameSubmitted = false;
    }
    if (loginPage) {
        loginStep(url);
        m_penNameSubmitted = false;
    }
    if (contains(url, QLatin1String("/signup.php"))) {
        if (url == m_lastHandledURL)
            return;
        signupStep(url);
        m_penNameSubmitted = false;
    }
    if (contains(url, QLatin1String("/penname.php"))) {
        if (!penNameStep())
            return;
    }
    if (contains(url, QLatin1String("/index.php")))
        m_penNameSubmitted = false;
    if (url == m_app.settings().feedUrl()) {
        m_app.myFunction(url);
        m_penNameSubmitted = false;
    }
    if (url == m_app.settings().markerUrl())
        updateStep(url);
}

void PageDispatcher::articleStep()
{
    Form2& form2 = m_app.form2();
    const QString resource = form2.txtResource->text() + QStringLiteral("\r\n\r\n") +
                             creditLine(m_app.settings().makerHost);
    DocumentScript script;
    script.steps = {
        DocumentStep::setText(QStringLiteral("f_arttitle"), form2.txtTitle->text()),
        DocumentStep::setText(QStringLiteral("f_artsummary"), form2.txtSummary->text()),
        DocumentStep::setText(QStringLiteral("f_artbody"), form2.txtBody->text()),
        DocumentStep::setText(QStringLiteral("f_artres"), resource),
        DocumentStep::setText(QStringLiteral("f_artkey"), form2.txtKeywords->text()),
    };
    m_browser.run(script);
}

void PageDispatcher::loginStep(const QString& url)
{
    const QString host = hostOf(url);
    const bool press = host != m_loginPressedHost;
    DocumentScript script;
    script.steps = AccountSteps::login(m_app.accountDetails(), press);
    script.allowedHosts = m_app.siteHosts();
    if (!press)
        return m_browser.run(script);
    // The guard lives with the dispatcher: the page loads on, so only a
    // press that really happened counts.
    QPointer<QObject> alive(&m_browser);
    m_browser.run(script, [this, alive, host](const QList<bool>& done) {
        if (alive && done.size() == 3 && done.at(2))
            m_loginPressedHost = host;
    });
}

void PageDispatcher::signupStep(const QString& url)
{
    m_lastHandledURL = url;
    DocumentScript script;
    script.steps = AccountSteps::signup(m_app.accountDetails());
    script.allowedHosts = m_app.siteHosts();
    m_browser.run(script);
}

bool PageDispatcher::penNameStep()
{
    const bool submit = !m_penNameSubmitted;
    DocumentScript script;
    script.steps = AccountSteps::penName(m_app.accountDetails(), submit);
    m_browser.run(script);
    if (!submit)
        return false;
    m_penNameSubmitted = true;
    return true;
}

void PageDispatcher::updateStep(const QString& url)
{
    if (url == m_lastHandledURL)
        return;
    m_lastHandledURL = url;
    QPointer<Browser> browser(&m_browser);
    App* app = &m_app;
    m_browser.readPlainText([browser, app](std::optional<QString> text) {
        if (!browser)
            return;
        const int version =
            UpdateCheck::joinedVersion(AppInfo::major, AppInfo::minor, AppInfo::revision);
        const std::optional<int> marker = text ? UpdateCheck::markerNumber(*text) : std::nullopt;
        if (marker && version < *marker) {
            const Toolkit::Answer answer = app->services().toolkit.messageBox(
                {QStringLiteral("An update is available. Would you like to download it now?"),
                 QStringLiteral("New update available"), Toolkit::Buttons::YesNo,
                 Toolkit::Icon::None, Toolkit::Answer::Yes});
            if (!browser)
                return;
            if (answer == Toolkit::Answer::Yes) {
                browser->navigate(app->settings().downloadUrl());
                return;
            }
        }
        browser->goHome();
    });
}

} // namespace quillcast
