/*
 * Reads come back empty and attempts to store, insert or update a cookie report false, so the base
 * class never holds one.
 */
#include "sitecheck/DiscardingCookieJar.h"

namespace quillcast {

QList<QNetworkCookie> DiscardingCookieJar::cookiesForUrl(const QUrl&) const
{
    return {};
}

bool DiscardingCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&)
{
    return false;
}

bool DiscardingCookieJar::insertCookie(const QNetworkCookie&)
{
    return false;
}

bool DiscardingCookieJar::updateCookie(const QNetworkCookie&)
{
    return false;
}

} // namespace quillcast
