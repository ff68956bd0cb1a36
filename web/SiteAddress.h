#pragma once

#include <QString>
#include <QUrl>

namespace quillcast {

// The address typed text stands for, read as a browser's address box reads
// it: a whole address as it is, anything else (no scheme, a host and port)
// as the user would mean it, so "site.test/a" is http://site.test/a. An
// empty QUrl for blank text.
QUrl typedAddress(const QString& text);

// The address a site-list entry is checked at: what the browser would open
// for it (an entry without a scheme is taken as http), provided that is an
// http or https address with a host. An empty QUrl for anything else.
QUrl checkAddress(const QString& entry);

// Whether an address is an http or https address with a host.
bool isWebAddress(const QUrl& url);

// A host as the site rule compares it: lower case, without a leading "www.".
QString normalizedHost(const QString& host);

// The site an address belongs to, as credentials are guarded by: its
// normalized host, followed by ":" and the port when the address names a
// port other than its scheme's default. The default ports of http and https
// give the same key, so a site that moved to https is still the same site,
// while another port on the same host is another site. Empty when the
// address has no host.
QString siteKey(const QUrl& url);
// The siteKey() of a site-list entry.
QString entrySite(const QString& entry);

// Whether two addresses belong to the same site: both have a host and the
// same siteKey().
bool isSameSite(const QUrl& a, const QUrl& b);

// The host as the author would write it: "example.org", or "host:8080"
// when the port is not the scheme's own. An international name is shown in
// its own letters, unless a label of it mixes scripts (look-alike letters
// from another alphabet): then in its ASCII form, "xn--pypal-4ve.com".
QString hostForDisplay(const QUrl& url);

} // namespace quillcast
