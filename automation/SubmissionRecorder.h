#pragma once

#include "browser/Browser.h"
#include "journal/Journal.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quillcast {

// Writes to the journal what the author's browser did at the listed sites:
// the article page filled, and the forms the author sent (an article, a
// sign-up, a login), with the title of the page that answered an article.
// It only observes; it never sends anything itself.
class SubmissionRecorder
{
public:
    struct Context
    {
        // The siteKey() of every entry of the site list.
        std::function<QStringList()> siteKeys;
        // The journal key of the article as it stands now.
        std::function<QString()> articleKey;
        std::function<QDateTime()> now;
        // After an event was stored for the site.
        std::function<void(const QString& site)> recorded;
        // When an event could not be stored, with the reason.
        std::function<void(const QString& problem)> failed;
        // Reads what the page shown now says, as an answer to a form.
        std::function<void(std::function<void(std::optional<AnswerPage>)>)> readAnswer;
        // Tells the author, in a line, what happened at the site: the
        // article page filled, the site's answer to the article (optional).
        std::function<void(const QString& text)> say;
        // A sign-up form went to the site from its own page, and how the
        // site answered it: with a page (taken, or refused with the
        // site's words when it shows the sign-up form again), or with no
        // page at all (why, in English) (all optional).
        std::function<void(const QString& site)> signupSent;
        std::function<void(const QString& site, bool taken, const QString& reason)> signupAnswered;
        std::function<void(const QString& site, const QString& why)> signupFailed;
    };

    SubmissionRecorder(Journal& journal, Context context);

    // The browser sent a form as a top-level navigation (a POST), from a
    // page of `fromUrl`. Only a form that a page of the same site sent
    // counts; an article counts once the site has answered it.
    void formPosted(const QString& url, const QString& fromUrl);
    // A top-level navigation ended (see Browser::navigationEnded): the
    // answer to an article post, a page (2xx) of the site or a failure.
    void navigationEnded(const QString& url, int httpStatus, const QString& problem);
    // A document completed; `title` is the top-level document's title.
    void documentComplete(const QString& url, bool topLevel, const QString& title);
    // The article page at the address was filled; the author is told.
    void articleFilled(const QString& url);
    // The site answered the pen name for good ("taken" or "yours"); it
    // holds for every article.
    void penNameAnswered(const QString& site, const QString& penName, const QString& answer);
    // A page of `fromUrl` sent its form to `action` with this choice in its
    // list `name` (see Browser::choiceSent): the category of the article
    // post, kept once the post is answered.
    void choiceSent(const QString& fromUrl, const QString& action, const QString& name,
                    const QString& value, const QString& text);

    // An event that repeats one of its kind stored for the same site and
    // article within this time is the same event: a page that sends its
    // form over and over makes one row.
    static constexpr int kRepeatSeconds = 30;

private:
    // The listed site the address belongs to, or empty.
    QString listedSite(const QString& url) const;
    // Stores the event unless it repeats one of its kind stored shortly
    // before; false when it was not stored.
    // The article an event at the site belongs to.
    QString articleAt(const QString& site, JournalEvent event) const;
    bool store(const QString& site, JournalEvent event, const QString& detail = {});

    struct LastEvent
    {
        QString article;
        QDateTime at;
    };

    // Which form the post that awaits its answer sent.
    enum class Post
    {
        Article,
        Signup
    };
    void awaitAnswer(const QString& site, Post post);
    // The site answered the post with a page, which says whether it took
    // the article (or the sign-up) or refused it.
    void judgeAnswer(const QString& site, const QString& title);
    void judgeSignup(const QString& site);
    // Reads the page shown now and hands it to `judged`, unless the
    // recorder went meanwhile; nothing when no page can be read.
    void readAnswer(std::function<void(const std::optional<AnswerPage>&)> judged);
    // No page came back to the post, for the reason given.
    void postFailed(const QString& site, const QString& why);
    // The category the article post to the site was sent with, if known.
    void storeCategory(const QString& site);
    void say(const QString& text) const;
    // Says how the site answered the article, and keeps it for the fill of
    // the page that answered.
    void tellAnswer(const QString& site, const QString& line);

    struct Choice
    {
        QString value;
        QString text;
    };

    Journal& m_journal;
    Context m_context;
    QString m_awaitingAnswer; // the site whose post has not been answered yet
    Post m_awaitingPost = Post::Article;
    QString m_awaitingPage;           // the site whose answer page comes next
    QHash<QString, Choice> m_choices; // by site: the category its article post was sent with
    // Lives as long as the recorder: an answer read after it went is dropped.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // The top-level document that completed while the post had no answer:
    // its address and title.
    std::pair<QString, QString> m_completedMeanwhile;
    QHash<QString, LastEvent> m_lastEvents; // by site and kind of event
    // By site: the article its article page was last filled with.
    QHash<QString, QString> m_filledWith;
    // The site and the line said of its answer to the last article post,
    // until a page is filled or another article is posted.
    std::pair<QString, QString> m_toldAnswer;
};

} // namespace quillcast
