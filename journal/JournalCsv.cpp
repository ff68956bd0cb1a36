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

QString row(const QString& entry, const QString& site, const SiteRecord& r)
{
    const QStringList cells{
        csvCell(defused(entry)),    csvCell(defused(site)),          csvTime(r.filledAt),
        csvTime(r.submittedAt),     csvCell(defused(r.answerTitle)), csvTime(r.failedAt),
        csvCell(defused(r.failure))};
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QString csvTime(const QDateTime& at)
{
    if (!at.isValid())
        return {};
    const QDateTime local = at.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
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
    for (qsizetype i = 0; i < entries.size() && i < entrySites.size(); ++i) {
        const QString& site = entrySites.at(i);
        listed.insert(site);
        const auto it = records.constFind(site);
        if (it == records.cend() || !hasSubmissionEvents(*it))
            continue;
        text += row(entries.at(i), site, *it);
        written.insert(site);
    }
    QStringList unlisted;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!listed.contains(it.key()) && hasSubmissionEvents(it.value()))
            unlisted.append(it.key());
    }
    unlisted.sort();
    for (const QString& site : unlisted) {
        text += row(QString(), site, records[site]);
        written.insert(site);
    }
    csv.sites = int(written.size());
    csv.text = text.toUtf8();
    return csv;
}

} // namespace quillcast
