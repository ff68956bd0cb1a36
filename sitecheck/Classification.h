#pragma once

#include "sitecheck/SiteCheckResult.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QUrl>

namespace quillcast {

// What one fetch of a site brought back.
struct FetchOutcome
{
    QUrl url;       // the address fetched, after any redirects followed
    int status = 0; // the HTTP status; 0 when no answer came
    // TimeoutError stands for the checker's own time limit running out.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray location; // the Location header as the site sent it
    QByteArray body;     // as much of the page as was read
    // The status line and headers ran past their cap without ending.
    bool headersTooLong = false;
};

// Where a redirect answer sends the visitor, resolved against the address
// fetched; an empty QUrl when the answer is no redirect or names no target.
QUrl redirectTarget(const FetchOutcome& outcome);

// Whether the page links to a page of the directory script on its own site:
// an <a> or <area> href, or a <form> action, whose target's last path
// segment is submitarticles.php, signup.php, login.php or penname.php, in
// any letter case. Mentions in text and links to other sites do not count.
bool linksToScriptPages(const QByteArray& body, const QUrl& page);

// The state of a site from its last fetch:
// - the time limit ran out, the headers ran past their cap, or no HTTP
//   answer came: Dead with the reason;
// - a redirect to another site: Moved to that host;
// - a redirect on the same site: Dead, "too many redirects", since the
//   checker follows those until its limit;
// - 4xx, 5xx and other answers that are neither: Dead, "HTTP <status>";
// - 2xx: Alive when the page links to the script's pages, else NotDirectory.
SiteCheckResult classifyFetch(const QString& entry, const FetchOutcome& outcome);

} // namespace quillcast
