#include "models/SiteList.h"

#include "models/SiteListFile.h"
#include "platform/WorkAside.h"

#include <QSet>
#include <algorithm>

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

int SiteList::takeFeed(QStringList feedEntries, FeedUse use)
{
    if (feedEntries.isEmpty())
        return 0;
    if (use == FeedUse::Add) {
        // Sites the list holds already are not added again, however often
        // the feed is read.
        const QStringList held = m_model.entries();
        const QSet<QString> known(held.cbegin(), held.cend());
        feedEntries.removeIf([&known](const QString& entry) { return known.contains(entry); });
        return int(feedEntries.size()) - add(feedEntries);
    }
    // The author keeps their place when the feed still lists it.
    const QString selected = selectedIndex() >= 0 ? entry(selectedIndex()) : QString();
    m_model.clear();
    const int left = int(feedEntries.size()) - add(feedEntries);
    // Set either way: a focused view may have picked an entry of its own
    // when its rows were replaced.
    setSelectedIndex(selected.isNull() ? -1 : int(m_model.entries().indexOf(selected)));
    return left;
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
    return written;
}

bool SiteList::differsFrom(const QString& path) const
{
    QStringList saved = SiteListFile::read(path).value_or(QStringList());
    QStringList held = m_model.entries();
    if (held.size() != saved.size())
        return true;
    std::sort(saved.begin(), saved.end());
    std::sort(held.begin(), held.end());
    return held != saved;
}

} // namespace quillcast
