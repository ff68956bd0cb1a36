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

// In the order a new journal creates them.
inline constexpr const Table* kTables[] = {&kEvents, &kSiteRecords, &kCategoryChoices,
                                           &kPenNameAnswers, &kSiteChecks};

inline constexpr Index kEventsByArticle{"events_by_article", "events", "article", 1};
// Finds a site's older checks when they are let go.
inline constexpr Index kEventsByKindSite{"events_by_kind_site", "events", "kind, site", 2};
// Category choices found by time across sites, and by site.
inline constexpr Index kCategoryChoicesByTime{"category_choices_by_time", "category_choices",
                                              "chosen_at", 3};
inline constexpr Index kCategoryChoicesBySite{"category_choices_by_site", "category_choices",
                                              "site, chosen_at", 3};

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

} // namespace quillcast::journal_schema
