#include "journal/JournalCsv.h"

#include <QStringList>
#include <algorithm>

namespace quillcast {

namespace {

QString timeCell(const QDateTime& at)
{
    return at.isValid() ? at.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                        : QString();
}

// Text from outside (site names, page titles) that a spreadsheet would run.
QString defused(const QString& text)
{
    if (!text.isEmpty() && (QStringLiteral("=+-@").contains(text.front()) ||
                            text.front().category() == QChar::Other_Control))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace

QString csvCell(const QString& text)
{
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(',')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QByteArray journalCsv(const QHash<QString, SiteRecord>& records)
{
    QStringList sites;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        const SiteRecord& r = it.value();
        if (r.filledAt.isValid() || r.submittedAt.isValid())
            sites.append(it.key());
    }
    std::sort(sites.begin(), sites.end());

    QString text = QStringLiteral("site,filled at,submitted at,answer title\r\n");
    for (const QString& site : sites) {
        const SiteRecord& r = records[site];
        text += csvCell(defused(site)) + QLatin1Char(',') + csvCell(timeCell(r.filledAt)) +
                QLatin1Char(',') + csvCell(timeCell(r.submittedAt)) + QLatin1Char(',') +
                csvCell(defused(r.answerTitle)) + QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

} // namespace quillcast
