#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QSet>
#include <QStringList>
#include <functional>

namespace quillcast {

// The text as a tooltip shows it to the letter: text that Qt would take
// for rich text comes back escaped.
QString plainToolTip(const QString& text);

// What the list shows beside an entry, without touching its text.
struct SiteMark
{
    QIcon icon;
    QString toolTip;
};

// The site list's entries, kept in alphabetical order with letter case
// ignored; an added entry goes after its equals. One string per row and
// nothing else, so that a full list fills in a few milliseconds; a list
// already in order is taken as it is, shared, and so is entries().
class SiteListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    // The mark source is asked with an entry's site key (see
    // setSiteKeyFunction()).
    using MarkSource = std::function<SiteMark(const QString& siteKey)>;
    using SiteKeyFunction = std::function<QString(const QString& entry)>;

    explicit SiteListModel(int capacity, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int count() const { return int(m_entries.size()); }
    // The entry at row, or an empty string when there is none.
    QString entry(int row) const;
    QStringList entries() const;

    // Adds one entry at its sorted place; false when the list is full.
    bool add(const QString& text);
    // Adds the texts as add() would one after the other, in one pass;
    // returns how many were added (fewer when the list fills up). `keys`,
    // when given, holds each text's site key as the key function gives it,
    // worked out beforehand (on another thread, say): texts already in the
    // list's order take them as they are.
    int addAll(const QStringList& texts, const QStringList& keys = {});
    void remove(int row);
    // Removes the rows (in any order) in one pass, as a reset of the model:
    // thousands of rows go at once without a view update for each.
    void removeAll(const QList<int>& rows);
    void clear();

    // Each entry's site key is worked out once, when it enters the list (or
    // when the function is set, for the entries already there), and kept
    // with it. Until a function is set an entry is its own key.
    void setSiteKeyFunction(SiteKeyFunction function);
    QString siteKey(int row) const;
    // Every entry's site key, in list order.
    QStringList siteKeys() const;
    // The site keys of the list once each, empty ones left out, in the
    // order they first come.
    QStringList distinctSiteKeys() const;

    // Icons and tooltips come from the source, asked per entry as rows are
    // shown; refreshMarks() tells the views that its answers changed, for
    // every entry or for the entries of the sites given.
    void setMarkSource(MarkSource source);
    void refreshMarks();
    void refreshMarks(const QSet<QString>& sites);

private:
    int m_capacity;
    QStringList m_entries;
    // m_entries' site keys, row for row, once a key function is set.
    QStringList m_keys;
    SiteKeyFunction m_siteKey;
    mutable QStringList m_distinctKeys;
    mutable bool m_distinctKnown = false;
    MarkSource m_markSource;
};

} // namespace quillcast
