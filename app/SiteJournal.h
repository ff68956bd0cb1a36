#pragma once

#include "automation/SubmissionRecorder.h"
#include "journal/Journal.h"

#include <memory>

namespace quillcast {

class App;

// The submission journal as the windows use it: opened at first use, fed by
// the main browser through the recorder, shown as marks on the site list
// and as the editor's submitted count.
class SiteJournal
{
public:
    explicit SiteJournal(App& app);
    ~SiteJournal();

    // The open journal, or nullptr when it cannot be used (the author was
    // told once).
    Journal* journal();
    SubmissionRecorder& recorder();
    // The journal key of the article the author works on: that of the
    // article as saved. Unsaved edits do not change it.
    QString articleKey();
    // Save & Close wrote the article with this title and body. When that
    // changes the text of an article with records, asks whether it is a new
    // article: if not, its records follow the corrected text.
    void articleSaved(const QString& title, const QString& body);
    // The current article's records as of the last refresh().
    const QHash<QString, SiteRecord>& records();
    // Reads the records again and shows them on the list and the count.
    void refresh();
    // Each entry's siteKey(), in list order.
    QStringList entrySites();
    // Stores a site check's outcome for the entry's site.
    void recordCheck(const QString& entry, const QString& state, const QString& detail);
    // Remove Dead Sites: after a confirmation that names how many, removes
    // the entries a check found dead; those that moved or run no directory
    // only when the author asks for them too.
    void removeDeadSites();
    // Asks where to write the current article's journal as CSV and writes it.
    void exportCsv();

private:
    void tellFailure(const QString& problem);

    App& m_app;
    std::unique_ptr<Journal> m_journal;
    bool m_openTried = false;
    bool m_failureTold = false;
    std::unique_ptr<SubmissionRecorder> m_recorder;
    QHash<QString, SiteRecord> m_records;
    bool m_loaded = false;
    bool m_marksShown = false;
    QString m_articleKey;
};

} // namespace quillcast
