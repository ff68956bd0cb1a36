#include "models/SiteListOrder.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillcast {

// Up to the first character outside ASCII, both this and Qt fold A-Z to a-z
// and compare character by character, so a difference found there is the
// one Qt would find; past that point Qt's own comparison decides.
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

namespace {

// The first count texts, sorted stably by lessIgnoringCase(): what adding
// them one at a time after their equals gives.
//
// Texts of ASCII alone are compared by their lower-case bytes, which order
// them as lessIgnoringCase() does; any pair with another text in it is left
// to lessIgnoringCase(). The bytes all ASCII texts start with are skipped
// (a list's entries mostly share "http://"), and the next eight are kept
// beside each index as one integer, so most comparisons settle without
// reaching into the texts at all. Ties go by position, which makes the
// unstable std::sort give the stable order, with no merge buffer.
QStringList sortedIgnoringCase(const QStringList& texts, qsizetype count)
{
    qsizetype totalSize = 0;
    for (qsizetype i = 0; i < count; ++i)
        totalSize += texts.at(i).size();
    if (count > std::numeric_limits<qint32>::max() ||
        totalSize > qsizetype(std::numeric_limits<quint32>::max())) {
        // Beyond what the compact keys below can address.
        QStringList sorted = texts.first(count);
        std::stable_sort(sorted.begin(), sorted.end(), lessIgnoringCase);
        return sorted;
    }

    // Every text's lower-case bytes up to its first character outside ASCII.
    struct Span
    {
        quint32 offset;
        quint32 size;
    };
    std::vector<Span> spans(static_cast<size_t>(count));
    std::vector<bool> ascii(static_cast<size_t>(count), true);
    std::string folded;
    folded.reserve(size_t(totalSize));
    for (qsizetype i = 0; i < count; ++i) {
        const size_t start = folded.size();
        for (const QChar c : texts.at(i)) {
            const char16_t u = c.unicode();
            if (u >= 0x80) {
                ascii[size_t(i)] = false;
                break;
            }
            folded += char(u >= u'A' && u <= u'Z' ? u + (u'a' - u'A') : u);
        }
        spans[size_t(i)] = {quint32(start), quint32(folded.size() - start)};
    }
    const auto key = [&](qsizetype i) {
        return std::string_view(folded).substr(spans[size_t(i)].offset, spans[size_t(i)].size);
    };

    // The start all the ASCII texts share.
    std::optional<std::string_view> sharedStart;
    for (qsizetype i = 0; i < count && (!sharedStart || !sharedStart->empty()); ++i) {
        if (!ascii[size_t(i)])
            continue;
        const std::string_view k = key(i);
        if (!sharedStart) {
            sharedStart = k;
            continue;
        }
        const size_t n = std::min(sharedStart->size(), k.size());
        const auto differ = std::mismatch(k.begin(), k.begin() + n, sharedStart->begin()).first;
        sharedStart = sharedStart->substr(0, size_t(differ - k.begin()));
    }
    const size_t shared = sharedStart ? sharedStart->size() : 0;

    struct Item
    {
        // The eight bytes after the shared start, big-endian and padded
        // with zeros: for two ASCII texts, a smaller head means an earlier
        // text, and equal heads leave it to the rest of the bytes.
        quint64 head;
        qint32 index;
        bool ascii;
    };
    std::vector<Item> items(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        quint64 head = 0;
        if (ascii[size_t(i)]) {
            const std::string_view k = key(i);
            for (size_t j = shared; j < shared + 8; ++j)
                head = (head << 8) | (j < k.size() ? quint8(k[j]) : 0u);
        }
        items[size_t(i)] = {head, qint32(i), ascii[size_t(i)]};
    }
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.ascii && b.ascii) {
            if (a.head != b.head)
                return a.head < b.head;
            const int order = key(a.index).compare(key(b.index));
            if (order != 0)
                return order < 0;
        } else {
            const QString& p = texts.at(a.index);
            const QString& q = texts.at(b.index);
            if (lessIgnoringCase(p, q))
                return true;
            if (lessIgnoringCase(q, p))
                return false;
        }
        return a.index < b.index;
    });
    QStringList sorted;
    sorted.reserve(count);
    for (const Item& item : items)
        sorted.append(texts.at(item.index));
    return sorted;
}

} // namespace

QStringList sortedForSiteList(const QStringList& texts, qsizetype count)
{
    count = std::clamp<qsizetype>(count, 0, texts.size());
    // A list file the program wrote is in order already, and so is a batch
    // sorted beforehand: it is handed back shared, without a copy.
    if (std::is_sorted(texts.cbegin(), texts.cbegin() + count, lessIgnoringCase))
        return count == texts.size() ? texts : texts.first(count);
    return sortedIgnoringCase(texts, count);
}

QStringList sortedForSiteList(const QStringList& texts)
{
    return sortedForSiteList(texts, texts.size());
}

} // namespace quillcast
