#pragma once

#include "models/SiteListModel.h"

#include <QItemSelectionModel>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace quillcast {

// The author's site list: its entries in order, at most kMaxEntries of
// them, and the author's place in it. The place is the selected entry, or,
// after the selected entry was removed, the gap it left: the next step
// forward opens the entry that followed it. Views share the selection
// model, so a click in the list and Next Site move the same place.
class SiteList : public QObject
{
    Q_OBJECT
public:
    // Counts and indexes are 16-bit in the files and windows this list
    // grew up with, so it holds at most this many entries.
    static constexpr int kMaxEntries = 32767;
    // A list of more characters is written on a thread of its own.
    static constexpr qsizetype kWriteAtOnce = 256 * 1024;

    explicit SiteList(QObject* parent = nullptr);

    SiteListModel& entries() { return m_model; }
    const SiteListModel& entries() const { return m_model; }
    QItemSelectionModel& selection() { return m_selection; }

    int count() const { return m_model.count(); }
    QString entry(int index) const { return m_model.entry(index); }
    QStringList entryTexts() const { return m_model.entries(); }

    // Adds entries at their sorted places; how many were added (fewer when
    // the list fills up). `keys`: see SiteListModel::addAll().
    int add(const QStringList& texts, const QStringList& keys = {});
    void clear() { m_model.clear(); }

    // How a feed that was read whole meets the list.
    enum class FeedUse
    {
        Add,     // its sites that the list does not hold yet are added
        Replace, // it becomes the list, the place kept when it still lists it
    };
    struct FeedTaken
    {
        int leftOut = 0; // did not fit into the list
        int keptOut = 0; // the author removed them before
    };
    // Puts a feed's entries into the list, but for those the author
    // removed. A feed that names no site changes nothing: the list the
    // author has is worth more than an empty one.
    FeedTaken takeFeed(QStringList feedEntries, FeedUse use);

    // The entries the author removed, in order; the feed does not bring
    // them back.
    QStringList removedEntries() const;
    // What the removed-sites file held at start-up.
    void setRemovedEntries(const QStringList& entries);
    // Puts removed entries back into the list and forgets their removal;
    // how many went in (fewer when the list fills up).
    int bringBack(const QStringList& entries);

    // The selected entry's index, or -1 when none is selected.
    int selectedIndex() const;
    // Selects the entry at index; -1 (or an index out of range) selects none.
    void setSelectedIndex(int index);
    // Removes the entry; the selection stays on its entry when another one
    // goes. Removing the selected entry selects none, but the place is kept.
    void remove(int index);
    // Removes the entries as remove() would one after the other, the
    // selection and the place kept the same way, in one pass.
    void remove(QList<int> indexes);

    // Where the author's next step lands: forward (Next Site) and back
    // (Previous Site), from the selected entry or from the place of a
    // removed one; -1 or count() when there is no entry there.
    int nextIndex() const;
    int previousIndex() const;
    // The author's place as the next run takes it up: the selected entry,
    // or the gap a removed one left (the entry that followed it); row -1
    // for none.
    struct Place
    {
        QString entry;
        int row = -1;
        bool gap = false;
        bool operator==(const Place&) const = default;
    };
    Place place() const;
    // Takes up a place kept from an earlier run: on its entry where the
    // list still holds it (the one nearest its row when the entry is there
    // more than once), else at its row, clamped to the list, as a gap.
    void restorePlace(const Place& place);

    // The position shown to the author: the selected entry's number from 1,
    // after a removal the number of the entry before the gap, otherwise 0.
    int shownPosition() const { return nextIndex(); }

    // The list file's entries, and the removed entries into the file
    // beside it (SiteListFile::kRemovedFileName); false with the reason
    // when one cannot be written (that file is then as it was).
    bool save(const QString& path, QString* error) const;
    // Whether the entries or the removed ones differ from the files', in
    // any order: a file put in order by hand is no change of the author's.
    bool differsFrom(const QString& path) const;
    // The removed-sites file beside the list file at `listPath`.
    static QString removedPathBeside(const QString& listPath);

signals:
    // The entries or the place changed: whoever shows "Site N of M" and the
    // count shows them again.
    void changed();
    // remove() of several entries took these rows (in order) in one pass.
    void removedInOnePass(const QList<int>& rows);
    // The removed entries changed.
    void removedEntriesChanged();

private:
    SiteListModel m_model;
    QItemSelectionModel m_selection;
    // The row that followed a removed selected entry, while nothing else
    // has been selected; -1 when there is none.
    int m_removedAt = -1;
    bool m_removing = false;
    // The entries the author removed (see removedEntries()).
    QSet<QString> m_removedEntries;

    void rememberRemoved(const QStringList& entries);
};

} // namespace quillcast
