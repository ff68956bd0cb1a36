#pragma once

#include "journal/Journal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace quillcast {

// Writes to the journal what the author's browser did at the listed sites:
// the article page filled, and the forms the author sent (an article, a
// sign-up, a login), with the title of the page that answered an article.
// It only observes; it never sends anything itself.
class SubmissionRecorder
{
public:
    struct Context
    {
        // The siteKey() of every entry of the site list.
        std::function<QStringList()> siteKeys;
        // The journal key of the article as it stands now.
        std::function<QString()> articleKey;
        std::function<QDateTime()> now;
        // After an event was stored for the site.
        std::function<void(const QString& site)> recorded;
        // When an event could not be stored, with the reason.
        std::function<void(const QString& problem)> failed;
    };

    SubmissionRecorder(Journal& journal, Context context);

    // The browser sent a form as a top-level navigation (a POST).
    void formPosted(const QString& url);
    // A document completed; `title` is the top-level document's title.
    void documentComplete(const QString& url, bool topLevel, const QString& title);
    // The article page at the address was filled.
    void articleFilled(const QString& url);

private:
    // The listed site the address belongs to, or empty.
    QString listedSite(const QString& url) const;
    void store(const QString& site, JournalEvent event, const QString& detail = {});

    Journal& m_journal;
    Context m_context;
    QString m_awaitingAnswer; // the site whose article post has not been answered yet
};

} // namespace quillcast
