#pragma once

#include "app/ArticleKeyWork.h"
#include "app/CheckStore.h"
#include "app/JournalExportRun.h"
#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"
#include "models/ArticleRecords.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class QEventLoop;
class QProgressDialog;
class QThread;

namespace quillcast {

class App;

// The submission journal as a service: opened at first use (ahead, on a
// thread, as soon as the editor is made), fed by the main browser through
// the recorder, and shown through the article's records, which it keeps up
// to date event by event.
class SiteJournal
{
public:
    explicit SiteJournal(App& app);
    ~SiteJournal();

    // Opens the journal on another thread, bringing it up to date first if
    // it is of an earlier version, and reads the current article's records
    // there, so that the first use costs the windows next to nothing. Once;
    // it does nothing after the first use.
    void openAhead();
    // The open journal, or nullptr when it cannot be used (the author was
    // told once). Waits, the event loop turning, for openAhead()'s thread.
    Journal* journal();
    // Whether the journal was opened here, ahead or at its first use.
    bool isOpen() const { return m_openDone; }
    SubmissionRecorder& recorder();
    // The current article's records and marks.
    ArticleRecords& articleRecords() { return m_records; }
    // The journal key of the article the author works on: the library's
    // key of the current article, fixed for its life. Unsaved edits and
    // corrections do not change it.
    QString articleKey();
    // Start-up read the article with this title and body from the files:
    // its key is worked out from them (on another thread for a long text),
    // and articleKey() reads no file.
    void articleRead(const QString& title, const QString& body);
    // The article is about to be saved: the library keeps the text the
    // files hold now, when it has no copy of it yet.
    void articleAboutToBeSaved();
    // Save & Close wrote the article with this title and body: the library
    // keeps a copy. When that changes the title or body of an article with
    // records, asks whether it is a new article: if so, it becomes an
    // article of its own with a new key, and the one it was made from
    // keeps its text and record. The digest of a long text is worked out
    // on another thread, and that work done when it arrives;
    // articleKey() waits for it, the event loop turning.
    void articleSaved(const QString& title, const QString& body);
    // Turns the event loop until a key worked out on another thread, and
    // the work that waits for it, are done; at once when there is none.
    void waitForArticleKey() { m_keyWork.wait(); }
    // The current article's records, kept up to date event by event.
    const QHash<QString, SiteRecord>& records();
    // Reads the records from the journal the first time and when the
    // article changed.
    void refresh();
    // An event was stored for the site: its record is read again, the other
    // records left alone.
    void siteChanged(const QString& site);
    // Each entry's siteKey(), in list order, as the list keeps them.
    QStringList entrySites();
    // Queues a site check's outcome for the entry's site (see CheckStore);
    // flushChecks() stores what is queued and returns once every check
    // handed in is stored; storeChecksAside() hands it to the writing
    // thread.
    void recordCheck(const QString& entry, const QString& state, const QString& detail);
    static constexpr int kChecksPerBatch = CheckStore::kPerBatch;
    void flushChecks() { m_checks.storeNow(); }
    void storeChecksAside() { m_checks.storeAside(); }
    // Remove Dead Sites: after a confirmation that names how many, removes
    // the entries a check found dead; those that moved or run no directory
    // only when the author asks for them too.
    void removeDeadSites();
    // Asks where to write the current article's journal as CSV and writes it
    // on another thread; the author is told where it went when it is done.
    void exportCsv();
    bool isExporting() const { return m_export.isRunning(); }

private:
    void tellFailure(const QString& problem);
    void tellOpened(const Journal::OpenOutcome& outcome, const QString& path);
    void openJournal();
    // Opens the journal and reads the records on another thread; with
    // `upgrade` (a journal of an earlier version) a dialog says so.
    // waitForOpeningAhead() turns the event loop until it is done.
    void startOpeningAhead(bool upgrade);
    void waitForOpeningAhead();
    void openingAheadDone();
    // The records read ahead, when they are still what the journal holds
    // for the article; given once.
    std::optional<QHash<QString, SiteRecord>> takeRecordsReadAhead(const QString& article);
    // The work after a Save & Close, once the digest of the new text is
    // known: the library stores it, as a correction or a new article.
    void textSaved(const QString& digest);
    void tellLibraryFailure(const QString& reason);
    // The current article's key as known without reading a file: the
    // library's, or the one worked out from the files; empty when neither.
    QString knownArticleKey() const;
    // No records read yet, or those of another article.
    bool recordsStale();
    void reload();
    QString journalPath() const;

    App& m_app;
    // Before the checks, which tell it what they stored as they go.
    ArticleRecords m_records;
    std::unique_ptr<Journal> m_journal;
    bool m_openTried = false;
    bool m_openDone = false;
    // What the thread that opens ahead found: how its open went, the article key
    // as the saved files gave it, and that article's records.
    struct OpenedAhead
    {
        Journal::OpenOutcome outcome;
        QString article;
        QHash<QString, SiteRecord> records;
    };
    std::unique_ptr<QThread> m_openAheadThread;
    std::shared_ptr<OpenedAhead> m_openedAhead;
    QList<QEventLoop*> m_openAheadWaits;
    QPointer<QProgressDialog> m_upgradeProgress;
    // Taken from m_openedAhead once the journal is open here, until the first
    // reload() takes or drops them.
    std::optional<OpenedAhead> m_readAhead;
    bool m_failureTold = false;
    std::unique_ptr<SubmissionRecorder> m_recorder;
    QString m_articleKey;
    ArticleKeyWork m_keyWork;
    CheckStore m_checks;
    JournalExportRun m_export;
    // What the thread that opens ahead reports through.
    QObject m_context;
};

} // namespace quillcast
