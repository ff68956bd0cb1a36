#include "sitecheck/SiteAddress.h"

namespace quillcast {

namespace {

bool isWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isDefaultPort(const QUrl& url)
{
    const int port = url.port();
    const QString scheme = url.scheme().toLower();
    // The port must fit the scheme: http on 443 is not a default and stays visible.
    return port < 0 || (scheme == QLatin1String("http") && port == 80) ||
           (scheme == QLatin1String("https") && port == 443);
}

} // namespace

QUrl checkAddress(const QString& entry)
{
    // The same reading as the browser's address box.
    const QString trimmed = entry.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        url = QUrl::fromUserInput(trimmed);
    return isWebAddress(url) ? url : QUrl();
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && isWebScheme(url.scheme()) && !url.host().isEmpty();
}

QString checkSiteKey(const QUrl& url)
{
    QString host = url.host().toLower();
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    if (host.isEmpty())
        return {};
    return isDefaultPort(url) ? host : host + QLatin1Char(':') + QString::number(url.port());
}

bool isSameSite(const QUrl& a, const QUrl& b)
{
    const QString key = checkSiteKey(a);
    // Without the test for an empty key, two addresses without a host would count as one site.
    return !key.isEmpty() && key == checkSiteKey(b);
}

QString hostForDisplay(const QUrl& url)
{
    const QString host = url.host();
    return isDefaultPort(url) ? host : host + QLatin1Char(':') + QString::number(url.port());
}

} // namespace quillcast
