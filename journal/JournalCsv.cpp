#include "journal/JournalCsv.h"

#include <QRegularExpression>
#include <QSet>

namespace quillcast {

namespace {

// Text from outside (list entries, page titles) that a spreadsheet would
// run: a formula at the start, or after a separator that splits the cell.
QString defused(const QString& text)
{
    static const QRegularExpression formulaAfterSeparator(QStringLiteral("[,;\\t]\\s*[=+\\-@]"));
    if (text.isEmpty())
        return text;
    if (QStringLiteral("=+-@").contains(text.front()) ||
        text.front().category() == QChar::Other_Control || text.contains(formulaAfterSeparator))
        return QLatin1Char('\'') + text;
    return text;
}

bool hasSubmissionEvents(const SiteRecord& r)
{
    return r.filledAt.isValid() || r.submittedAt.isValid() || r.failedAt.isValid();
}

// The local zone's offset from UTC at an instant. Working it out is slow
// (the zone's rules are looked up each time), and an export holds
// thousands of times: offsets only change at whole quarter hours of UTC,
// so each quarter is looked up once.
class LocalOffsets
{
public:
    int at(const QDateTime& instant)
    {
        const qint64 quarter = instant.toSecsSinceEpoch() / 900;
        const auto it = m_known.constFind(quarter);
        if (it != m_known.cend())
            return *it;
        const int offset = instant.toLocalTime().offsetFromUtc();
        m_known.insert(quarter, offset);
        return offset;
    }

private:
    QHash<qint64, int> m_known;
};

QString timeWithOffset(const QDateTime& at, int offset)
{
    const QDateTime local = at.toOffsetFromUtc(offset);
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString cellTime(const QDateTime& at, LocalOffsets& offsets)
{
    return at.isValid() ? timeWithOffset(at, offsets.at(at)) : QString();
}

QString row(const QString& entry, const QString& site, const SiteRecord& r, LocalOffsets& offsets)
{
    const QStringList cells{csvCell(defused(entry)),         csvCell(defused(site)),
                            cellTime(r.filledAt, offsets),   cellTime(r.submittedAt, offsets),
                            csvCell(defused(r.answerTitle)), cellTime(r.failedAt, offsets),
                            csvCell(defused(r.failure))};
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString csvTime(const QDateTime& at)
{
    return at.isValid() ? timeWithOffset(at, at.toLocalTime().offsetFromUtc()) : QString();
}

QString csvCell(const QString& text)
{
    static const QRegularExpression special(QStringLiteral("[\",;\\t\\r\\n]"));
    if (!text.contains(special))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

JournalCsv journalCsv(const QStringList& entries, const QStringList& entrySites,
                      const QHash<QString, SiteRecord>& records)
{
    JournalCsv csv;
    QString text = QStringLiteral(
        "site,site key,filled at,submitted at,answer title,submission failed at,failure\r\n");
    QSet<QString> listed;
    QSet<QString> written;
    LocalOffsets offsets;
    for (qsizetype i = 0; i < entries.size() && i < entrySites.size(); ++i) {
        const QString& site = entrySites.at(i);
        listed.insert(site);
        const auto it = records.constFind(site);
        if (it == records.cend() || !hasSubmissionEvents(*it))
            continue;
        text += row(entries.at(i), site, *it, offsets);
        written.insert(site);
    }
    QStringList unlisted;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!listed.contains(it.key()) && hasSubmissionEvents(it.value()))
            unlisted.append(it.key());
    }
    unlisted.sort();
    for (const QString& site : unlisted) {
        text += row(QString(), site, records[site], offsets);
        written.insert(site);
    }
    csv.sites = int(written.size());
    csv.text = text.toUtf8();
    return csv;
}

} // namespace quillcast
