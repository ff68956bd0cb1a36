#include "automation/PageDispatcher.h"

#include "automation/AccountSteps.h"
#include "automation/ScriptAnswers.h"
#include "automation/UpdateCheck.h"
#include "browser/Browser.h"
#include "category/CategorySuggestion.h"
#include "platform/Toolkit.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
#include <QLocale>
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

QString comparablePenName(const QString& penName)
{
    return penName.simplified().toCaseFolded();
}

int penNameOption(const QList<SelectField::Option>& options, const QString& penName)
{
    const QString wanted = comparablePenName(penName);
    if (wanted.isEmpty())
        return -1;
    for (qsizetype i = 0; i < options.size(); ++i) {
        if (comparablePenName(options.at(i).text) == wanted)
            return int(i);
    }
    return -1;
}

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
    // The first page of the site after its pen-name page was sent answers it.
    if (topLevel && !m_penNameAwaiting.isEmpty() &&
        m_penNameAwaiting.section(QLatin1Char('\n'), 0, 0) == siteKey(QUrl(url))) {
        const QString key = std::exchange(m_penNameAwaiting, QString());
        readPenNameAnswer(key, key.section(QLatin1Char('\n'), 0, 0),
                          m_context.accountDetails().penName);
    }
    const bool loginPage = contains(url, QLatin1String("/login.php")) ||
                           contains(url, QLatin1String("/login2submitart.php"));
    // Once the login button was pressed on a host, its login page is not
    // submitted again until some other page of that host has completed.
    if (!loginPage && host == m_loginPressedHost)
        m_loginPressedHost.clear();

    const bool articlePage = contains(url, QLatin1String("/submitarticles.php"));
    if (topLevel && !articlePage) {
        m_filledArticleSite.clear();
        m_postedWithoutPress = false;
    }
    if (articlePage) {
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

void PageDispatcher::formPosted(const QString&, const QString& fromUrl)
{
    if (!m_filledArticleSite.isEmpty() && !m_authorActedSinceFill &&
        siteKey(QUrl(fromUrl)) == m_filledArticleSite)
        m_postedWithoutPress = true;
}

void PageDispatcher::authorActed()
{
    m_authorActedSinceFill = true;
    m_postedWithoutPress = false;
}

bool PageDispatcher::mayFillArticlePage(const QString& url, const ArticleTexts& article)
{
    const QString site = siteKey(QUrl(url));
    if (m_postedWithoutPress && site == m_filledArticleSite) {
        // Each fill fires the fields' change events; a page that sends
        // itself on them would be sent again at every fill, without end.
        if (!m_selfPostingToldSites.contains(site)) {
            m_selfPostingToldSites.insert(site);
            m_context.toolkit.messageBox(
                {QCoreApplication::translate(
                     "quillcast::PageDispatcher",
                     "Quillcast did not fill this article page of %1 again: after the last fill, "
                     "the page sent its form by itself, without a press of yours.\n\n"
                     "Check the page before you send it. Quillcast fills it again once you have "
                     "clicked or typed in it.")
                     .arg(site),
                 QCoreApplication::translate("quillcast::PageDispatcher", "Page not filled"),
                 Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
        }
        return false;
    }
    const std::pair<const char*, const QString*> parts[] = {
        {QT_TRANSLATE_NOOP("quillcast::PageDispatcher", "title"), &article.title},
        {QT_TRANSLATE_NOOP("quillcast::PageDispatcher", "summary"), &article.summary},
        {QT_TRANSLATE_NOOP("quillcast::PageDispatcher", "body"), &article.body},
        {QT_TRANSLATE_NOOP("quillcast::PageDispatcher", "resource box"), &article.resource},
        {QT_TRANSLATE_NOOP("quillcast::PageDispatcher", "keywords"), &article.keywords},
    };
    for (const auto& [name, text] : parts) {
        if (text->size() <= kMaxPageText)
            continue;
        const QString told = QLatin1String(name) + QLatin1Char(' ') + QString::number(text->size());
        if (!m_tooLongTold.contains(told)) {
            m_tooLongTold.insert(told);
            const QLocale locale;
            m_context.toolkit.messageBox(
                {QCoreApplication::translate(
                     "quillcast::PageDispatcher",
                     "Quillcast did not fill the article page: the article's %1 is %2 characters "
                     "long, and an article page takes at most %3.\n\n"
                     "Shorten it in the article editor.")
                     .arg(QCoreApplication::translate("quillcast::PageDispatcher", name),
                          locale.toString(text->size()), locale.toString(kMaxPageText)),
                 QCoreApplication::translate("quillcast::PageDispatcher", "Article too long"),
                 Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
        }
        return false;
    }
    return true;
}

void PageDispatcher::articleStep(const QString& url)
{
    const ArticleTexts article = m_context.article();
    if (!mayFillArticlePage(url, article))
        return;
    m_filledArticleSite = siteKey(QUrl(url));
    m_authorActedSinceFill = false;
    m_postedWithoutPress = false;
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
    if (!m_context.articleFilled) {
        m_browser.run(script);
    } else {
        QPointer<QObject> alive(&m_browser);
        m_browser.run(script, [this, alive, url](const QList<bool>& done) {
            if (alive && done.contains(true) && m_context.articleFilled)
                m_context.articleFilled(url);
        });
    }
    chooseListOptions(url, article);
}

namespace {

QString categoryNote(CategorySuggestion::Source source)
{
    switch (source) {
    case CategorySuggestion::Source::ChosenHereBefore:
        return QCoreApplication::translate(
            "quillcast::PageDispatcher",
            "Category chosen by Quillcast: the one you chose at this site last time. "
            "Check it before you press Submit.");
    case CategorySuggestion::Source::ChosenElsewhere:
        return QCoreApplication::translate(
            "quillcast::PageDispatcher",
            "Category chosen by Quillcast: the one you chose most recently at another site. "
            "Check it before you press Submit.");
    case CategorySuggestion::Source::Matched:
        return QCoreApplication::translate(
            "quillcast::PageDispatcher",
            "Category chosen by Quillcast from the article's keywords and title. "
            "Check it before you press Submit.");
    case CategorySuggestion::Source::None:
        break;
    }
    return {};
}

QList<CategoryOption> categoryOptions(const QList<SelectField::Option>& options)
{
    QList<CategoryOption> result;
    result.reserve(options.size());
    for (const SelectField::Option& option : options)
        result.append(CategoryOption{option.value, option.text});
    return result;
}

} // namespace

void PageDispatcher::chooseListOptions(const QString& url, const ArticleTexts& article)
{
    // The pen name goes to listed sites only, as the account details do; so
    // do the author's choices of other sites.
    const QStringList sites = m_context.siteKeys();
    const QString site = siteKey(QUrl(url));
    if (!sites.contains(site))
        return;
    const QString penName = m_context.accountDetails().penName;
    QPointer<QObject> alive(&m_browser);
    m_browser.readSelectFields(
        {QStringLiteral("f_pennameid"), QStringLiteral("f_categoryid")}, sites,
        [this, alive, sites, site, penName, article](const QList<SelectField>& fields) {
            if (!alive)
                return;
            DocumentScript script;
            script.allowedSites = sites;
            for (const SelectField& field : fields) {
                if (field.chosenByAuthor)
                    continue;
                if (field.name == QLatin1String("f_pennameid")) {
                    const int option = penNameOption(field.options, penName);
                    if (option >= 0 && option != field.selected)
                        script.steps.append(DocumentStep::chooseOption(
                            field.name, option, field.options.at(option).value));
                    continue;
                }
                const CategorySuggestion suggestion = suggestCategory(
                    categoryOptions(field.options),
                    m_context.previousCategory ? m_context.previousCategory(site) : QString(),
                    m_context.recentCategories ? m_context.recentCategories(site) : QStringList(),
                    article.keywords, article.title);
                if (suggestion.index >= 0)
                    script.steps.append(DocumentStep::chooseOption(
                        field.name, suggestion.index, field.options.at(suggestion.index).value,
                        categoryNote(suggestion.source)));
            }
            if (!script.steps.isEmpty())
                m_browser.run(script);
        });
}

void PageDispatcher::loginStep(const QString& url)
{
    const QString host = hostOf(url);
    const bool press = host != m_loginPressedHost;
    AccountDetails details = m_context.accountDetails();
    const QStringList sites = m_context.siteKeys();
    const QString site = siteKey(QUrl(url));
    if (m_context.loginPassword && sites.contains(site)) {
        const OwnLoginPassword own = m_context.loginPassword(site);
        if (own.own) {
            // Without its own password the site gets none: the common one
            // would only fail there, and failed logins count against the
            // account at some sites.
            details.password = own.password.value_or(QString());
            if (!own.password)
                say(QCoreApplication::translate(
                        "quillcast::PageDispatcher",
                        "The password Quillcast made for %1 cannot be read on this computer, so "
                        "the login was not sent. It is kept under Accounts in the registration "
                        "details.")
                        .arg(site));
        }
    }
    DocumentScript script;
    script.steps = AccountSteps::login(details, press);
    script.allowedSites = sites;
    if (!press)
        return m_browser.run(script);
    // The guard lives with the dispatcher: the page loads on, so only a
    // press that really happened counts.
    QPointer<QObject> alive(&m_browser);
    m_browser.run(script, [this, alive, host, url](const QList<bool>& done) {
        if (alive && done.size() == 3 && done.at(2)) {
            m_loginPressedHost = host;
            say(QCoreApplication::translate("quillcast::PageDispatcher",
                                            "Sent the login to %1 with your registration details.")
                    .arg(siteKey(QUrl(url))));
        }
    });
}

void PageDispatcher::signupStep(const QString& url)
{
    m_lastHandledURL = url;
    AccountDetails details = m_context.accountDetails();
    const QStringList sites = m_context.siteKeys();
    // Only a listed site gets a password made for it: no other gets the
    // details at all.
    std::optional<QString> own;
    if (m_context.signupPassword && sites.contains(siteKey(QUrl(url))))
        own = m_context.signupPassword(url);
    if (own)
        details.password = *own;
    DocumentScript script;
    script.steps = AccountSteps::signup(details);
    script.allowedSites = sites;
    // Sent when its last step, the press of the page's button, was made.
    const bool sends = script.steps.last().name == QLatin1String("sumbit");
    QPointer<QObject> alive(&m_browser);
    const bool ownPassword = own.has_value();
    m_browser.run(script, [this, alive, url, sends, ownPassword](const QList<bool>& done) {
        if (!alive || !done.contains(true))
            return;
        const QString site = siteKey(QUrl(url));
        if (sends && done.last())
            say(ownPassword ? QCoreApplication::translate("quillcast::PageDispatcher",
                                                          "Sent the sign-up of %1 with your "
                                                          "registration details and a password "
                                                          "of its own.")
                                  .arg(site)
                            : QCoreApplication::translate("quillcast::PageDispatcher",
                                                          "Sent the sign-up of %1 with your "
                                                          "registration details.")
                                  .arg(site));
        else
            say(QCoreApplication::translate("quillcast::PageDispatcher",
                                            "Filled the sign-up page of %1; it is not sent "
                                            "without your consent and a password.")
                    .arg(site));
    });
}

bool PageDispatcher::penNameStep(const QString& url)
{
    // The pen name goes to listed sites only, as the account details do. A
    // page elsewhere leaves the handler's state as it was.
    const QStringList sites = m_context.siteKeys();
    const QString site = siteKey(QUrl(url));
    if (!sites.contains(site))
        return true;
    const AccountDetails details = m_context.accountDetails();
    const QString name = comparablePenName(details.penName);
    const QString key = site + QLatin1Char('\n') + name;
    // A name the site has answered for good, in this run or an earlier
    // one, is not sent there again.
    const bool settled =
        m_penNamesSettled.contains(key) ||
        (m_context.penNameAnswer && !m_context.penNameAnswer(site, name).isEmpty());
    const bool submit = !m_penNameSubmitted && !settled;
    DocumentScript script;
    script.steps = AccountSteps::penName(details, submit);
    script.allowedSites = sites;
    if (!submit) {
        m_browser.run(script);
        return !m_penNameSubmitted;
    }
    QPointer<QObject> alive(&m_browser);
    m_browser.run(script, [this, alive, key, site](const QList<bool>& done) {
        // Only a press that happened awaits an answer.
        if (alive && done.size() == 2 && done.at(1)) {
            m_penNameAwaiting = key;
            say(QCoreApplication::translate("quillcast::PageDispatcher", "Sent the pen name to %1.")
                    .arg(site));
        }
    });
    m_penNameSubmitted = true;
    return true;
}

void PageDispatcher::readPenNameAnswer(const QString& key, const QString& site,
                                       const QString& penName)
{
    QPointer<Browser> browser(&m_browser);
    m_browser.readPlainText([this, browser, key, site, penName](std::optional<QString> text) {
        if (!browser || !text)
            return;
        const PenNameAnswer answer = judgePenNameAnswer(*text);
        if (answer == PenNameAnswer::Other || m_penNamesSettled.contains(key))
            return;
        m_penNamesSettled.insert(key);
        if (m_context.penNameAnswered)
            m_context.penNameAnswered(site, key.section(QLatin1Char('\n'), 1),
                                      answer == PenNameAnswer::TakenByOthers
                                          ? QStringLiteral("taken")
                                          : QStringLiteral("yours"));
        if (answer != PenNameAnswer::TakenByOthers)
            return;
        // Told once, in the program's words; the site and the name are
        // shown as plain text.
        m_context.toolkit.messageBox(
            {QCoreApplication::translate(
                 "quillcast::PageDispatcher",
                 "%1 did not take the pen name \u201c%2\u201d: another author uses it there.\n\n"
                 "Quillcast will not send that pen name to this site again. Choose another one "
                 "on the site, or change the pen name in the registration details.")
                 .arg(site, penName),
             QCoreApplication::translate("quillcast::PageDispatcher", "Pen name taken"),
             Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
    });
}

void PageDispatcher::say(const QString& text) const
{
    if (m_context.say)
        m_context.say(text);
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
        // The marker is the program's errand, not a page of the author's:
        // Back from the home page must not show it.
        browser->forgetEarlierPagesAtNextLoad();
        browser->goHome();
    });
}

} // namespace quillcast
