#pragma once

#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <future>
#include <memory>
#include <optional>

class QEventLoop;
class QProgressDialog;
class QThread;

namespace quillcast {

class App;
class JournalWriter;

// The submission journal as the windows use it: opened at first use, fed by
// the main browser through the recorder, shown as marks on the site list
// and as the editor's submitted count.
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
    SubmissionRecorder& recorder();
    // The journal key of the article the author works on: that of the
    // article as saved. Unsaved edits do not change it.
    QString articleKey();
    // Start-up read the article with this title and body from the files,
    // and the editor is given it: its key is worked out from them (on
    // another thread for a long text), and articleKey() reads no file.
    void articleRead(const QString& title, const QString& body);
    // Save & Close is about to write the article: the key of the article as
    // saved until now is worked out while the files still hold it, when a
    // journal may hold records of it.
    void articleAboutToBeSaved();
    // Save & Close wrote the article with this title and body. When that
    // changes the text of an article with records, asks whether it is a new
    // article: if not, its records follow the corrected text. The key of a
    // long text is worked out on another thread, and that work done when it
    // arrives; articleKey() waits for it, the event loop turning.
    void articleSaved(const QString& title, const QString& body);
    // Turns the event loop until a key worked out on another thread, and
    // the work that waits for it (after a Save & Close: the question, the
    // record's move), are done; at once when there is none.
    void waitForArticleKey();
    // The current article's records, kept up to date event by event.
    const QHash<QString, SiteRecord>& records();
    // Shows the records on the list and the count: read from the journal
    // the first time and when the article changed, otherwise as kept.
    void refresh();
    // An event was stored for the site: its record is read again and its
    // entries repainted, the other entries left alone.
    void siteChanged(const QString& site);
    // Each entry's siteKey(), in list order, as the list keeps them.
    QStringList entrySites();
    // Queues a site check's outcome for the entry's site. flushChecks()
    // stores what is queued in one transaction and repaints those sites;
    // it returns once every check handed in is stored.
    // storeChecksAside() hands what is queued to a thread that stores it,
    // and the sites are repainted once it is stored; so does the queueing
    // of the kChecksPerBatch-th outcome.
    void recordCheck(const QString& entry, const QString& state, const QString& detail);
    static constexpr int kChecksPerBatch = 64;
    void flushChecks();
    void storeChecksAside();
    // Remove Dead Sites: after a confirmation that names how many, removes
    // the entries a check found dead; those that moved or run no directory
    // only when the author asks for them too.
    void removeDeadSites();
    // Asks where to write the current article's journal as CSV and writes it
    // on another thread; the author is told where it went when it is done.
    void exportCsv();
    bool isExporting() const;

private:
    void tellFailure(const QString& problem);
    void openJournal();
    // Opens the journal and reads the records on another thread; with
    // `upgrade` (a journal of an earlier version) a dialog says so.
    // waitForOpeningAhead() turns the event loop until it is done.
    void startOpeningAhead(bool upgrade);
    void waitForOpeningAhead();
    void openingAheadDone();
    // The records read ahead, when they are still what the journal holds
    // for m_loadedArticle; given once.
    std::optional<QHash<QString, SiteRecord>> takeRecordsReadAhead();
    // Works out the key of the text and hands it to `then`: at once for a
    // short text, else on a thread of its own.
    void workOutKey(const QString& title, const QString& body,
                    std::function<void(const QString&)> then);
    void keyArrived();
    // The work after a Save & Close, once the new text's key is known.
    void keySaved(const QString& after);
    void reload();
    void showCount();
    // Stores the queued checks, after those handed to the writing thread;
    // the sites stored, or none when it failed.
    QSet<QString> storeChecks();
    // Takes into the records what the writing thread has stored; the sites.
    QSet<QString> takeStoredChecks();
    // Adds the sites of stored checks to `sites`, and the checks to the
    // records kept in memory.
    void noteStoredChecks(const QList<JournalEntry>& checks, QSet<QString>& sites);

    App& m_app;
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
    QHash<QString, SiteRecord> m_records;
    bool m_loaded = false;
    QString m_loadedArticle; // the article m_records belong to
    QList<JournalEntry> m_pendingChecks;
    bool m_marksShown = false;
    QString m_articleKey;
    // The key of a long text, worked out on a thread of its own; what is
    // done with it when it arrives; the event loops that wait for it.
    std::unique_ptr<QThread> m_keyThread;
    std::shared_future<QString> m_pendingKey;
    std::function<void(const QString&)> m_keyArrived;
    QList<QEventLoop*> m_keyWaits;
    // What the threads of the open ahead, the export and the check writer
    // report through.
    QObject m_context;
    // The export under way.
    std::unique_ptr<QThread> m_exportThread;
    // Stores the checks handed aside; made at first use.
    std::unique_ptr<JournalWriter> m_checkWriter;
    QPointer<QProgressDialog> m_exportProgress;
};

} // namespace quillcast
