#include "web/SiteAddress.h"

#include <QStringList>

#include <algorithm>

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
    return port < 0 || (scheme == QLatin1String("http") && port == 80) ||
           (scheme == QLatin1String("https") && port == 443);
}

// The scripts that one name commonly writes together, taken as one:
// Japanese mixes Han with Hiragana and Katakana, Korean Han with Hangul,
// Chinese Han with Bopomofo.
QChar::Script scriptGroup(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
        return QChar::Script_Han;
    default:
        return script;
    }
}

// Whether a host label writes its letters in more than one script (digits,
// hyphens and marks belong to none), as look-alike names do: "p\u0430ypal"
// with a Cyrillic a. Latin beside the East Asian group is common usage
// and does not count.
bool mixesScripts(const QString& label)
{
    QChar::Script seen = QChar::Script_Unknown;
    bool latin = false;
    for (qsizetype i = 0; i < label.size(); ++i) {
        char32_t code = label.at(i).unicode();
        if (label.at(i).isHighSurrogate() && i + 1 < label.size() &&
            label.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(label.at(i), label.at(i + 1));
            ++i;
        }
        const QChar::Script script = scriptGroup(QChar::script(code));
        if (script == QChar::Script_Common || script == QChar::Script_Inherited ||
            script == QChar::Script_Unknown)
            continue;
        if (script == QChar::Script_Latin) {
            latin = true;
            continue;
        }
        if (seen != QChar::Script_Unknown && seen != script)
            return true;
        seen = script;
    }
    return latin && seen != QChar::Script_Unknown && seen != QChar::Script_Han;
}

} // namespace

QUrl typedAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.isRelative())
        url = QUrl::fromUserInput(trimmed);
    return url;
}

QUrl checkAddress(const QString& entry)
{
    // The same reading as the browser's address box.
    const QUrl url = typedAddress(entry);
    return isWebAddress(url) ? url : QUrl();
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && isWebScheme(url.scheme()) && !url.host().isEmpty();
}

QString normalizedHost(const QString& host)
{
    QString h = host.toLower();
    if (h.startsWith(QLatin1String("www.")))
        h.remove(0, 4);
    return h;
}

QString siteKey(const QUrl& url)
{
    const QString host = normalizedHost(url.host());
    if (host.isEmpty())
        return {};
    return isDefaultPort(url) ? host : host + QLatin1Char(':') + QString::number(url.port());
}

QString entrySite(const QString& entry)
{
    return siteKey(QUrl::fromUserInput(entry.trimmed()));
}

bool isSameSite(const QUrl& a, const QUrl& b)
{
    const QString key = siteKey(a);
    return !key.isEmpty() && key == siteKey(b);
}

QString hostForDisplay(const QUrl& url)
{
    QString host = url.host();
    const QStringList labels = host.split(QLatin1Char('.'));
    if (std::any_of(labels.cbegin(), labels.cend(), mixesScripts))
        host = url.host(QUrl::EncodeUnicode);
    return isDefaultPort(url) ? host : host + QLatin1Char(':') + QString::number(url.port());
}

} // namespace quillcast
