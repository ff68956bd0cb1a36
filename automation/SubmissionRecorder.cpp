#include "automation/SubmissionRecorder.h"

#include "web/SiteAddress.h"

#include <QUrl>
#include <utility>

namespace quillcast {

namespace {

bool pathIs(const QUrl& url, QLatin1String page)
{
    return url.path().endsWith(page, Qt::CaseInsensitive);
}

} // namespace

SubmissionRecorder::SubmissionRecorder(Journal& journal, Context context)
    : m_journal(journal), m_context(std::move(context))
{
}

QString SubmissionRecorder::listedSite(const QString& url) const
{
    const QString site = siteKey(QUrl(url));
    if (site.isEmpty() || !m_context.siteKeys().contains(site))
        return {};
    return site;
}

bool SubmissionRecorder::store(const QString& site, JournalEvent event, const QString& detail)
{
    const QString article = m_context.articleKey();
    const QDateTime now = m_context.now();
    // Kept per kind: a page that is filled and sends itself over and over
    // alternates two kinds of event.
    const QString kind = site + QLatin1Char(' ') + QString::number(int(event));
    const auto last = m_lastEvents.constFind(kind);
    if (last != m_lastEvents.cend() && last->article == article &&
        last->at.secsTo(now) < kRepeatSeconds)
        return false;
    if (!m_journal.record(article, site, event, now, {}, detail)) {
        if (m_context.failed)
            m_context.failed(m_journal.lastError());
        return false;
    }
    if (event != JournalEvent::Answered)
        m_lastEvents.insert(kind, {article, now});
    if (m_context.recorded)
        m_context.recorded(site);
    return true;
}

void SubmissionRecorder::formPosted(const QString& url, const QString& fromUrl)
{
    const QUrl address(url);
    const QString site = listedSite(url);
    // A page of another site (or no page at all) may send a form to a
    // listed site; that is not the author's doing there.
    if (site.isEmpty() || siteKey(QUrl(fromUrl)) != site)
        return;
    if (pathIs(address, QLatin1String("/submitarticles.php"))) {
        m_awaitingAnswer = site;
        m_awaitingTitle.clear();
        m_completedMeanwhile = {};
    } else if (pathIs(address, QLatin1String("/signup.php"))) {
        store(site, JournalEvent::SignedUp);
    } else if (pathIs(address, QLatin1String("/login.php")) ||
               pathIs(address, QLatin1String("/login2submitart.php"))) {
        store(site, JournalEvent::LoggedIn);
    }
}

void SubmissionRecorder::navigationEnded(const QString& url, int httpStatus, const QString& problem)
{
    if (m_awaitingAnswer.isEmpty())
        return;
    // The first top-level navigation to end after the post is its answer.
    const QString site = std::exchange(m_awaitingAnswer, QString());
    const bool page = problem.isEmpty() && httpStatus >= 200 && httpStatus < 300;
    if (page && siteKey(QUrl(url)) == site) {
        if (!store(site, JournalEvent::Submitted))
            return;
        // The browser may tell of the completed document before or after
        // the navigation's end.
        const auto [completedUrl, title] = std::exchange(m_completedMeanwhile, {});
        if (!completedUrl.isEmpty() && completedUrl == url)
            store(site, JournalEvent::Answered, title.trimmed());
        else
            m_awaitingTitle = site;
        return;
    }
    // Stored in English, as data; shownReason() translates it when shown.
    QString why = problem;
    if (why.isEmpty())
        why = page ? QStringLiteral("the answer came from another site")
                   : QStringLiteral("no page in answer (HTTP %1)").arg(httpStatus);
    store(site, JournalEvent::Failed, why);
}

void SubmissionRecorder::documentComplete(const QString& url, bool topLevel, const QString& title)
{
    if (!topLevel)
        return;
    if (!m_awaitingAnswer.isEmpty())
        m_completedMeanwhile = {url, title};
    if (m_awaitingTitle.isEmpty())
        return;
    const QString site = std::exchange(m_awaitingTitle, QString());
    if (siteKey(QUrl(url)) == site)
        store(site, JournalEvent::Answered, title.trimmed());
}

void SubmissionRecorder::articleFilled(const QString& url)
{
    const QString site = listedSite(url);
    if (!site.isEmpty())
        store(site, JournalEvent::Filled);
}

} // namespace quillcast
