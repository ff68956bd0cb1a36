/*
 * Works through a list of entries with up to m_concurrency fetches at once, reporting a result and
 * progress for each as it ends. fillSlots() takes entries in order and begins fetches;
 * onFinished() or onTimeout() ends one, and complete() classifies it, reports it and fills the
 * free slot. Receivers may cancel or restart from within a signal, so m_run changes with each
 * start and cancel, and code that resumes later compares it before touching the run.
 */
#include "sitecheck/SiteChecker.h"

#include "sitecheck/Classification.h"
#include "sitecheck/PageFetch.h"
#include "web/SiteAddress.h"

#include <QTimer>

#include <algorithm>

namespace quillcast {

namespace {

// Entries judged without a request are reported this many at a time, so a
// long list of them does not hold up the event loop.
constexpr int kInstantResultsPerTurn = 64;

} // namespace

// One site being fetched. Its page fetch and timer are deleted later
// rather than with it, as either may be the object whose signal is being
// handled.
struct SiteChecker::Fetch
{
    QString entry;
    int redirects = 0;
    PageFetch* page = nullptr;
    QTimer* timer = nullptr;

    void release(QObject* checker)
    {
        if (page) {
            // Disconnected first, so that no late signal reaches the checker with a pointer to a
            // Fetch already freed.
            QObject::disconnect(page, nullptr, checker, nullptr);
            page->abort();
            page->deleteLater();
        }
        if (timer) {
            QObject::disconnect(timer, nullptr, checker, nullptr);
            timer->stop();
            timer->deleteLater();
        }
        page = nullptr;
        timer = nullptr;
    }
};

SiteChecker::SiteChecker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<quillcast::SiteCheckResult>();
}

SiteChecker::~SiteChecker()
{
    // Running fetches are dropped without a finished() signal.
    dropFetches();
}

void SiteChecker::setUserAgent(const QString& userAgent)
{
    m_userAgent = userAgent;
}

void SiteChecker::setConcurrency(int sites)
{
    // With zero slots fillSlots() could never begin a fetch. A running check picks up a new value
    // the next time it fills slots.
    m_concurrency = std::max(1, sites);
}

void SiteChecker::setTimeout(std::chrono::milliseconds timeout)
{
    // Timers already started keep their old limit.
    m_timeout = std::max(std::chrono::milliseconds(1), timeout);
}

void SiteChecker::setByteCap(qint64 bytes)
{
    m_byteCap = std::max<qint64>(1, bytes);
}

void SiteChecker::start(const QStringList& entries)
{
    // The old run ends with its own finished(true) before the new list is taken over.
    if (m_running)
        cancel();
    m_entries = entries;
    m_next = 0;
    m_done = 0;
    m_running = true;
    const quint64 run = ++m_run;
    // Deferred so that no result is reported before start() has returned; the number drops the
    // call if the run was cancelled meanwhile.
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
    // Emitted last, with the state already settled, as a receiver may start a new run at once.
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
        // A copy, since a receiver of the report below may replace m_entries.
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
    // Counts results rather than entries taken, as fetches may still be open when the list runs
    // out. An empty list ends here at once with 0 of 0.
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
    // The timer is started once per entry and runs on through its redirects, so they share one
    // time limit.
    raw->timer->start(m_timeout);
    m_fetches.push_back(std::move(fetch));
    request(raw, url);
}

void SiteChecker::request(Fetch* fetch, const QUrl& url)
{
    fetch->page = new PageFetch(url, m_userAgent.toUtf8(), m_byteCap, this);
    connect(fetch->page, &PageFetch::finished, this, [this, fetch] { onFinished(fetch); });
    fetch->page->start();
}

void SiteChecker::onTimeout(Fetch* fetch)
{
    // Read before complete() drops the page; the timeout replaces whatever error it held.
    FetchOutcome outcome = fetch->page->outcome();
    outcome.error = QNetworkReply::TimeoutError;
    complete(fetch, outcome);
}

void SiteChecker::onFinished(Fetch* fetch)
{
    const FetchOutcome outcome = fetch->page->outcome();
    // The page is the sender of this signal, so it is let go with deleteLater() and the slot is
    // freed for the next hop.
    QObject::disconnect(fetch->page, nullptr, this, nullptr);
    fetch->page->deleteLater();
    fetch->page = nullptr;

    if (fetch->redirects < kMaxRedirects) {
        const QUrl next = redirectTarget(outcome);
        // Each hop is compared with the address just fetched. Redirects to another site, or past
        // the limit, go on to be classified.
        if (isWebAddress(next) && isSameSite(next, outcome.url)) {
            ++fetch->redirects;
            request(fetch, next);
            return;
        }
    }
    complete(fetch, outcome);
}

void SiteChecker::complete(Fetch* fetch, const FetchOutcome& outcome)
{
    const SiteCheckResult result = classifyFetch(fetch->entry, outcome);
    const auto found = std::find_if(m_fetches.begin(), m_fetches.end(),
                                    [fetch](const auto& held) { return held.get() == fetch; });
    // Needed before the erase, because destroying a Fetch does not itself stop its page and timer.
    fetch->release(this);
    m_fetches.erase(found);
    // The fetch is already gone from the list here, so a receiver that cancels or restarts does
    // not meet it again.
    if (report(result))
        fillSlots();
}

bool SiteChecker::report(const SiteCheckResult& result)
{
    const quint64 run = m_run;
    ++m_done;
    emit siteChecked(result);
    // False tells the caller to leave at once: a receiver has ended this run, and the counters may
    // belong to a new one. The check is repeated after progress(), whose receivers may do the
    // same.
    if (run != m_run || !m_running)
        return false;
    emit progress(m_done, static_cast<int>(m_entries.size()));
    return run == m_run && m_running;
}

} // namespace quillcast
