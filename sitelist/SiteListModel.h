#pragma once

#include <QAbstractListModel>
#include <QIcon>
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
    using MarkSource = std::function<SiteMark(const QString& entry)>;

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
    // returns how many were added (fewer when the list fills up).
    int addAll(const QStringList& texts);
    void remove(int row);
    void clear();

    // Icons and tooltips come from the source, asked per entry as rows are
    // shown; refreshMarks() tells the views that its answers changed.
    void setMarkSource(MarkSource source);
    void refreshMarks();

private:
    int m_capacity;
    QStringList m_entries;
    MarkSource m_markSource;
};

} // namespace quillcast
