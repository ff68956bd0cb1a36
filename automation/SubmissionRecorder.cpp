#include "automation/SubmissionRecorder.h"

#include "platform/Browser.h"

#include <QUrl>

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

void SubmissionRecorder::store(const QString& site, JournalEvent event, const QString& detail)
{
    if (m_journal.record(m_context.articleKey(), site, event, m_context.now(), {}, detail)) {
        if (m_context.recorded)
            m_context.recorded(site);
    } else if (m_context.failed) {
        m_context.failed(m_journal.lastError());
    }
}

void SubmissionRecorder::formPosted(const QString& url)
{
    const QUrl address(url);
    const QString site = listedSite(url);
    if (site.isEmpty())
        return;
    if (pathIs(address, QLatin1String("/submitarticles.php"))) {
        m_awaitingAnswer = site;
        store(site, JournalEvent::Submitted);
    } else if (pathIs(address, QLatin1String("/signup.php"))) {
        store(site, JournalEvent::SignedUp);
    } else if (pathIs(address, QLatin1String("/login.php")) ||
               pathIs(address, QLatin1String("/login2submitart.php"))) {
        store(site, JournalEvent::LoggedIn);
    }
}

void SubmissionRecorder::documentComplete(const QString& url, bool topLevel, const QString& title)
{
    if (!topLevel || m_awaitingAnswer.isEmpty())
        return;
    // The first page to complete after the post is its answer, wherever it
    // came from; one of another site means the answer never came.
    const QString site = m_awaitingAnswer;
    m_awaitingAnswer.clear();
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
