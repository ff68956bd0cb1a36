#include "automation/PageDispatcher.h"

#include "automation/AccountSteps.h"
#include "automation/UpdateCheck.h"
#include "browser/Browser.h"
#include "platform/Toolkit.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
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

PageDispatcher::PageDispatcher(PageContext context, Browser& browser)
    : m_context(std::move(context)), m_browser(browser)
{
}

bool PageDispatcher::openOwnPage(const QString& url)
{
    if (!m_browser.navigate(url))
        return false;
    m_ownPageRequested = url;
    return true;
}

void PageDispatcher::handle(const QString& url, bool topLevel)
{
    // The program's request is answered by the first top-level document to
    // complete after it, but for the program's own built-in pages (the home
    // page may still be loading when the request is made, and the request
    // waits for it). Any later document at that address came from a page.
    bool ownPage = false;
    if (topLevel && QUrl(url).scheme() != QLatin1String("qrc")) {
        ownPage = !m_ownPageRequested.isEmpty() && url == m_ownPageRequested;
        m_ownPageRequested.clear();
    }
    const QString host = hostOf(url);
    const bool loginPage = contains(url, QLatin1String("/login.php")) ||
                           contains(url, QLatin1String("/login2submitart.php"));
    // Once the login button was pressed on a host, its login page is not
    // submitted again until some other page of that host has completed.
    if (!loginPage && host == m_loginPressedHost)
        m_loginPressedHost.clear();

    if (contains(url, QLatin1String("/submitarticles.php"))) {
        articleStep(url);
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
        if (!penNameStep(url))
            return;
    }
    if (contains(url, QLatin1String("/index.php")))
        m_penNameSubmitted = false;
    if (topLevel && url == m_context.settings.feedUrl()) {
        if (ownPage)
            m_context.readSiteFeed(url);
        m_penNameSubmitted = false;
    }
    if (ownPage && url == m_context.settings.markerUrl())
        updateStep(url);
}

void PageDispatcher::articleStep(const QString& url)
{
    const ArticleTexts article = m_context.article();
    const QString resource =
        article.resource + QStringLiteral("\r\n\r\n") + creditLine(m_context.settings.makerHost);
    DocumentScript script;
    script.steps = {
        DocumentStep::setText(QStringLiteral("f_arttitle"), article.title),
        DocumentStep::setText(QStringLiteral("f_artsummary"), article.summary),
        DocumentStep::setText(QStringLiteral("f_artbody"), article.body),
        DocumentStep::setText(QStringLiteral("f_artres"), resource),
        DocumentStep::setText(QStringLiteral("f_artkey"), article.keywords),
    };
    if (!m_context.articleFilled)
        return m_browser.run(script);
    QPointer<QObject> alive(&m_browser);
    m_browser.run(script, [this, alive, url](const QList<bool>& done) {
        if (alive && done.contains(true))
            m_context.articleFilled(url);
    });
}

void PageDispatcher::loginStep(const QString& url)
{
    const QString host = hostOf(url);
    const bool press = host != m_loginPressedHost;
    DocumentScript script;
    script.steps = AccountSteps::login(m_context.accountDetails(), press);
    script.allowedSites = m_context.siteKeys();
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
    script.steps = AccountSteps::signup(m_context.accountDetails());
    script.allowedSites = m_context.siteKeys();
    m_browser.run(script);
}

bool PageDispatcher::penNameStep(const QString& url)
{
    // The pen name goes to listed sites only, as the account details do. A
    // page elsewhere leaves the handler's state as it was.
    const QStringList sites = m_context.siteKeys();
    if (!sites.contains(siteKey(QUrl(url))))
        return true;
    const bool submit = !m_penNameSubmitted;
    DocumentScript script;
    script.steps = AccountSteps::penName(m_context.accountDetails(), submit);
    script.allowedSites = sites;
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
    Toolkit* toolkit = &m_context.toolkit;
    const QString downloadUrl = m_context.settings.downloadUrl();
    m_browser.readPlainText([browser, toolkit, downloadUrl](std::optional<QString> text) {
        if (!browser)
            return;
        const int version =
            UpdateCheck::joinedVersion(AppInfo::major, AppInfo::minor, AppInfo::revision);
        const std::optional<int> marker = text ? UpdateCheck::markerNumber(*text) : std::nullopt;
        if (marker && version < *marker) {
            const Toolkit::Answer answer = toolkit->messageBox(
                {QCoreApplication::translate(
                     "quillcast::PageDispatcher",
                     "An update is available. Would you like to download it now?"),
                 QCoreApplication::translate("quillcast::PageDispatcher", "New update available"),
                 Toolkit::Buttons::YesNo, Toolkit::Icon::None, Toolkit::Answer::Yes});
            if (!browser)
                return;
            if (answer == Toolkit::Answer::Yes) {
                browser->navigate(downloadUrl);
                return;
            }
        }
        browser->goHome();
    });
}

} // namespace quillcast
