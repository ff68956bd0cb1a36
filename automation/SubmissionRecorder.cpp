/*
 * Turns browser events into journal entries about the author's dealings with listed sites, and
 * into lines that tell the author how they went. A sent article form is not journaled at once: the
 * site is remembered as awaiting an answer, and the end of the navigation and the completed
 * document, in either order, lead to the page being read and judged. Sign-ups and logins are
 * journaled when their form is sent. One answer is awaited at a time, so the awaiting fields are
 * shared by article and sign-up posts. Optional callbacks are tested before use.
 */
#include "automation/SubmissionRecorder.h"

#include "automation/ScriptAnswers.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
#include <QUrl>
#include <utility>

namespace quillcast {

namespace {

// Matches by the end of the path, so the script may sit in a subfolder and a query does not
// matter: "/dir/SignUp.php?x=1" matches "/signup.php". The leading slash in `page` keeps
// "/oldsignup.php" from matching.
bool pathIs(const QUrl& url, QLatin1String page)
{
    return url.path().endsWith(page, Qt::CaseInsensitive);
}

} // namespace

SubmissionRecorder::SubmissionRecorder(Journal& journal, Context context)
    : m_journal(journal), m_context(std::move(context))
{
}

// Gives the site's key when the address belongs to one of the author's sites, else an empty
// string, which callers take as "not ours".
QString SubmissionRecorder::listedSite(const QString& url) const
{
    const QString site = siteKey(QUrl(url));
    if (site.isEmpty() || !m_context.siteKeys().contains(site))
        return {};
    return site;
}

QString SubmissionRecorder::articleAt(const QString& site, JournalEvent event) const
{
    // An article form sends the text its page was filled with: the author
    // may have gone on to another article in the editor meanwhile.
    const bool articlePost = event == JournalEvent::Submitted || event == JournalEvent::Answered ||
                             event == JournalEvent::Failed || event == JournalEvent::Refused ||
                             event == JournalEvent::CategoryChosen;
    // Without a remembered fill for the site, the editor's current article is used, as it is for
    // the events not listed above.
    const auto filled = m_filledWith.constFind(site);
    return articlePost && filled != m_filledWith.cend() ? *filled : m_context.articleKey();
}

// Returns true only when a new entry was written; a repeat within kRepeatSeconds for the same
// article, site and event gives false, as does a journal failure. A failed write is not remembered
// as the last event, so the next attempt is not taken for a repeat.
bool SubmissionRecorder::store(const QString& site, JournalEvent event, const QString& detail)
{
    const QString article = articleAt(site, event);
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
    // An Answered entry is written only after a Submitted one was stored, so the repeat rule on
    // Submitted already covers it.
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
        // Forgets the line told about an earlier post, so that the next fill does not show it as
        // the answer to this one.
        m_toldAnswer = {};
        awaitAnswer(site, Post::Article);
    } else if (pathIs(address, QLatin1String("/signup.php"))) {
        store(site, JournalEvent::SignedUp);
        if (m_context.signupSent)
            m_context.signupSent(site);
        awaitAnswer(site, Post::Signup);
    } else if (pathIs(address, QLatin1String("/login.php")) ||
               pathIs(address, QLatin1String("/login2submitart.php"))) {
        store(site, JournalEvent::LoggedIn);
    }
}

// A newer post replaces the one still waiting. Clearing the page fields keeps a document of the
// earlier post from being judged as the answer to this one.
void SubmissionRecorder::awaitAnswer(const QString& site, Post post)
{
    m_awaitingAnswer = site;
    m_awaitingPost = post;
    m_awaitingPage.clear();
    m_completedMeanwhile = {};
}

void SubmissionRecorder::choiceSent(const QString& fromUrl, const QString& action,
                                    const QString& name, const QString& value, const QString& text)
{
    const QString site = listedSite(action);
    if (name != QLatin1String("f_categoryid") || site.isEmpty() || siteKey(QUrl(fromUrl)) != site ||
        !pathIs(QUrl(action), QLatin1String("/submitarticles.php")))
        return;
    // Held until the post's outcome is known, when storeCategory() writes it; a later choice for
    // the same site replaces it.
    m_choices.insert(site, {value.left(kMaxReasonLength), reasonText(text)});
}

// Recorded with an empty article key, since a pen name belongs to the site and not to one article.
void SubmissionRecorder::penNameAnswered(const QString& site, const QString& penName,
                                         const QString& answer)
{
    if (!m_journal.record(QString(), site, JournalEvent::PenNameAnswered, m_context.now(), answer,
                          penName) &&
        m_context.failed)
        m_context.failed(m_journal.lastError());
}

void SubmissionRecorder::storeCategory(const QString& site)
{
    const auto choice = m_choices.constFind(site);
    if (choice == m_choices.cend())
        return;
    // Every post keeps its choice: no repeat rule here.
    if (!m_journal.record(articleAt(site, JournalEvent::CategoryChosen), site,
                          JournalEvent::CategoryChosen, m_context.now(), choice->value,
                          choice->text) &&
        m_context.failed)
        m_context.failed(m_journal.lastError());
    // Dropped even when the journal could not take it, so that it is not attached to the site's
    // next post.
    m_choices.erase(choice);
}

