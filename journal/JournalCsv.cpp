#include "journal/JournalCsv.h"

#include "journal/SiteMarks.h"

#include <QDate>
#include <QSaveFile>
#include <QSet>
#include <algorithm>

namespace quillcast {

namespace {

// Text from outside (list entries, page titles) that a spreadsheet would
// run: a formula at the start, or after a separator that splits the cell.
bool startsFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

// A separator, any white space, then a formula's first character: scanned
// by hand, as an export runs this on tens of thousands of cells.
bool hasFormulaAfterSeparator(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u',' && c != u';' && c != u'\t')
            continue;
        qsizetype next = i + 1;
        while (next < text.size() && text.at(next).isSpace())
            ++next;
        if (next < text.size() && startsFormula(text.at(next)))
            return true;
    }
    return false;
}

QString defused(const QString& text)
{
    if (text.isEmpty())
        return text;
    if (startsFormula(text.front()) || text.front().category() == QChar::Other_Control ||
        hasFormulaAfterSeparator(text))
        return QLatin1Char('\'') + text;
    return text;
}

bool hasSubmissionEvents(const SiteRecord& r)
{
    return r.filledAt.isValid() || r.submittedAt.isValid() || r.failedAt.isValid() ||
           r.refusedAt.isValid();
}

// Where the article stands at the site, as a word other programs can
// match: the mark's meaning, in English.
QString stateCell(const SiteRecord& r)
{
    switch (markKind(r)) {
    case MarkKind::Submitted:
        return QStringLiteral("submitted");
    case MarkKind::Refused:
        return QStringLiteral("refused");
    case MarkKind::Failed:
        return QStringLiteral("failed");
    default:
        return r.filledAt.isValid() ? QStringLiteral("filled") : QString();
    }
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

// "2026-12-16T15:02:00+01:00", put together by hand: the general
// formatter parses its pattern at every call.
QString timeWithOffset(const QDateTime& at, int offset)
{
    const QDateTime local = at.toUTC().addSecs(offset);
    const QDate date = local.date();
    const QTime time = local.time();
    const int minutes = std::abs(offset) / 60;
    QString text;
    text.reserve(25);
    const auto digits = [&text](int value, int width) {
        QChar buffer[4];
        for (int i = width - 1; i >= 0; --i) {
            buffer[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        text.append(buffer, width);
    };
    digits(date.year(), 4);
    text.append(u'-');
    digits(date.month(), 2);
    text.append(u'-');
    digits(date.day(), 2);
    text.append(u'T');
    digits(time.hour(), 2);
    text.append(u':');
    digits(time.minute(), 2);
    text.append(u':');
    digits(time.second(), 2);
    text.append(offset < 0 ? u'-' : u'+');
    digits(minutes / 60, 2);
    text.append(u':');
    digits(minutes % 60, 2);
    return text;
}

QString cellTime(const QDateTime& at, LocalOffsets& offsets)
{
    return at.isValid() ? timeWithOffset(at, offsets.at(at)) : QString();
}

// The failure goes out as the journal stores it, in English whatever the
// author's language: the file is data for other programs, like its header
// and its times, and reads the same on every machine.
QString row(const QString& entry, const QString& site, const SiteRecord& r, LocalOffsets& offsets)
{
    const QStringList cells{csvCell(defused(entry)),         csvCell(defused(site)),
                            cellTime(r.filledAt, offsets),   cellTime(r.submittedAt, offsets),
                            csvCell(defused(r.answerTitle)), cellTime(r.failedAt, offsets),
                            csvCell(defused(r.failure)),     stateCell(r),
                            cellTime(r.refusedAt, offsets),  csvCell(defused(r.refusal))};
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString recordStateWord(const SiteRecord& r)
{
    switch (recordState(r)) {
    case RecordState::Submitted:
        return QStringLiteral("submitted");
    case RecordState::Refused:
        return QStringLiteral("refused");
    case RecordState::Failed:
        return QStringLiteral("failed");
    case RecordState::Filled:
        return QStringLiteral("filled");
    case RecordState::None:
        break;
    }
    return {};
}

QString wholeJournalRow(const QString& title, const QString& article, const QString& site,
                        const SiteRecord& r, LocalOffsets& offsets)
{
    const QStringList cells{csvCell(defused(title)),
                            csvCell(defused(article)),
                            csvCell(defused(site)),
                            cellTime(r.filledAt, offsets),
                            cellTime(r.submittedAt, offsets),
                            csvCell(defused(r.answerTitle)),
                            cellTime(r.failedAt, offsets),
                            csvCell(defused(r.failure)),
                            cellTime(r.refusedAt, offsets),
                            csvCell(defused(r.refusal)),
                            recordStateWord(r)};
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

QStringList wholeJournalColumns()
{
    return {QStringLiteral("article title"), QStringLiteral("article key"),
            QStringLiteral("site key"),      QStringLiteral("filled at"),
            QStringLiteral("submitted at"),  QStringLiteral("answer title"),
            QStringLiteral("failed at"),     QStringLiteral("failure"),
            QStringLiteral("refused at"),    QStringLiteral("refusal"),
            QStringLiteral("state")};
}

JournalExport exportWholeJournal(const QString& journalPath, const QHash<QString, QString>& titles,
                                 const QString& unknownTitle, const QString& destination)
{
    JournalExport outcome;
    Journal journal;
    const Journal::OpenOutcome opened = journal.openForReading(journalPath);
    if (!opened.opened) {
        outcome.problem = opened.problem;
        return outcome;
    }
    // Written beside the file and renamed over it once complete, a piece at
    // a time: a million rows are not held in memory at once.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) {
        outcome.problem = file.errorString();
        return outcome;
    }
    QString text = wholeJournalColumns().join(QLatin1Char(',')) + QStringLiteral("\r\n");
    LocalOffsets offsets;
    int rows = 0;
    bool writing = true;
    const auto flush = [&] {
        writing = writing && file.write(text.toUtf8()) >= 0;
        text.clear();
        return writing;
    };
    const bool read = journal.forEachRecord(
        [&](const QString& article, const QString& site, const SiteRecord& r) {
            if (!hasSubmissionEvents(r))
                return true;
            text += wholeJournalRow(titles.value(article, unknownTitle), article, site, r, offsets);
            ++rows;
            return text.size() < 256 * 1024 || flush();
        });
    if (!read || !flush() || !file.commit()) {
        outcome.problem = read ? file.errorString() : journal.lastError();
        if (outcome.problem.isEmpty())
            outcome.problem = QStringLiteral("the journal could not be read");
        return outcome;
    }
    outcome.written = true;
    outcome.sites = rows;
    return outcome;
}

QString csvTime(const QDateTime& at)
{
    return at.isValid() ? timeWithOffset(at, at.toLocalTime().offsetFromUtc()) : QString();
}

QString exportFileName(const QString& title, const QDate& day)
{
    // Slashes, colons, quotes and the like mean something to one file system
    // or another; letters and digits of any script are safe everywhere.
    QString safe;
    int kept = 0; // characters, not UTF-16 units
    bool gap = false;
    for (const char32_t c : title.toUcs4()) {
        if (QChar::isSpace(c) || c == U'-') {
            gap = !safe.isEmpty();
            continue;
        }
        if (!QChar::isLetterOrNumber(c))
            continue;
        if (kept + int(gap) + 1 > kExportTitleLength)
            break;
        if (gap)
            safe += QLatin1Char('-');
        safe += QString::fromUcs4(&c, 1);
        kept += int(gap) + 1;
        gap = false;
    }
    QString name = QStringLiteral("quillcast-journal-");
    if (!safe.isEmpty())
        name += safe + QLatin1Char('-');
    return name + day.toString(Qt::ISODate) + QStringLiteral(".csv");
}

QString csvDefused(const QString& text)
{
    return defused(text);
}

QString csvCell(const QString& text)
{
    const bool special = std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'"' || c == u',' || c == u';' || c == u'\t' || c == u'\r' || c == u'\n';
    });
    if (!special)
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
        "site,site key,filled at,submitted at,answer title,submission failed at,failure,"
        "state,refused at,refusal\r\n");
    QSet<QString> written;
    LocalOffsets offsets;
    for (qsizetype i = 0; i < entries.size() && i < entrySites.size(); ++i) {
        const QString& site = entrySites.at(i);
        const auto it = records.constFind(site);
        if (it == records.cend() || !hasSubmissionEvents(*it))
            continue;
        text += row(entries.at(i), site, *it, offsets);
        written.insert(site);
    }
    // A listed site with events has its row by now: the sites with events
    // not written yet are the ones the list does not name.
    QStringList unlisted;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (hasSubmissionEvents(it.value()) && !written.contains(it.key()))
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

JournalExport exportJournal(const QString& journalPath, const QString& article,
                            const QStringList& entries, const QStringList& entrySites,
                            const QString& destination)
{
    JournalExport outcome;
    QHash<QString, SiteRecord> records;
    if (!journalPath.isEmpty()) {
        Journal journal;
        const Journal::OpenOutcome opened = journal.openForReading(journalPath);
        if (!opened.opened) {
            outcome.problem = opened.problem;
            return outcome;
        }
        records = journal.records(article);
    }
    const JournalCsv csv = journalCsv(entries, entrySites, records);
    // Written beside the file and renamed over it once complete: a program
    // ended in the middle leaves the file that was there, if any.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.text) < 0 || !file.commit()) {
        outcome.problem = file.errorString();
        return outcome;
    }
    outcome.written = true;
    outcome.sites = csv.sites;
    return outcome;
}

} // namespace quillcast
