#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;

namespace quillcast {

// What happened at one site, as the journal remembers it for one article.
struct SiteRecord
{
    QDateTime filledAt;
    QDateTime submittedAt;
    QString answerTitle; // the page that answered the latest submission
    // The latest article post that the site did not answer with a page.
    QDateTime failedAt;
    QString failure; // why, such as "HTTP 500"
    // The latest article post that the site answered with a page that
    // refused it, in the site's own words; a later submission clears it.
    QDateTime refusedAt;
    QString refusal;
    QDateTime signedUpAt;
    QDateTime loggedInAt;
    // The latest site check; checks belong to the site, not to an article.
    QDateTime checkedAt;
    QString checkState;
    QString checkDetail;
};

// Where an article stands at a site, one of: submitted (it has a
// submission), else refused, else failed, else filled; else none (the
// author only signed up or logged in there, say).
enum class RecordState
{
    None,
    Filled,
    Submitted,
    Refused,
    Failed
};
RecordState recordState(const SiteRecord& record);

// How many sites an article stands at in each state.
struct ArticleTotals
{
    int filled = 0;
    int submitted = 0;
    int refused = 0;
    int failed = 0;
    friend bool operator==(const ArticleTotals&, const ArticleTotals&) = default;
};

// An article's record at one site, with the article's key.
struct SiteArticleRecord
{
    QString article;
    SiteRecord record;
};

enum class JournalEvent
{
    Filled,
    Submitted,
    Answered, // detail: the answer page's title
    Failed,   // an article post got no page in answer; detail: why
    SignedUp,
    LoggedIn,
    Checked, // state and detail: the check's outcome
    Refused, // an article post was answered with a refusal; detail: the site's words
    // The category the author's article post chose at the site; state: the
    // option's value, detail: its text.
    CategoryChosen,
    // The site answered a pen name for good, for every article; state:
    // "taken" (another author's) or "yours", detail: the pen name as the
    // site compares it.
    PenNameAnswered
};

// One event as Journal::recordAll() takes it.
struct JournalEntry
{
    QString article;
    QString site;
    JournalEvent event = JournalEvent::Filled;
    QDateTime at;
    QString state;
    QString detail;
};

// The submission journal: an append-only log of events per article and
// site, in an SQLite file, with the current record of each (article, site)
// and each site's latest check kept beside it, written in the same
// transaction as the event, so that reading the marks costs in proportion
// to the sites and never to the history. Every write is a transaction in
// WAL mode, so a process killed at any moment loses at most the events
// being written. Of the checks of a site only the latest kChecksKept stay
// in the log.
class Journal
{
public:
    struct OpenOutcome
    {
        bool opened = false;
        // When the file could not be used as it was: why, and where it was
        // moved to (empty when it could not be moved and stays unused).
        QString problem;
        QString setAsidePath;
        // What was wrong with a file that was set aside, for the author.
        enum class Trouble
        {
            None,
            Damaged,
            NotAJournal,
            Newer
        };
        Trouble trouble = Trouble::None;
        // Opened for reading only: the file or its folder cannot be
        // written, so its events show but new ones cannot be stored.
        bool readOnly = false;
    };

    // 1: the log alone; 2: the log with the current records beside it;
    // 3: refusals in the records, the category chosen at each site, and
    // the sites' answers to pen names; 4: each article's totals, kept with
    // the records, and the records found by site.
    static constexpr int kVersion = 4;
    static constexpr int kChecksKept = 3;

    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Opens the journal at the path, creating it when missing. A file that
    // is not a journal this program can read is renamed with the date and
    // a new one started; nothing is ever emptied.
    // `pagesChecked`: another open has just checked the file's pages (on
    // another thread, say), which for a long journal takes a tenth of a
    // second; they are not checked again.
    OpenOutcome open(const QString& path, bool pagesChecked = false);
    // Opens the journal at the path for reading only, as it is: nothing is
    // created, brought up to date or set aside. A second connection beside
    // the program's own, for reading on another thread.
    OpenOutcome openForReading(const QString& path);
    // Opens a second connection for writing to a journal of this version
    // that the program has open already, for another thread: nothing is
    // created, brought up to date or set aside.
    OpenOutcome openBeside(const QString& path);
    // Whether open() would bring the file at the path up to date first: a
    // journal of an earlier version that can be written. That takes
    // seconds for a long history, so the caller may rather do it on another
    // thread (open() there, then here again).
    static bool needsUpgrade(const QString& path);
    bool isOpen() const;
    bool isReadOnly() const { return m_readOnly; }
    void close();

