#pragma once

#include "journal/Journal.h"

#include <QByteArray>
#include <QStringList>

namespace quillcast {

struct JournalCsv
{
    QByteArray text;
    int sites = 0; // how many sites the rows name
};

// The journal of one article as CSV (RFC 4180, UTF-8, CR LF line ends):
// a header, then one row per list entry the article went to, in list
// order, with the entry as the author wrote it and its site key; then the
// sites the journal holds that the list no longer names, with an empty
// entry. Each row ends with the article's state there (submitted, refused,
// failed or filled) and the latest refusal, in the site's words. Times
// are local, ISO 8601 with their UTC offset. A text cell that
// a spreadsheet would take for a formula is prefixed with an apostrophe and
// quoted, since answer titles come from web pages: one that starts with
// = + - @ or a control character, or that has one of = + - @ after a
// separator (a comma, semicolon or tab) a spreadsheet of another locale may
// split the cell at. `entrySites` holds each entry's site key.
JournalCsv journalCsv(const QStringList& entries, const QStringList& entrySites,
                      const QHash<QString, SiteRecord>& records);

struct JournalExport
{
    bool written = false;
    int sites = 0;
    QString problem; // why the file was not written
};

// Writes the article's journal as journalCsv() gives it to `destination`,
// whole or not at all. The records are read from the journal file at
// `journalPath` on a connection of its own, opened for reading only, so
// this runs on any thread while the program goes on writing its events;
// an empty `journalPath` exports a journal with no records.
JournalExport exportJournal(const QString& journalPath, const QString& article,
                            const QStringList& entries, const QStringList& entrySites,
                            const QString& destination);

// The journal of every article as CSV, as journalCsv() writes cells and
// times: a header, then one row per (article, site) record that has a
// fill, a submission, a failure or a refusal, by article key and site:
// the article's title (from `titles`, by key; `unknownTitle` for a key
// none has), its key, the site key, the times and texts of the record and
// the state (submitted, refused, failed or filled, as recordState() says).
// Read from the journal file at `journalPath` on a connection of its own,
// for reading only, and written to `destination` whole or not at all, so
// this runs on any thread. `sites` of the outcome: the rows written.
JournalExport exportWholeJournal(const QString& journalPath, const QHash<QString, QString>& titles,
                                 const QString& unknownTitle, const QString& destination);
// The header exportWholeJournal() writes, its cells in order.
QStringList wholeJournalColumns();

// The name the export suggests for its file: the article's title, made
// safe for a file name on any desktop (its letters and digits; each run of
// blanks and hyphens one hyphen; anything else left out; at most
// kExportTitleLength characters), and the
// day, "quillcast-journal-<title>-2027-01-02.csv"; without the title when
// none of it is left.
inline constexpr int kExportTitleLength = 60;
QString exportFileName(const QString& title, const QDate& day);

// One CSV cell, quoted when it must be, also for the separators of other
// locales (semicolon, tab).
QString csvCell(const QString& text);
// Text from outside as a spreadsheet may take it: one it would run as a
// formula (see journalCsv()) gets an apostrophe in front; any other stays.
QString csvDefused(const QString& text);
// A time as the export writes it: local, ISO 8601, with the UTC offset.
QString csvTime(const QDateTime& at);

} // namespace quillcast
