#include "sitelist/SiteListModel.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quillcast {

namespace {

// QString::compare(a, b, Qt::CaseInsensitive) < 0, with a quick path for
// the common case. Up to the first character outside ASCII, both fold A-Z to
// a-z and compare character by character, so a difference found there is
// the one Qt would find; past that point Qt's own comparison decides.
bool lessIgnoringCase(const QString& a, const QString& b)
{
    const QChar* p = a.constData();
    const QChar* q = b.constData();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = p[i].unicode();
        char16_t y = q[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        if (x >= u'A' && x <= u'Z')
            x += u'a' - u'A';
        if (y >= u'A' && y <= u'Z')
            y += u'a' - u'A';
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

// The first count texts, sorted stably by lessIgnoringCase(). Texts of ASCII
// alone are compared by their lower-case bytes, which order them as
// lessIgnoringCase() does and compare several times faster; any pair with
// another text in it is left to lessIgnoringCase().
QStringList sortedIgnoringCase(const QStringList& texts, int count)
{
    std::string folded;
    std::vector<std::pair<size_t, size_t>> keys(static_cast<size_t>(count)); // offset, size
    std::vector<bool> ascii(static_cast<size_t>(count), true);
    for (int i = 0; i < count; ++i) {
        const QString& text = texts.at(i);
        const size_t start = folded.size();
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                ascii[size_t(i)] = false;
                break;
            }
            folded += char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
        }
        keys[size_t(i)] = {start, folded.size() - start};
    }
    std::vector<int> order(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order[size_t(i)] = i;
    const auto key = [&](int i) {
        return std::string_view(folded).substr(keys[size_t(i)].first, keys[size_t(i)].second);
    };
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        if (ascii[size_t(i)] && ascii[size_t(j)])
            return key(i) < key(j);
        return lessIgnoringCase(texts.at(i), texts.at(j));
    });
    QStringList sorted;
    sorted.reserve(count);
    for (const int i : order)
        sorted.append(texts.at(i));
    return sorted;
}

} // namespace

QStringList sortedForSiteList(const QStringList& texts)
{
    // A list file the program wrote is in order already.
    if (std::is_sorted(texts.cbegin(), texts.cend(), lessIgnoringCase))
        return texts;
    return sortedIgnoringCase(texts, int(texts.size()));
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
                return tip;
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
    // Texts already in order (a list file the program wrote, or one sorted
    // beforehand) would come out of the sort as they went in; all of them
    // are taken without a copy.
    QStringList batch;
    if (!std::is_sorted(texts.cbegin(), texts.cbegin() + added, lessIgnoringCase))
        batch = sortedIgnoringCase(texts, added);
    else
        batch = added == texts.size() ? texts : texts.first(added);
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
    emit dataChanged(index(0), index(count() - 1), {Qt::DecorationRole, Qt::ToolTipRole});
}

} // namespace quillcast
