#include "models/SiteList.h"

#include "models/SiteListFile.h"
#include "platform/WorkAside.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace quillcast {

SiteList::SiteList(QObject* parent)
    : QObject(parent), m_model(kMaxEntries, this), m_selection(&m_model, this)
{
    // The place of a removed entry holds until the author picks another one
    // or the list's rows move around it.
    connect(&m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_removing && selectedIndex() >= 0)
            m_removedAt = -1;
        if (!m_removing)
            emit changed();
    });
    connect(&m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) {
                if (m_removedAt >= 0 && first < m_removedAt)
                    m_removedAt += last - first + 1;
                emit changed();
            });
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (m_removedAt >= 0) {
                    if (last < m_removedAt)
                        m_removedAt -= last - first + 1;
                    else if (first < m_removedAt)
                        m_removedAt = first;
                }
                if (!m_removing)
                    emit changed();
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_removedAt = -1;
        if (!m_removing)
            emit changed();
    });
}

int SiteList::add(const QStringList& texts, const QStringList& keys)
{
    // One entry goes in as a row of its own, which moves the place after a
    // removal with it; a batch goes in one pass.
    if (texts.size() == 1 && keys.isEmpty())
        return m_model.add(texts.first()) ? 1 : 0;
    return m_model.addAll(texts, keys);
}

SiteList::FeedTaken SiteList::takeFeed(QStringList feedEntries, FeedUse use)
{
    FeedTaken taken;
    if (feedEntries.isEmpty())
        return taken;
    // A site the author removed stays out, however often the feed lists it.
    const qsizetype listed = feedEntries.size();
    feedEntries.removeIf([this](const QString& entry) { return m_removedEntries.contains(entry); });
    taken.keptOut = int(listed - feedEntries.size());
    if (use == FeedUse::Add) {
        // Sites the list holds already are not added again, however often
        // the feed is read.
        const QStringList held = m_model.entries();
        const QSet<QString> known(held.cbegin(), held.cend());
        feedEntries.removeIf([&known](const QString& entry) { return known.contains(entry); });
        taken.leftOut = int(feedEntries.size()) - add(feedEntries);
        return taken;
    }
    // The author keeps their place when the feed still lists it.
    const QString selected = selectedIndex() >= 0 ? entry(selectedIndex()) : QString();
    m_model.clear();
    taken.leftOut = int(feedEntries.size()) - add(feedEntries);
    // Set either way: a focused view may have picked an entry of its own
    // when its rows were replaced.
    setSelectedIndex(selected.isNull() ? -1 : int(m_model.entries().indexOf(selected)));
    return taken;
}

QStringList SiteList::removedEntries() const
{
    QStringList entries(m_removedEntries.cbegin(), m_removedEntries.cend());
    entries.sort(Qt::CaseInsensitive);
    return entries;
}

void SiteList::setRemovedEntries(const QStringList& entries)
{
    m_removedEntries = QSet<QString>(entries.cbegin(), entries.cend());
    emit removedEntriesChanged();
}

void SiteList::rememberRemoved(const QStringList& entries)
{
    const qsizetype before = m_removedEntries.size();
    for (const QString& entry : entries)
        m_removedEntries.insert(entry);
    if (m_removedEntries.size() != before)
        emit removedEntriesChanged();
}

int SiteList::bringBack(const QStringList& entries)
{
    QStringList back;
    for (const QString& entry : entries) {
        if (m_removedEntries.contains(entry))
            back.append(entry);
    }
    if (back.isEmpty())
        return 0;
    QStringList missing = back;
    {
        const QStringList held = m_model.entries();
        const QSet<QString> known(held.cbegin(), held.cend());
        missing.removeIf([&known](const QString& entry) { return known.contains(entry); });
    }
    const int added = add(missing);
    // Only those now in the list are forgotten: one that did not fit stays
    // out of the feed, as the author had it.
    const QStringList held = m_model.entries();
    const QSet<QString> inList(held.cbegin(), held.cend());
    for (const QString& entry : std::as_const(back)) {
        if (inList.contains(entry))
            m_removedEntries.remove(entry);
    }
    emit removedEntriesChanged();
    return added;
}

int SiteList::selectedIndex() const
{
    const QModelIndexList selected = m_selection.selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void SiteList::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        m_selection.clearSelection();
        return;
    }
    m_selection.setCurrentIndex(m_model.index(index), QItemSelectionModel::ClearAndSelect);
}

