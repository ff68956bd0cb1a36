#pragma once

#include "automation/AccountSteps.h"
#include "platform/AppInfo.h"

#include <QStringList>
#include <functional>

namespace quillcast {

class Toolkit;

// The article's five parts as the article page receives them.
struct ArticleTexts
{
    QString title;
    QString summary;
    QString body;
    QString resource;
    QString keywords;
};

// What a login page of a site gets in place of the common password.
struct OwnLoginPassword
{
    bool own = false; // the site has a password of its own, confirmed by its sign-up
    // Its text; nothing when it cannot be read here (it was made on another
    // computer or user account).
    std::optional<QString> password;
};

// What the page steps need from the rest of the program. The owner of the
// windows fills it in; each function is asked at the moment a page is
// filled, so the steps always see what the windows hold now.
struct PageContext
{
    const Settings& settings;
    Toolkit& toolkit;
    std::function<ArticleTexts()> article;
    std::function<AccountDetails()> accountDetails;
    // The siteKey() of every entry of the site list: the only sites that
    // are given the registration details.
    std::function<QStringList()> siteKeys;
    // Reads the site-list feed at the address into the site list.
    std::function<void(const QString& feedUrl)> readSiteFeed;
    // Told when the article page at the address was filled (optional).
    std::function<void(const QString& url)> articleFilled = nullptr;
    // The text of the category the author chose at the site the last time
    // (optional; empty when none is known).
    std::function<QString(const QString& site)> previousCategory = nullptr;
    // The texts of the categories the author chose at other sites, the most
    // recent first (optional).
    std::function<QStringList(const QString& site)> recentCategories = nullptr;
    // What the site answered for good to the pen name (as the site compares
    // it, see comparablePenName()): "taken", "yours" or empty (optional);
    // and keeping such an answer (optional).
    std::function<QString(const QString& site, const QString& penName)> penNameAnswer = nullptr;
    std::function<void(const QString& site, const QString& penName, const QString& answer)>
        penNameAnswered = nullptr;
    // Told, in a line for the author, what a step just did on the page
    // (optional).
    std::function<void(const QString& text)> say = nullptr;
    // The password for the sign-up page at the address of a listed site:
    // one of its own, kept before it is given, when the author wants each
    // new site to have its own; nothing when the common password goes
    // there (optional).
    std::function<std::optional<QString>(const QString& url)> signupPassword = nullptr;
    // What the login page of the listed site gets (optional).
    std::function<OwnLoginPassword(const QString& site)> loginPassword = nullptr;
};

} // namespace quillcast
