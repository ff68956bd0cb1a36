#include "app/PageWiring.h"

#include "app/App.h"
#include "app/SiteAccounts.h"
#include "app/SiteJournal.h"
#include "models/ArticleModel.h"
#include "models/RegistrationModel.h"

namespace quillcast {

PageContext pageContextFor(App& app)
{
    return PageContext{
        app.settings(),
        app.services().toolkit,
        [&app] { return articleTextsOf(app.article()); },
        [&app] { return accountDetailsOf(app.registration()); },
        [&app] { return app.siteKeys(); },
        [&app](const QString& feedUrl) { app.readSiteFeed(feedUrl); },
        [&app](const QString& url) {
            app.articlePageFilled(url);
            app.siteJournal().recorder().articleFilled(url);
        },
        [&app](const QString& site) {
            const Journal* journal = app.siteJournal().journal();
            return journal ? journal->lastCategoryAt(site) : QString();
        },
        [&app](const QString& site) {
            const Journal* journal = app.siteJournal().journal();
            return journal ? journal->recentCategoriesElsewhere(site) : QStringList();
        },
        [&app](const QString& site, const QString& penName) {
            const Journal* journal = app.siteJournal().journal();
            return journal ? journal->penNameAnswer(site, penName) : QString();
        },
        [&app](const QString& site, const QString& penName, const QString& answer) {
            app.siteJournal().recorder().penNameAnswered(site, penName, answer);
        },
        [&app](const QString& text) { app.statusLine().say(text); },
        [&app](const QString& url) { return app.siteAccounts().signupPassword(url); },
        [&app](const QString& site) { return app.siteAccounts().loginPassword(site); },
    };
}

ArticleTexts articleTextsOf(const ArticleModel& article)
{
    return ArticleTexts{article.text(ArticlePart::Title), article.text(ArticlePart::Summary),
                        article.text(ArticlePart::Body), article.text(ArticlePart::Resource),
                        article.text(ArticlePart::Keywords)};
}

AccountDetails accountDetailsOf(RegistrationModel& model)
{
    const RegistrationDetails f = model.details();
    AccountDetails d;
    d.email = f.email;
    d.password = f.password;
    d.penName = f.penName;
    d.firstName = f.firstName;
    d.lastName = f.lastName;
    d.address1 = f.address1;
    d.address2 = f.address2;
    d.city = f.city;
    d.state = f.state;
    d.countryId = model.countryIdentifier();
    d.phone = f.phone;
    d.fax = f.fax;
    d.consent = f.consent == 1;
    return d;
}

} // namespace quillcast