void SubmissionRecorder::navigationEnded(const QString& url, int httpStatus, const QString& problem)
{
    if (m_awaitingAnswer.isEmpty())
        return;
    // The first top-level navigation to end after the post is its answer.
    const QString site = std::exchange(m_awaitingAnswer, QString());
    // A problem text or a status outside 200 to 299 means there is no page to judge. A 404 without
    // a problem text becomes "no page in answer (HTTP 404)".
    const bool page = problem.isEmpty() && httpStatus >= 200 && httpStatus < 300;
    if (page && siteKey(QUrl(url)) == site) {
        // The browser may tell of the completed document before or after
        // the navigation's end; the page is read once it is complete.
        const auto [completedUrl, title] = std::exchange(m_completedMeanwhile, {});
        if (!completedUrl.isEmpty() && completedUrl == url) {
            judgeAnswer(site, title);
        } else {
            // The document has not completed yet, or another one did: documentComplete() goes on
            // from here.
            m_awaitingPage = site;
        }
        return;
    }
    // Stored in English, as data; shownReason() translates it when shown.
    QString why = problem;
    if (why.isEmpty())
        why = page ? QStringLiteral("the answer came from another site")
                   : QStringLiteral("no page in answer (HTTP %1)").arg(httpStatus);
    postFailed(site, why);
}

void SubmissionRecorder::postFailed(const QString& site, const QString& why)
{
    // A failed sign-up goes to its callback and not to the journal, where the SignedUp entry from
    // the sending stays.
    if (m_awaitingPost == Post::Signup) {
        if (m_context.signupFailed)
            m_context.signupFailed(site, why);
        return;
    }
    // The category goes in before the outcome, as it does in judgeAnswer().
    storeCategory(site);
    store(site, JournalEvent::Failed, why);
}

void SubmissionRecorder::documentComplete(const QString& url, bool topLevel, const QString& title)
{
    if (!topLevel)
        return;
    // The navigation has not ended yet, so its status is unknown: the document is kept for
    // navigationEnded() to match by URL.
    if (!m_awaitingAnswer.isEmpty())
        m_completedMeanwhile = {url, title};
    if (m_awaitingPage.isEmpty())
        return;
    // The wait ends with this document even if it is from another site; in that case no verdict is
    // recorded.
    const QString site = std::exchange(m_awaitingPage, QString());
    if (siteKey(QUrl(url)) == site)
        judgeAnswer(site, title);
}

void SubmissionRecorder::readAnswer(std::function<void(const std::optional<AnswerPage>&)> judged)
{
    // With no reader the page counts as unread, which both judging methods treat as not refused.
    if (!m_context.readAnswer)
        return judged(std::nullopt);
    // The answer may arrive after this recorder is gone. The callbacks capture `this`, so they run
    // only while m_alive still exists.
    std::weak_ptr<int> alive = m_alive;
    m_context.readAnswer([alive, judged = std::move(judged)](std::optional<AnswerPage> page) {
        if (!alive.expired())
            judged(page);
    });
}

void SubmissionRecorder::judgeSignup(const QString& site)
{
    const auto judged = [this, site](const std::optional<AnswerPage>& page) {
        const SignupVerdict verdict = page ? judgeSignupAnswer(*page) : SignupVerdict{};
        if (m_context.signupAnswered)
            m_context.signupAnswered(site, !verdict.refused, verdict.reason);
    };
    readAnswer(judged);
}

void SubmissionRecorder::judgeAnswer(const QString& site, const QString& title)
{
    if (m_awaitingPost == Post::Signup)
        return judgeSignup(site);
    const auto judged = [this, site, title](const std::optional<AnswerPage>& page) {
        storeCategory(site);
        const ArticleVerdict verdict = page ? judgeArticleAnswer(*page) : ArticleVerdict{};
        if (verdict.refused) {
            store(site, JournalEvent::Refused, verdict.reason);
            tellAnswer(site, verdict.reason.isEmpty()
                                 ? QCoreApplication::translate("quillcast::SubmissionRecorder",
                                                               "%1 refused the article.")
                                       .arg(site)
                                 : QCoreApplication::translate("quillcast::SubmissionRecorder",
                                                               "%1 refused the article: %2")
                                       .arg(site, verdict.reason));
            return;
        }
        // If Submitted was held back as a repeat or could not be written, the page title is not
        // stored either; the author is told of the answer all the same.
        if (store(site, JournalEvent::Submitted))
            store(site, JournalEvent::Answered, title.trimmed());
        tellAnswer(site, QCoreApplication::translate("quillcast::SubmissionRecorder",
                                                     "%1 took the article.")
                             .arg(site));
    };
    readAnswer(judged);
}

void SubmissionRecorder::say(const QString& text) const
{
    if (m_context.say)
        m_context.say(text);
}

void SubmissionRecorder::tellAnswer(const QString& site, const QString& line)
{
    m_toldAnswer = {site, line};
    say(line);
}

// An unlisted site gets no journal entry, but the author is still told that its page was filled.
void SubmissionRecorder::articleFilled(const QString& url)
{
    const QString site = listedSite(url);
    if (!site.isEmpty()) {
        store(site, JournalEvent::Filled);
        // Updated even when the Filled entry was held back as a repeat, so a later post is
        // credited to the text now in the page.
        m_filledWith.insert(site, m_context.articleKey());
    }
    // A site that answers with its article form again has it filled again:
    // the line keeps what the site said, which matters more.
    const QString where = siteKey(QUrl(url));
    // Taken out as it is read, so the site's answer stands before one fill message and not before
    // later ones.
    const auto [answeredSite, answer] = std::exchange(m_toldAnswer, {});
    const QString filled =
        QCoreApplication::translate("quillcast::SubmissionRecorder",
                                    "Filled the article page of %1. Check it, then press Submit.")
            .arg(where);
    say(answeredSite == where ? answer + QLatin1Char(' ') + filled : filled);
}

} // namespace quillcast
