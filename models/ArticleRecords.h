#pragma once

#include "journal/Journal.h"
#include "journal/SiteMarks.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace quillcast {

// The journal's view of one article: its record at each site, as data the
// windows show (a mark and its tooltip per site, the submitted count), and
// the operations that go by it (Next Unsubmitted, which entries Remove Dead
// Sites would take). The journal service fills it and keeps it up to date
// event by event; it reads no file itself.
class ArticleRecords : public QObject
{
    Q_OBJECT
public:
    explicit ArticleRecords(QObject* parent = nullptr);

    // Whether records were taken in, and for which article's key.
    bool isLoaded() const { return m_loaded; }
    const QString& article() const { return m_article; }
    const QHash<QString, SiteRecord>& records() const { return m_records; }
    SiteRecord record(const QString& site) const { return m_records.value(site); }

    // Takes in every record of the article: every mark changes.
    void reset(const QString& article, QHash<QString, SiteRecord> records);
    // Takes in the site's record as the journal now holds it.
    void setRecord(const QString& site, const SiteRecord& record);
    // Takes stored checks into the records (a check changes only the check
    // of its site's record); the sites they were for, whose marks change
    // once records are loaded.
    QSet<QString> takeChecks(const QList<JournalEntry>& checks);

    // What the site list shows beside an entry of the site.
    MarkKind markKind(const QString& site) const;
    QString markToolTip(const QString& site) const;
    // How many entries have a submission; `entrySites` holds each entry's
    // site key in list order.
    int submittedCount(const QStringList& entrySites) const;
    // The first entry after `position` with no submission, or -1.
    int nextUnsubmitted(int position, const QStringList& entrySites) const;

    // The entries that the last check found dead, and those that moved or
    // run no directory, by their index in `entrySites`, in list order.
    // Entries of either kind where the article was submitted are apart:
    // the list is where the author sees that record, so they are kept
    // unless the author asks.
    struct DeadSites
    {
        QList<int> dead;
        QList<int> doubtful;
        QList<int> submitted;
        int checked = 0;   // entries with a check at all
        int deadTotal = 0; // entries found dead, submitted or not
        // More than half of those checked are dead: more often the check
        // could not get out (offline, a proxy, a firewall) than the sites
        // are gone.
        bool mostlyDead() const { return deadTotal * 2 > checked; }
    };
    DeadSites deadSites(const QStringList& entrySites) const;

signals:
    // The marks of these sites changed; all of them when `sites` is empty.
    void marksChanged(const QSet<QString>& sites);
    // The submitted count may have changed.
    void submittedChanged();

private:
    bool m_loaded = false;
    QString m_article;
    QHash<QString, SiteRecord> m_records;
};

} // namespace quillcast
