#include "models/SiteListModel.h"

#include "models/SiteListOrder.h"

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
            const QIcon icon = m_markSource(siteKey(index.row())).icon;
            if (!icon.isNull())
                return icon;
        }
        return QVariant();
    case Qt::ToolTipRole:
        if (m_markSource) {
            const QString tip = m_markSource(siteKey(index.row())).toolTip;
            if (!tip.isEmpty())
                return plainToolTip(tip);
        }
        return QVariant();
    case Qt::AccessibleDescriptionRole:
        // The mark as a screen reader says it: the tooltip's lines, as
        // written (no markup is read out), one after the other.
        if (m_markSource) {
            QString description = m_markSource(siteKey(index.row())).toolTip;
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
    if (m_siteKey)
        m_keys.insert(row, m_siteKey(text));
    m_distinctKnown = false;
    endInsertRows();
    return true;
}

int SiteListModel::addAll(const QStringList& texts, const QStringList& keys)
{
    const int added = int(std::min<qsizetype>(texts.size(), m_capacity - count()));
    if (added <= 0)
        return 0;
    // Added one at a time, equal texts would keep the order they came in and
    // follow the equal entries already there: a stable sort and a merge that
    // takes the older entry first do the same.
    QStringList batch = sortedForSiteList(texts, added);
    QStringList batchKeys;
    // An ordered batch comes back shared, so the keys still match it row
    // for row.
    if (m_siteKey && added == texts.size() && keys.size() == texts.size() &&
        batch.constData() == texts.constData()) {
        batchKeys = keys;
    } else if (m_siteKey) {
        batchKeys.reserve(batch.size());
        for (const QString& text : std::as_const(batch))
            batchKeys.append(m_siteKey(text));
    }
    m_distinctKnown = false;
    const int old = count();
    if (old == 0) {
        beginInsertRows(QModelIndex(), 0, added - 1);
        m_entries = std::move(batch);
        m_keys = std::move(batchKeys);
        endInsertRows();
        return added;
    }

    // The new rows are announced at the end, then moved to their places as
    // one change of layout, so that views keep their selection and current
    // row on the same entries.
    beginInsertRows(QModelIndex(), old, old + added - 1);
    m_entries.append(std::move(batch));
    m_keys.append(std::move(batchKeys));
    endInsertRows();

    emit layoutAboutToBeChanged();
    const int total = count();
    std::vector<int> newRow(static_cast<size_t>(total));
    QStringList merged;
    merged.reserve(total);
    QStringList mergedKeys;
    mergedKeys.reserve(m_keys.size());
    int a = 0;
    int b = old;
    while (a < old || b < total) {
        const bool takeOld =
            b >= total || (a < old && !lessIgnoringCase(m_entries.at(b), m_entries.at(a)));
        const int from = takeOld ? a++ : b++;
        newRow[size_t(from)] = int(merged.size());
        merged.append(std::move(m_entries[from]));
        if (m_siteKey)
            mergedKeys.append(std::move(m_keys[from]));
    }
    m_entries = std::move(merged);
    m_keys = std::move(mergedKeys);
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
    if (m_siteKey)
        m_keys.removeAt(row);
    m_distinctKnown = false;
    endRemoveRows();
}

void SiteListModel::removeAll(const QList<int>& rows)
{
    std::vector<bool> goes(size_t(count()), false);
    bool any = false;
    for (int row : rows) {
        if (row >= 0 && row < count()) {
            goes[size_t(row)] = true;
            any = true;
        }
    }
    if (!any)
        return;
    beginResetModel();
    QStringList entries;
    QStringList keys;
    entries.reserve(count());
    keys.reserve(m_keys.size());
    for (int row = 0; row < count(); ++row) {
        if (goes[size_t(row)])
            continue;
        entries.append(std::move(m_entries[row]));
        if (m_siteKey)
            keys.append(std::move(m_keys[row]));
    }
    m_entries = std::move(entries);
    m_keys = std::move(keys);
    m_distinctKnown = false;
    endResetModel();
}

void SiteListModel::clear()
{
    beginResetModel();
    m_entries.clear();
    m_keys.clear();
    m_distinctKnown = false;
    endResetModel();
}

void SiteListModel::setSiteKeyFunction(SiteKeyFunction function)
{
    m_siteKey = std::move(function);
    m_keys.clear();
    m_distinctKnown = false;
    if (m_siteKey) {
        m_keys.reserve(m_entries.size());
        for (const QString& text : std::as_const(m_entries))
            m_keys.append(m_siteKey(text));
    }
    refreshMarks();
}

QString SiteListModel::siteKey(int row) const
{
    if (row < 0 || row >= count())
        return {};
    return m_siteKey ? m_keys.at(row) : m_entries.at(row);
}

QStringList SiteListModel::siteKeys() const
{
    return m_siteKey ? m_keys : m_entries;
}

QStringList SiteListModel::distinctSiteKeys() const
{
    if (!m_distinctKnown) {
        QStringList keys = siteKeys();
        keys.removeAll(QString());
        keys.removeDuplicates();
        m_distinctKeys = std::move(keys);
        m_distinctKnown = true;
    }
    return m_distinctKeys;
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

void SiteListModel::refreshMarks(const QSet<QString>& sites)
{
    if (sites.isEmpty())
        return;
    // A site has one entry, or a few: the rows are found by their kept
    // keys, and each run of them is told apart.
    const QStringList& keys = m_siteKey ? m_keys : m_entries;
    int first = -1;
    for (int row = 0; row <= count(); ++row) {
        const bool hit = row < count() && sites.contains(keys.at(row));
        if (hit && first < 0)
            first = row;
        if (!hit && first >= 0) {
            emit dataChanged(index(first), index(row - 1),
                             {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
            first = -1;
        }
    }
}

} // namespace quillcast
