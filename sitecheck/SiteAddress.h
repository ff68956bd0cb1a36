#pragma once

#include <QString>
#include <QUrl>

namespace quillcast {

// The address a site-list entry is checked at: what the browser would open
// for it (an entry without a scheme is taken as http), provided that is an
// http or https address with a host. An empty QUrl for anything else.
QUrl checkAddress(const QString& entry);

// Whether an address is an http or https address with a host.
bool isWebAddress(const QUrl& url);

// Whether two addresses belong to the same site by the rule that guards the
// author's credentials (siteKey() in platform/Browser.h): the host without
// letter case and a leading "www.", and the port, where http on 80 and https
// on 443 count as one. This library stays off the browser's platform layer,
// so the rule is repeated here; a unit test holds the two together.
bool isSameSite(const QUrl& a, const QUrl& b);
QString checkSiteKey(const QUrl& url);

// The host as the author would write it: "example.org", or "host:8080"
// when the port is not the scheme's own. An international name is shown in
// its own letters, unless a label of it mixes scripts (look-alike letters
// from another alphabet): then in its ASCII form, "xn--pypal-4ve.com".
QString hostForDisplay(const QUrl& url);

} // namespace quillcast
