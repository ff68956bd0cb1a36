#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>

namespace quillcast {

// A cookie jar that keeps nothing and offers nothing: a check leaves no
// trace with the sites it visits and carries none from one to the next.
class DiscardingCookieJar : public QNetworkCookieJar
{
    Q_OBJECT
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
};

} // namespace quillcast