void SiteList::remove(int index)
{
    if (index < 0 || index >= count())
        return;
    // The place is known before the row goes, for whoever shows it then.
    // A view moves the selection to a neighbour of a selected row that
    // goes; that is not the author's choice, and is undone below.
    const bool wasSelected = index == selectedIndex();
    rememberRemoved({entry(index)});
    if (wasSelected)
        m_removedAt = index;
    m_removing = wasSelected;
    m_model.remove(index);
    if (wasSelected)
        m_selection.clearSelection();
    m_removing = false;
    if (wasSelected)
        emit changed();
}

void SiteList::remove(QList<int> indexes)
{
    indexes.removeIf([this](int index) { return index < 0 || index >= count(); });
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.size() <= 1) {
        if (!indexes.isEmpty())
            remove(indexes.first());
        return;
    }
    // How many of the removed rows lie before a row.
    const auto goingBefore = [&indexes](int row) {
        return int(std::lower_bound(indexes.cbegin(), indexes.cend(), row) - indexes.cbegin());
    };
    const int selected = selectedIndex();
    int keptSelection = -1;
    int place = -1;
    if (selected >= 0) {
        if (std::binary_search(indexes.cbegin(), indexes.cend(), selected))
            place = selected - goingBefore(selected);
        else
            keptSelection = selected - goingBefore(selected);
    } else if (m_removedAt >= 0) {
        place = m_removedAt - goingBefore(m_removedAt);
    }
    QStringList going;
    going.reserve(indexes.size());
    for (int index : std::as_const(indexes))
        going.append(entry(index));
    rememberRemoved(going);
    m_removing = true;
    m_model.removeAll(indexes);
    m_removing = false;
    if (keptSelection >= 0)
        setSelectedIndex(keptSelection);
    else
        m_removedAt = place;
    emit removedInOnePass(indexes);
    emit changed();
}

SiteList::Place SiteList::place() const
{
    const int selected = selectedIndex();
    if (selected >= 0)
        return {entry(selected), selected, false};
    if (m_removedAt >= 0)
        return {m_removedAt < count() ? entry(m_removedAt) : QString(), m_removedAt, true};
    return {};
}

void SiteList::restorePlace(const Place& place)
{
    if (place.row < 0 || count() == 0)
        return;
    const QStringList texts = m_model.entries();
    int found = -1;
    if (!place.gap || !place.entry.isNull()) {
        for (int i = int(texts.indexOf(place.entry)); i >= 0;
             i = int(texts.indexOf(place.entry, i + 1))) {
            if (found < 0 || std::abs(i - place.row) < std::abs(found - place.row))
                found = i;
        }
    }
    if (found >= 0 && !place.gap) {
        setSelectedIndex(found);
        return;
    }
    // A gap stands before its entry; without the entry, at its row.
    m_selection.clearSelection();
    m_removedAt = found >= 0 ? found : std::min(place.row, count());
    emit changed();
}

int SiteList::nextIndex() const
{
    const int selected = selectedIndex();
    if (selected >= 0)
        return selected + 1;
    return m_removedAt >= 0 ? m_removedAt : 0;
}

int SiteList::previousIndex() const
{
    const int selected = selectedIndex();
    if (selected >= 0)
        return selected - 1;
    return m_removedAt >= 0 ? m_removedAt - 1 : -1;
}

bool SiteList::save(const QString& path, QString* error) const
{
    const QStringList entries = m_model.entries();
    qsizetype characters = 0;
    for (const QString& entry : entries)
        characters += entry.size();
    bool written = false;
    const auto write = [&] { written = SiteListFile::write(path, entries, error); };
    // Encoding and writing a long list takes a while: the windows and the
    // browser go on meanwhile.
    if (characters > kWriteAtOnce)
        runAside(write);
    else
        write();
    return written && SiteListFile::write(removedPathBeside(path), removedEntries(), error);
}

bool SiteList::differsFrom(const QString& path) const
{
    const QStringList saved = SiteListFile::read(path).value_or(QStringList());
    const QStringList savedRemoved =
        SiteListFile::read(removedPathBeside(path)).value_or(QStringList());
    return !SiteListFile::sameEntries(m_model.entries(), saved) ||
           !SiteListFile::sameEntries(removedEntries(), savedRemoved);
}

QString SiteList::removedPathBeside(const QString& listPath)
{
    return QFileInfo(listPath).dir().filePath(SiteListFile::kRemovedFileName);
}

} // namespace quillcast
