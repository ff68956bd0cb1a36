/*
 * Judges the outcome of fetching a site's page and gives the site a state: alive, moved, not a
 * directory, or dead with a reason. Failures are sorted out first, then redirects, then other
 * statuses outside 200 to 299; only a successful answer has its body searched for links to the
 * script's pages. Redirect targets and links are resolved against the address of the fetched page,
 * so relative ones work too.
 */
#include "sitecheck/Classification.h"

#include "web/SiteAddress.h"

#include <QRegularExpression>

namespace quillcast {

namespace {

// Other 3xx statuses, such as 304, aren't treated as redirects and end up as dead with "HTTP 304".
bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The reasons a dead site gets are stored in the journal in English, as
// data; the marks translate them when shown (shownReason() knows each).
QString reasonFor(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("connection refused");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("connection closed");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("host not found");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("timed out");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("TLS failure");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("network unavailable");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("proxy failure");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("bad answer");
    // Reached when no status arrived although no error was reported either.
    case QNetworkReply::NoError:
        return QStringLiteral("no answer");
    default:
        return QStringLiteral("network error");
    }
}

// Compares the whole file name without regard to case, so "Login.php" matches in any directory but
// "mylogin.php" doesn't.
bool isScriptPage(const QString& fileName)
{
    static const QString kPages[] = {
        QStringLiteral("submitarticles.php"),
        QStringLiteral("signup.php"),
        QStringLiteral("login.php"),
        QStringLiteral("penname.php"),
    };
    for (const QString& page : kPages) {
        if (fileName.compare(page, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

SiteCheckResult dead(const QString& entry, const QString& reason)
{
    return {entry, SiteState::Dead, reason};
}

} // namespace

QUrl redirectTarget(const FetchOutcome& outcome)
{
    if (!isRedirectStatus(outcome.status))
        return {};
    const QByteArray location = outcome.location.trimmed();
    if (location.isEmpty())
        return {};
    const QUrl target = outcome.url.resolved(QUrl::fromEncoded(location));
    return target.isValid() ? target : QUrl();
}

bool linksToScriptPages(const QByteArray& body, const QUrl& page)
{
    // Latin-1 keeps every byte one character whatever the page's encoding;
    // the names looked for are plain ASCII.
    static const QRegularExpression tag(QStringLiteral(R"re(<(a|area|form)\b([^>]*)>)re"),
                                        QRegularExpression::CaseInsensitiveOption);
    // The name must follow white space or start the attribute text, so "data-href" isn't taken for
    // "href". The value may be in double quotes, in single quotes or bare, each with its own
    // group.
    static const QRegularExpression attribute(
        QStringLiteral(R"re((?:^|\s)(href|action)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QString html = QString::fromLatin1(body);
    auto tags = tag.globalMatch(html);
    while (tags.hasNext()) {
        const QRegularExpressionMatch element = tags.next();
        // A form leads somewhere through its action, the other two elements through their href;
        // the other attribute is ignored on each.
        const bool form =
            element.capturedView(1).compare(QLatin1String("form"), Qt::CaseInsensitive) == 0;
        const QLatin1String wanted = form ? QLatin1String("action") : QLatin1String("href");
        auto attributes = attribute.globalMatch(element.captured(2));
        while (attributes.hasNext()) {
            const QRegularExpressionMatch found = attributes.next();
            if (found.capturedView(1).compare(wanted, Qt::CaseInsensitive) != 0)
                continue;
            // Only one of the three value groups can have matched and the others are empty, so
            // joining them gives the value.
            QString value = found.captured(2) + found.captured(3) + found.captured(4);
            value.replace(QLatin1String("&amp;"), QLatin1String("&"));
            const QUrl target = page.resolved(QUrl(value.trimmed()));
            // A script page name on another site proves nothing about this one, so the target must
            // also be on the page's own site.
            if (isWebAddress(target) && isSameSite(target, page) && isScriptPage(target.fileName()))
                return true;
        }
    }
    return false;
}

// The order of the checks matters, as an outcome can fit several: an answer with oversized headers
// is dead whatever its status, and the body counts only once the status is known to be good.
SiteCheckResult classifyFetch(const QString& entry, const FetchOutcome& outcome)
{
    if (outcome.headersTooLong)
        return dead(entry, QStringLiteral("headers too long"));
    // A timeout is fatal even if a status had arrived. Other errors are used only without a
    // status, because Qt also reports an error for answers such as 404, and "HTTP 404" says more
    // than reasonFor() would.
    if (outcome.error == QNetworkReply::TimeoutError || outcome.status == 0)
        return dead(entry, reasonFor(outcome.error));

    const int status = outcome.status;
    if (isRedirectStatus(status)) {
        const QUrl target = redirectTarget(outcome);
        // Without a usable target the status itself is the reason, for example "HTTP 301".
        if (target.isEmpty())
            return dead(entry, QStringLiteral("HTTP %1").arg(status));
        if (!isWebAddress(target))
            return dead(entry, QStringLiteral("redirect to a non-web address"));
        // Only a redirect that leaves the site counts as Moved. One that still points within it
        // has led to no page, so the site is dead.
        if (isSameSite(target, outcome.url))
            return dead(entry, QStringLiteral("too many redirects"));
        return {entry, SiteState::Moved, hostForDisplay(target)};
    }
    // Redirects have returned by now, so this takes the remaining statuses, such as 304, 404 and
    // 503.
    if (status < 200 || status > 299)
        return dead(entry, QStringLiteral("HTTP %1").arg(status));
    if (linksToScriptPages(outcome.body, outcome.url))
        return {entry, SiteState::Alive, {}};
    // The site answered properly, so it isn't dead, but its page has no link to any of the
    // script's pages.
    return {entry, SiteState::NotDirectory, {}};
}

} // namespace quillcast