    // Appends one event; false (with lastError()) when it was not stored.
    bool record(const QString& article, const QString& site, JournalEvent event,
                const QDateTime& at, const QString& state = {}, const QString& detail = {});
    // Appends the events in one transaction: all of them are stored, or
    // none (false, with lastError()).
    bool recordAll(const QList<JournalEntry>& entries);
    // Whether the article has an event of its own (site checks aside).
    bool hasArticleEvents(const QString& article) const;
    // Moves every event of one article to another key, in one transaction:
    // a corrected text is the same article and keeps its history.
    bool moveArticle(const QString& from, const QString& to);
    // Every site's record for the article, site checks included.
    QHash<QString, SiteRecord> records(const QString& article) const;
    // One site's record for the article, its check included; an empty
    // record when the journal knows nothing of it.
    SiteRecord record(const QString& article, const QString& site) const;
    // The text of the category the author chose at the site the last time,
    // for any article; empty when none is known.
    QString lastCategoryAt(const QString& site) const;
    // The texts of the categories the author chose at other sites, the most
    // recent first, each once, at most `limit` of them.
    QStringList recentCategoriesElsewhere(const QString& site, int limit = 64) const;
    // What the site answered for good to the pen name (as the site
    // compares it): "taken", "yours", or empty when it never did.
    QString penNameAnswer(const QString& site, const QString& penName) const;
    // How many sites each article with records stands at in each state;
    // read from the totals kept, or counted from the records of a journal
    // of an earlier version opened for reading only.
    QHash<QString, ArticleTotals> articleTotals() const;
    // Each article's record at the site (its check left out), by article.
    QList<SiteArticleRecord> articlesAt(const QString& site) const;
    // The key of every article that has events of its own (site checks
    // and pen names aside), whether or not the program still has its text.
    QSet<QString> articleKeys() const;
    // Calls `each` with every (article, site) record, site checks left
    // out, ordered by article and site; stops when it returns false. False
    // when the journal could not be read to its end.
    bool forEachRecord(const std::function<bool(const QString& article, const QString& site,
                                                const SiteRecord& record)>& each) const;
    // For each article, the sum of the weights of the sites it has a
    // submission at (a site with no weight counts for none): with each
    // site's number of list entries, how many entries it went to.
    QHash<QString, int> submittedAmong(const QHash<QString, int>& weights) const;
    // When the article's latest event happened; invalid when it has none.
    QDateTime lastEventAt(const QString& article) const;
    QString lastError() const { return m_lastError; }
    // How many changes have been begun through this object, those that
    // failed or were undone included: what another connection read before
    // this one opened is still what the file holds while it stays 0.
    quint64 writesBegun() const { return m_writesBegun; }

private:
    bool prepareSchema(QString& problem, OpenOutcome::Trouble& trouble, bool pagesChecked);
    bool append(const JournalEntry& entry);
    // Begins a transaction on db for a change: false, with the reason kept,
    // when the journal is not open or can only be read, or none can begin.
    bool beginWrite(QSqlDatabase& db);
    QHash<QString, SiteRecord> foldedRecords(const QString& article) const;
    // Every (article, site) record of a journal of the log alone.
    QHash<std::pair<QString, QString>, SiteRecord> allFoldedRecords() const;
    OpenOutcome openReadOnly(const QString& path);
    QString m_connection;
    bool m_readOnly = false;
    // The version of the file as opened: one opened for reading only is
    // not brought up to date, and is read by folding its log.
    int m_version = 0;
    QString m_lastError;
    quint64 m_writesBegun = 0;
};

// The key of an article in the journal: a digest of its title and body, so
// that a new article starts with a clean slate.
// The text is digested a piece at a time, each piece of kDigestPiece
// characters (one more when that ends amid a surrogate pair) turned into
// UTF-8 as it goes; the value is that of the whole text's UTF-8.
QString articleDigest(const QString& title, const QString& body);
inline constexpr qsizetype kDigestPiece = 64 * 1024;

} // namespace quillcast
