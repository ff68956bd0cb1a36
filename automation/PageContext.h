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

// What the page steps need from the rest of the program. The owner of the
// windows fills it in; each function is asked at the moment a page is
// filled, so the steps always see what the windows hold now.
struct PageContext
{
    const Settings& settings;
    Toolkit& toolkit;
    std::function<ArticleTexts()> article;
    std::function<AccountDetails()> accountDetails;
    // The hosts of the site list's entries, as the host rule compares them.
    std::function<QStringList()> siteHosts;
    // Reads the site-list feed at the address into the site list.
    std::function<void(const QString& feedUrl)> readSiteFeed;
};

} // namespace quillcast
