#pragma once

#include <QString>
#include <QStringList>

#include <limits>
#include <span>
#include <string_view>

// The journal file's tables and indexes, each written down once: the
// statements that create a journal, bring an older one up to date and
// check that a file holds what its version should are all made from these.
namespace quillcast::journal_schema {

struct Column
{
    std::string_view name;
    std::string_view type; // with its constraints, as in CREATE TABLE
    int since = 1;         // the journal version that added it
};

struct Table
{
    std::string_view name;
    std::span<const Column> columns;
    // The key's columns; declared in the column's own type when `keyInline`,
    // else as a PRIMARY KEY clause after the columns.
    std::string_view key;
    bool keyInline = false;
    bool withoutRowid = false;
    int since = 1;
};

struct Index
{
    std::string_view name;
    std::string_view table;
    std::string_view columns;
    int since = 1;
};

inline constexpr Column kEventColumns[] = {
    {"id", "INTEGER PRIMARY KEY"},
    {"article", "TEXT NOT NULL"},
    {"site", "TEXT NOT NULL"},
    {"kind", "TEXT NOT NULL"},
    {"at", "TEXT NOT NULL"},
    {"state", "TEXT NOT NULL DEFAULT ''"},
    {"detail", "TEXT NOT NULL DEFAULT ''"},
};
// The log: every event, in the order it happened.
inline constexpr Table kEvents{"events", kEventColumns, "id", true, false, 1};

inline constexpr Column kSiteRecordColumns[] = {
    {"article", "TEXT NOT NULL", 2},
    {"site", "TEXT NOT NULL", 2},
    {"filled_at", "TEXT NOT NULL DEFAULT ''", 2},
    {"submitted_at", "TEXT NOT NULL DEFAULT ''", 2},
    {"answer_title", "TEXT NOT NULL DEFAULT ''", 2},
    {"failed_at", "TEXT NOT NULL DEFAULT ''", 2},
    {"failure", "TEXT NOT NULL DEFAULT ''", 2},
    {"signed_up_at", "TEXT NOT NULL DEFAULT ''", 2},
    {"logged_in_at", "TEXT NOT NULL DEFAULT ''", 2},
    {"refused_at", "TEXT NOT NULL DEFAULT ''", 3},
    {"refusal", "TEXT NOT NULL DEFAULT ''", 3},
};
// The current record of each (article, site) that has events.
inline constexpr Table kSiteRecords{
    "site_records", kSiteRecordColumns, "article, site", false, true, 2};

inline constexpr Column kSiteCheckColumns[] = {
    {"site", "TEXT PRIMARY KEY", 2},
    {"checked_at", "TEXT NOT NULL", 2},
    {"state", "TEXT NOT NULL", 2},
    {"detail", "TEXT NOT NULL", 2},
};
// The latest check of each checked site.
inline constexpr Table kSiteChecks{"site_checks", kSiteCheckColumns, "site", true, true, 2};

inline constexpr Column kCategoryChoiceColumns[] = {
    {"article", "TEXT NOT NULL", 3},   {"site", "TEXT NOT NULL", 3},
    {"chosen_at", "TEXT NOT NULL", 3}, {"value", "TEXT NOT NULL", 3},
    {"text", "TEXT NOT NULL", 3},
};
// The category the author chose at each site for each article, the latest.
inline constexpr Table kCategoryChoices{
    "category_choices", kCategoryChoiceColumns, "article, site", false, true, 3};

inline constexpr Column kPenNameAnswerColumns[] = {
    {"site", "TEXT NOT NULL", 3},
    {"pen_name", "TEXT NOT NULL", 3},
    {"answer", "TEXT NOT NULL", 3},
    {"answered_at", "TEXT NOT NULL", 3},
};
// What each site answered for good to each pen name.
inline constexpr Table kPenNameAnswers{
    "pen_name_answers", kPenNameAnswerColumns, "site, pen_name", false, true, 3};

inline constexpr Column kArticleTotalColumns[] = {
    {"article", "TEXT PRIMARY KEY", 4},
    {"filled", "INTEGER NOT NULL DEFAULT 0", 4},
    {"submitted", "INTEGER NOT NULL DEFAULT 0", 4},
    {"refused", "INTEGER NOT NULL DEFAULT 0", 4},
    {"failed", "INTEGER NOT NULL DEFAULT 0", 4},
};
// For each article with records, how many sites it stands at in each
// state, kept by the triggers below with every change of site_records.
inline constexpr Table kArticleTotals{
    "article_totals", kArticleTotalColumns, "article", true, true, 4};

// In the order a new journal creates them.
inline constexpr const Table* kTables[] = {&kEvents,         &kSiteRecords, &kCategoryChoices,
                                           &kPenNameAnswers, &kSiteChecks,  &kArticleTotals};

inline constexpr Index kEventsByArticle{"events_by_article", "events", "article", 1};
// Finds a site's older checks when they are let go.
inline constexpr Index kEventsByKindSite{"events_by_kind_site", "events", "kind, site", 2};
// Category choices found by time across sites, and by site.
inline constexpr Index kCategoryChoicesByTime{"category_choices_by_time", "category_choices",
                                              "chosen_at", 3};
inline constexpr Index kCategoryChoicesBySite{"category_choices_by_site", "category_choices",
                                              "site, chosen_at", 3};

// Which articles went to a site: one lookup.
inline constexpr Index kSiteRecordsBySite{"site_records_by_site", "site_records", "site", 4};

// The state an article stands in at a site, each with the condition on a
// row of site_records ("%1": the row's name) and the column of
// article_totals that counts it; a row meets at most one of them (one
// with none of these times stands in no state).
struct RecordStateCount
{
    std::string_view column;
    std::string_view condition;
};
inline constexpr RecordStateCount kRecordStateCounts[] = {
    {"submitted", "%1.submitted_at <> ''"},
    // The later of a refusal and a failure, as the list's mark shows it
    // (the times are ISO text, which sorts as they do; '' first).
    {"refused", "%1.submitted_at = '' AND %1.refused_at <> '' AND %1.failed_at <= %1.refused_at"},
    {"failed", "%1.submitted_at = '' AND %1.failed_at <> '' AND %1.failed_at > %1.refused_at"},
    {"filled", "%1.submitted_at = '' AND %1.refused_at = '' AND %1.failed_at = ''"
               " AND %1.filled_at <> ''"},
};

// A trigger on site_records that keeps article_totals: what it runs after
// a row is inserted, updated (in the columns a state depends on) or
// deleted. "%1" in a statement stands for each state's column and
// condition, see totalsTriggerStatement().
struct Trigger
{
    std::string_view name;
    std::string_view event; // as in CREATE TRIGGER: "INSERT", "UPDATE OF ...", "DELETE"
    bool countsOld;         // the old row's state is taken off its article
    bool countsNew;         // the new row's state is added to its article
    int since = 4;
};
inline constexpr Trigger kTotalsTriggers[] = {
    {"article_totals_on_insert", "INSERT", false, true},
    {"article_totals_on_update",
     "UPDATE OF article, filled_at, submitted_at, failed_at, refused_at", true, true},
    {"article_totals_on_delete", "DELETE", true, false},
};

// Every column, whichever version added it.
inline constexpr int kEveryVersion = std::numeric_limits<int>::max();

inline QString text(std::string_view part)
{
    return QString::fromLatin1(part.data(), qsizetype(part.size()));
}

// "CREATE TABLE name ( a TYPE, b TYPE, PRIMARY KEY (a)) WITHOUT ROWID", under
// another name when one is given (a copy of the table being built).
inline QString createStatement(const Table& table, std::string_view asName = {})
{
    QString statement =
        QStringLiteral("CREATE TABLE %1 (").arg(text(asName.empty() ? table.name : asName));
    QStringList columns;
    for (const Column& column : table.columns)
        columns.append(QLatin1Char(' ') + text(column.name) + QLatin1Char(' ') + text(column.type));
    if (!table.keyInline)
        columns.append(QStringLiteral(" PRIMARY KEY (%1)").arg(text(table.key)));
    statement += columns.join(QLatin1Char(',')) + QLatin1Char(')');
    if (table.withoutRowid)
        statement += QStringLiteral(" WITHOUT ROWID");
    return statement;
}

inline QString createStatement(const Index& index)
{
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(text(index.name), text(index.table), text(index.columns));
}

// "ALTER TABLE name ADD COLUMN c TYPE" for each column the version added
// to a table it did not create.
inline QStringList addColumnStatements(const Table& table, int version)
{
    QStringList statements;
    for (const Column& column : table.columns) {
        if (column.since == version && table.since < version)
            statements.append(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                                  .arg(text(table.name), text(column.name), text(column.type)));
    }
    return statements;
}

// The table's columns that a journal of the version has, comma-separated.
inline QString columnList(const Table& table, int version)
{
    QStringList names;
    for (const Column& column : table.columns) {
        if (column.since <= version)
            names.append(text(column.name));
    }
    return names.join(QStringLiteral(", "));
}

// A statement that fails unless the table has the version's columns.
inline QString probeStatement(const Table& table, int version)
{
    return QStringLiteral("SELECT %1 FROM %2 LIMIT 0")
        .arg(columnList(table, version), text(table.name));
}

// A statement that fails unless the table is there with its key.
inline QString keyProbeStatement(const Table& table)
{
    return QStringLiteral("SELECT %1 FROM %2 LIMIT 0").arg(text(table.key), text(table.name));
}

// "INSERT OR REPLACE INTO name (a, b) VALUES (?, ?)", with every column.
inline QString replaceStatement(const Table& table)
{
    const QString names = columnList(table, kEveryVersion);
    QStringList marks;
    for (qsizetype i = 0; i < qsizetype(table.columns.size()); ++i)
        marks.append(QStringLiteral("?"));
    return QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
        .arg(text(table.name), names, marks.join(QStringLiteral(", ")));
}

// "state condition" as 0 or 1 for each state, in kRecordStateCounts' order,
// joined by `separator`, each made by `part` from the column's name and
// the condition on the named row.
template <typename Part>
QString eachStateCount(const QString& row, const QString& separator, Part part)
{
    QStringList parts;
    for (const RecordStateCount& count : kRecordStateCounts)
        parts.append(part(text(count.column),
                          QLatin1Char('(') + text(count.condition).arg(row) + QLatin1Char(')')));
    return parts.join(separator);
}

// The statements of a trigger on site_records: the old row's state taken
// off its article, the new row's added to its (an article's row made
// when it has none), and the row of an article left without records
// removed, so that article_totals holds exactly the articles with records.
inline QString createStatement(const Trigger& trigger)
{
    const QString states = eachStateCount(
        {}, QStringLiteral(", "), [](const QString& column, const QString&) { return column; });
    QString body;
    if (trigger.countsOld) {
        body += QStringLiteral("UPDATE article_totals SET %1 WHERE article = OLD.article; ")
                    .arg(eachStateCount(QStringLiteral("OLD"), QStringLiteral(", "),
                                        [](const QString& column, const QString& condition) {
                                            return column + QStringLiteral(" = ") + column +
                                                   QStringLiteral(" - ") + condition;
                                        }));
        body +=
            QStringLiteral("DELETE FROM article_totals WHERE article = OLD.article AND NOT"
                           " EXISTS (SELECT 1 FROM site_records WHERE article = OLD.article); ");
    }
    if (trigger.countsNew) {
        body += QStringLiteral("INSERT INTO article_totals (article, %1) VALUES (NEW.article, %2)"
                               " ON CONFLICT (article) DO UPDATE SET %3; ")
                    .arg(states,
                         eachStateCount(
                             QStringLiteral("NEW"), QStringLiteral(", "),
                             [](const QString&, const QString& condition) { return condition; }),
                         eachStateCount({}, QStringLiteral(", "),
                                        [](const QString& column, const QString&) {
                                            return column + QStringLiteral(" = ") + column +
                                                   QStringLiteral(" + excluded.") + column;
                                        }));
    }
    return QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON site_records BEGIN %3END")
        .arg(text(trigger.name), text(trigger.event), body);
}

// The totals of every article, counted from site_records as they stand:
// the rows article_totals holds, for a journal that had none, or to read
// one of an earlier version. `from`: the rows, when not site_records'
// own (a journal of the second version has no refusals).
inline QString countTotalsStatement(const QString& from = QStringLiteral("site_records"))
{
    return QStringLiteral("SELECT article, %1 FROM %2 AS site_records GROUP BY article")
        .arg(eachStateCount(QStringLiteral("site_records"), QStringLiteral(", "),
                            [](const QString& column, const QString& condition) {
                                return QStringLiteral("sum(") + condition +
                                       QStringLiteral(") AS ") + column;
                            }),
             from);
}

// "INSERT INTO name (a, b) VALUES (?, ?) ON CONFLICT (key) DO UPDATE SET
// b = excluded.b": a whole row written over the one with its key as an
// update, which the triggers on the table see as one (a REPLACE would
// delete the old row unseen).
inline QString upsertStatement(const Table& table)
{
    const QString names = columnList(table, kEveryVersion);
    QStringList marks;
    QStringList updates;
    const QStringList keys = text(table.key).split(QStringLiteral(", "));
    for (const Column& column : table.columns) {
        marks.append(QStringLiteral("?"));
        if (!keys.contains(text(column.name)))
            updates.append(QStringLiteral("%1 = excluded.%1").arg(text(column.name)));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5")
        .arg(text(table.name), names, marks.join(QStringLiteral(", ")), text(table.key),
             updates.join(QStringLiteral(", ")));
}

} // namespace quillcast::journal_schema
