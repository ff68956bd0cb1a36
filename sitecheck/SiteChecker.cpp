#include "sitecheck/SiteChecker.h"

#include "sitecheck/Classification.h"
#include "sitecheck/DiscardingCookieJar.h"
#include "sitecheck/SiteAddress.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>

namespace quillcast {

namespace {

// Entries judged without a request are reported this many at a time, so a
// long list of them does not hold up the event loop.
constexpr int kInstantResultsPerTurn = 64;

} // namespace

// One site being fetched. Its reply and timer are deleted later rather than
// with it, as either may be the object whose signal is being handled.
struct SiteChecker::Fetch
{
    QString entry;
    QUrl url; // the address of the current request
    int redirects = 0;
    QNetworkReply* reply = nullptr;
    QTimer* timer = nullptr;
    QByteArray body;
    bool capped = false;
    int status = 0;      // when capped: the answer's status
    QByteArray location; // and its Location header
    bool timedOut = false;

    void release(QObject* checker)
    {
        for (QObject* object : {static_cast<QObject*>(reply), static_cast<QObject*>(timer)}) {
            if (object) {
                QObject::disconnect(object, nullptr, checker, nullptr);
                object->deleteLater();
            }
        }
        if (timer)
            timer->stop();
        if (reply && reply->isRunning())
            reply->abort();
        reply = nullptr;
        timer = nullptr;
    }
};

SiteChecker::SiteChecker(QObject* parent)
    : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    qRegisterMetaType<quillcast::SiteCheckResult>();
    m_manager->setCookieJar(new DiscardingCookieJar(m_manager));
    m_manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

SiteChecker::~SiteChecker()
{
    dropFetches();
}

void SiteChecker::setUserAgent(const QString& userAgent)
{
    m_userAgent = userAgent;
}

void SiteChecker::setConcurrency(int sites)
{
    m_concurrency = std::max(1, sites);
}

void SiteChecker::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = std::max(std::chrono::milliseconds(1), timeout);
}

void SiteChecker::setByteCap(qint64 bytes)
{
    m_byteCap = std::max<qint64>(1, bytes);
}

void SiteChecker::start(const QStringList& entries)
{
    if (m_running)
        cancel();
    m_entries = entries;
    m_next = 0;
    m_done = 0;
    m_running = true;
    const quint64 run = ++m_run;
    QTimer::singleShot(0, this, [this, run] {
        if (run == m_run)
            fillSlots();
    });
}

void SiteChecker::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    ++m_run;
    dropFetches();
    emit finished(true);
}

void SiteChecker::dropFetches()
{
    for (const auto& fetch : m_fetches)
        fetch->release(this);
    m_fetches.clear();
}

void SiteChecker::fillSlots()
{
    const quint64 run = m_run;
    int instant = 0;
    while (m_running && static_cast<int>(m_fetches.size()) < m_concurrency &&
           m_next < m_entries.size()) {
        const QString entry = m_entries.at(m_next++);
        const QUrl url = checkAddress(entry);
        if (!url.isEmpty()) {
            begin(entry, url);
            continue;
        }
        if (!report({entry, SiteState::Dead, QStringLiteral("not a web address")}))
            return;
        if (++instant == kInstantResultsPerTurn) {
            QTimer::singleShot(0, this, [this, run] {
                if (run == m_run)
                    fillSlots();
            });
            return;
        }
    }
    if (m_running && m_done == m_entries.size()) {
        m_running = false;
        emit finished(false);
    }
}

void SiteChecker::begin(const QString& entry, const QUrl& url)
{
    auto fetch = std::make_unique<Fetch>();
    Fetch* raw = fetch.get();
    raw->entry = entry;
    raw->timer = new QTimer(this);
    raw->timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which would cut a site short.
    raw->timer->setTimerType(Qt::PreciseTimer);
    connect(raw->timer, &QTimer::timeout, this, [this, raw] { onTimeout(raw); });
    raw->timer->start(m_timeout);
    m_fetches.push_back(std::move(fetch));
    request(raw, url);
}

void SiteChecker::request(Fetch* fetch, const QUrl& url)
{
    fetch->url = url;
    fetch->body.clear();
    fetch->capped = false;
    fetch->status = 0;
    fetch->location.clear();

    QNetworkRequest request(url);
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml;q=0.9,*/*;q=0.8");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);

    fetch->reply = m_manager->get(request);
    connect(fetch->reply, &QNetworkReply::readyRead, this, [this, fetch] { onReadyRead(fetch); });
    connect(fetch->reply, &QNetworkReply::finished, this, [this, fetch] { onFinished(fetch); });
}

void SiteChecker::appendBody(Fetch* fetch)
{
    const qint64 room = m_byteCap - fetch->body.size();
    if (room > 0 && fetch->reply->isOpen()) // an aborted reply is closed
        fetch->body += fetch->reply->read(room);
}

void SiteChecker::onReadyRead(Fetch* fetch)
{
    if (fetch->capped)
        return;
    appendBody(fetch);
    if (fetch->body.size() >= m_byteCap) {
        // The page is judged on what was read; the rest is never fetched.
        fetch->capped = true;
        fetch->status = fetch->reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        fetch->location = fetch->reply->rawHeader("Location");
        fetch->reply->abort(); // may finish the fetch at once: touch nothing after
    }
}

void SiteChecker::onTimeout(Fetch* fetch)
{
    fetch->timedOut = true;
    fetch->reply->abort(); // may finish the fetch at once: touch nothing after
}

void SiteChecker::onFinished(Fetch* fetch)
{
    QNetworkReply* reply = fetch->reply;
    FetchOutcome outcome;
    outcome.url = fetch->url;
    if (fetch->capped) {
        // The answer was cut short on purpose: what came of it stands.
        outcome.status = fetch->status;
        outcome.location = fetch->location;
    } else {
        appendBody(fetch);
        outcome.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        outcome.error = fetch->timedOut ? QNetworkReply::TimeoutError : reply->error();
        outcome.location = reply->rawHeader("Location");
    }
    outcome.body = std::move(fetch->body);
    QObject::disconnect(reply, nullptr, this, nullptr);
    reply->deleteLater();
    fetch->reply = nullptr;

    if (!fetch->timedOut && fetch->redirects < kMaxRedirects) {
        const QUrl next = redirectTarget(outcome);
        if (isWebAddress(next) && isSameSite(next, outcome.url)) {
            ++fetch->redirects;
            request(fetch, next);
            return;
        }
    }

    const SiteCheckResult result = classifyFetch(fetch->entry, outcome);
    const auto found = std::find_if(m_fetches.begin(), m_fetches.end(),
                                    [fetch](const auto& held) { return held.get() == fetch; });
    fetch->release(this);
    m_fetches.erase(found);
    if (report(result))
        fillSlots();
}

bool SiteChecker::report(const SiteCheckResult& result)
{
    const quint64 run = m_run;
    ++m_done;
    emit siteChecked(result);
    if (run != m_run || !m_running)
        return false;
    emit progress(m_done, static_cast<int>(m_entries.size()));
    return run == m_run && m_running;
}

} // namespace quillcast
