#include "sitelist/SiteListModel.h"

#include "sitelist/SiteListOrder.h"

#include <QTextDocument>
#include <algorithm>

namespace quillcast {

QString plainToolTip(const QString& text)
{
    // A tooltip is shown as rich text when it looks like some; page titles
    // in it could then show local images, or read files (a FIFO, /dev/zero)
    // on the main thread. Such a text is given escaped, its lines kept.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() +
           QStringLiteral("</p>");
}

SiteListModel::SiteListModel(int capacity, QObject* parent)
    : QAbstractListModel(parent), m_capacity(capacity)
{
}

int SiteListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant SiteListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return QVariant();
    const QString& text = m_entries.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return text;
    case Qt::DecorationRole:
        if (m_markSource) {
            const QIcon icon = m_markSource(text).icon;
            if (!icon.isNull())
                return icon;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (m_markSource) {
            const QString tip = m_markSource(text).toolTip;
            if (!tip.isEmpty())
                return plainToolTip(tip);
        }
        return QVariant();
    case Qt::AccessibleDescriptionRole:
        // The mark as a screen reader says it: the tooltip's lines, as
        // written (no markup is read out), one after the other.
        if (m_markSource) {
            QString description = m_markSource(text).toolTip;
            description.replace(QLatin1Char('\n'), QStringLiteral("; "));
            if (!description.isEmpty())
                return description;
        }
        return QVariant();
    default:
        return QVariant();
    }
}

Qt::ItemFlags SiteListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QString SiteListModel::entry(int row) const
{
    return row >= 0 && row < count() ? m_entries.at(row) : QString();
}

QStringList SiteListModel::entries() const
{
    return m_entries;
}

bool SiteListModel::add(const QString& text)
{
    if (count() >= m_capacity)
        return false;
    const auto at = std::upper_bound(m_entries.begin(), m_entries.end(), text, lessIgnoringCase);
    const int row = int(at - m_entries.begin());
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(at, text);
    endInsertRows();
    return true;
}

int SiteListModel::addAll(const QStringList& texts)
{
    const int added = int(std::min<qsizetype>(texts.size(), m_capacity - count()));
    if (added <= 0)
        return 0;
    // Added one at a time, equal texts would keep the order they came in and
    // follow the equal entries already there: a stable sort and a merge that
    // takes the older entry first do the same.
    QStringList batch = sortedForSiteList(texts, added);
    const int old = count();
    if (old == 0) {
        beginInsertRows(QModelIndex(), 0, added - 1);
        m_entries = std::move(batch);
        endInsertRows();
        return added;
    }

    // The new rows are announced at the end, then moved to their places as
    // one change of layout, so that views keep their selection and current
    // row on the same entries.
    beginInsertRows(QModelIndex(), old, old + added - 1);
    m_entries.append(std::move(batch));
    endInsertRows();

    emit layoutAboutToBeChanged();
    const int total = count();
    std::vector<int> newRow(static_cast<size_t>(total));
    QStringList merged;
    merged.reserve(total);
    int a = 0;
    int b = old;
    while (a < old || b < total) {
        const bool takeOld =
            b >= total || (a < old && !lessIgnoringCase(m_entries.at(b), m_entries.at(a)));
        const int from = takeOld ? a++ : b++;
        newRow[size_t(from)] = int(merged.size());
        merged.append(std::move(m_entries[from]));
    }
    m_entries = std::move(merged);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.append(this->index(newRow[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged();
    return added;
}

void SiteListModel::remove(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_entries.removeAt(row);
    endRemoveRows();
}

void SiteListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void SiteListModel::setMarkSource(MarkSource source)
{
    m_markSource = std::move(source);
    refreshMarks();
}

void SiteListModel::refreshMarks()
{
    if (count() == 0)
        return;
    emit dataChanged(index(0), index(count() - 1),
                     {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

} // namespace quillcast
