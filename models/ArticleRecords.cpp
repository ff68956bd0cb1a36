/*
 * Holds one article's records in a table by site key and answers from it what the site list shows.
 * reset() has to fill the table first: until then takeChecks() only reports which sites were
 * checked. Each change is followed by signals, and the lookups leave the table as it is.
 */
#include "models/ArticleRecords.h"

#include "journal/SiteState.h"

namespace quillcast {

ArticleRecords::ArticleRecords(QObject* parent) : QObject(parent) {}

void ArticleRecords::reset(const QString& article, QHash<QString, SiteRecord> records)
{
    m_loaded = true;
    m_article = article;
    m_records = std::move(records);
    emit marksChanged({});
    emit submittedChanged();
}

void ArticleRecords::setRecord(const QString& site, const SiteRecord& record)
{
    // Taken before insert() replaces the record. A new submission time for a site already
    // submitted leaves the count alone, so only marksChanged() is emitted.
    const bool wasSubmitted = m_records.value(site).submittedAt.isValid();
    m_records.insert(site, record);
    emit marksChanged({site});
    if (wasSubmitted != record.submittedAt.isValid())
        emit submittedChanged();
}

QSet<QString> ArticleRecords::takeChecks(const QList<JournalEntry>& checks)
{
    QSet<QString> sites;
    for (const JournalEntry& check : checks) {
        sites.insert(check.site);
        if (!m_loaded)
            continue;
        // Creates a record for a site that has none; with two checks of one site, the later in the
        // list wins.
        SiteRecord& record = m_records[check.site];
        record.checkedAt = check.at;
        record.checkState = check.state;
        record.checkDetail = check.detail;
    }
    if (m_loaded && !sites.isEmpty())
        emit marksChanged(sites);
    return sites;
}

MarkKind ArticleRecords::markKind(const QString& site) const
{
    const auto it = m_records.constFind(site);
    // The qualified name is needed: the member hides the free function of the same name.
    return it == m_records.cend() ? MarkKind::None : quillcast::markKind(*it);
}

QString ArticleRecords::markToolTip(const QString& site) const
{
    const auto it = m_records.constFind(site);
    return it == m_records.cend() ? QString() : quillcast::markToolTip(*it);
}

int ArticleRecords::submittedCount(const QStringList& entrySites) const
{
    return quillcast::submittedCount(entrySites, m_records);
}

int ArticleRecords::nextUnsubmitted(int position, const QStringList& entrySites) const
{
    return quillcast::nextUnsubmitted(position, entrySites, m_records);
}

ArticleRecords::DeadSites ArticleRecords::deadSites(const QStringList& entrySites) const
{
    DeadSites found;
    for (int i = 0; i < entrySites.size(); ++i) {
        const SiteRecord record = m_records.value(entrySites.at(i));
        const QString& state = record.checkState;
        if (!state.isEmpty())
            ++found.checked;
        // A name that gives no state equals none of those below: the entry counts as checked but
        // joins no list.
        const std::optional<SiteState> checked = siteStateFromName(state);
        const bool gone = checked == SiteState::Dead || checked == SiteState::Moved ||
                          checked == SiteState::NotDirectory;
        if (checked == SiteState::Dead)
            ++found.deadTotal;
        // Submission goes first. With entries dead and submitted, dead, moved, and unchecked,
        // submitted is {0}, dead {1}, doubtful {2}, checked 3 and deadTotal 2, so mostlyDead()
        // holds (4 > 3).
        if (gone && record.submittedAt.isValid())
            found.submitted.append(i);
        else if (checked == SiteState::Dead)
            found.dead.append(i);
        else if (checked == SiteState::Moved || checked == SiteState::NotDirectory)
            found.doubtful.append(i);
    }
    return found;
}

} // namespace quillcast
