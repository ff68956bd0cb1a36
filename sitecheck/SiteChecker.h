#pragma once

#include "sitecheck/Classification.h"
#include "sitecheck/SiteCheckResult.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

namespace quillcast {

// Checks the entries of a site list: fetches each one's address, follows
// redirects within its own site, and tells what it found. Works in the
// background of the event loop: start() returns at once and every signal
// comes later from the event loop, never from within start().
//
// Each site costs at most its own time limit and caps (see PageFetch): a
// site that misbehaves holds up no other. No cookie or credentials are
// sent, and a redirect to another site is reported, not fetched.
class SiteChecker : public QObject
{
    Q_OBJECT
public:
    static constexpr int kDefaultConcurrency = 16;
    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr qint64 kDefaultByteCap = 1024 * 1024;
    // Redirects followed within a site before it counts as dead.
    static constexpr int kMaxRedirects = 5;

    explicit SiteChecker(QObject* parent = nullptr);
    ~SiteChecker() override;

    // The settings take effect with the next start().
    void setUserAgent(const QString& userAgent);
    // How many sites are fetched at once; at least 1.
    void setConcurrency(int sites);
    // The time one site may take, redirects and page together.
    void setTimeout(std::chrono::milliseconds timeout);
    // How much of a page is read; the page is judged on that much.
    void setByteCap(qint64 bytes);

    // Checks the entries in their order; a check still running is cancelled
    // first. Entries that are not http or https addresses are dead without
    // a request.
    void start(const QStringList& entries);
    // Stops at once: requests in flight are dropped, results already
    // reported stand, and finished(true) is emitted before this returns.
    void cancel();
    bool isRunning() const { return m_running; }

signals:
    void siteChecked(const quillcast::SiteCheckResult& result);
    // After each result: how many entries are done out of how many.
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    struct Fetch;

    void fillSlots();
    void begin(const QString& entry, const QUrl& url);
    void request(Fetch* fetch, const QUrl& url);
    void onTimeout(Fetch* fetch);
    void onFinished(Fetch* fetch);
    void complete(Fetch* fetch, const FetchOutcome& outcome);
    // Reports a result; false when a slot connected to the signals ended or
    // restarted the check meanwhile.
    bool report(const SiteCheckResult& result);
    void dropFetches();

    QString m_userAgent;
    int m_concurrency = kDefaultConcurrency;
    std::chrono::milliseconds m_timeout = kDefaultTimeout;
    qint64 m_byteCap = kDefaultByteCap;

    QStringList m_entries;
    int m_next = 0;
    int m_done = 0;
    bool m_running = false;
    quint64 m_run = 0; // counts starts and cancels, so late callbacks can tell
    std::vector<std::unique_ptr<Fetch>> m_fetches;
};

} // namespace quillcast
