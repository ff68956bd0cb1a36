#include "journal/Journal.h"

#include "journal/JournalSchema.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <optional>

namespace quillcast {

namespace {

namespace schema = journal_schema;

// The name each kind of event is stored under in the log: the file's words,
// which every version reads alike.
struct EventName
{
    JournalEvent event;
    const char* name;
};

constexpr EventName kEventNames[] = {
    {JournalEvent::Filled, "filled"},           {JournalEvent::Submitted, "submitted"},
    {JournalEvent::Answered, "answered"},       {JournalEvent::Failed, "failed"},
    {JournalEvent::SignedUp, "signed-up"},      {JournalEvent::LoggedIn, "logged-in"},
    {JournalEvent::Checked, "checked"},         {JournalEvent::Refused, "refused"},
    {JournalEvent::CategoryChosen, "category"}, {JournalEvent::PenNameAnswered, "pen-name"},
};

QLatin1String eventName(JournalEvent event)
{
    for (const EventName& entry : kEventNames) {
        if (entry.event == event)
            return QLatin1String(entry.name);
    }
    return {};
}

// The kind a stored name stands for; nothing for a name this version does
// not know (from a later one), which the fold passes over.
std::optional<JournalEvent> eventFromName(QStringView name)
{
    for (const EventName& entry : kEventNames) {
        if (name == QLatin1String(entry.name))
            return entry.event;
    }
    return std::nullopt;
}

// The names as an SQL list, "('checked', 'category')", for statements that
// pick events by kind.
QString sqlKinds(std::initializer_list<JournalEvent> events)
{
    QStringList quoted;
    for (JournalEvent event : events)
        quoted.append(QLatin1Char('\'') + eventName(event) + QLatin1Char('\''));
    return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The kinds that never change a site's record of an article: checks belong
// to the site, the others have tables of their own.
QString sqlKindsBesideRecords()
{
    return sqlKinds(
        {JournalEvent::Checked, JournalEvent::CategoryChosen, JournalEvent::PenNameAnswered});
}

// Times are converted to UTC before they become text, so 14:30 at two hours ahead of UTC is stored
// as 12:30:00.000Z. readTime depends on this form for its quick path.
QString storedTime(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

// An empty text gives an invalid QDateTime, which is how a record says that an event has not
// happened. It is the counterpart of storedTimeOrEmpty.
QDateTime readTime(const QString& text)
{
    if (text.isEmpty())
        return {};
    // The journal writes "yyyy-MM-ddTHH:mm:ss.zzzZ"; read by hand, which is
    // many times faster than the general parser, with that as the fallback.
    if (text.size() == 24 && text.at(4) == u'-' && text.at(10) == u'T' && text.at(23) == u'Z') {
        // Reads a run of digits, building the value from the left: "123" goes 1, 12, 123. A
        // character that is no digit gives -1, which is out of range for a month, a day or a part
        // of the time, so the validity test below then sends the text to the general parser.
        const auto number = [&text](int from, int length) {
            int value = 0;
            for (int i = from; i < from + length; ++i) {
                const int digit = text.at(i).unicode() - '0';
                if (digit < 0 || digit > 9)
                    return -1;
                value = value * 10 + digit;
            }
            return value;
        };
        // The offsets follow the fixed layout: "2024-03-05T07:08:09.123Z" gives 2024, 3 and 5 for
        // the date, then 7, 8, 9 and 123 for the time. A change to the format in storedTime has to
        // be matched here.
        const QDate date(number(0, 4), number(5, 2), number(8, 2));
        const QTime time(number(11, 2), number(14, 2), number(17, 2), number(20, 3));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // A text without a zone is parsed as local time. This relabels the same clock reading as UTC
    // and does not shift it.
    at.setTimeSpec(Qt::UTC);
    return at;
}

// What one event of the log does to the record of its site: the later
// event wins, in the order the log holds them.
void foldEvent(SiteRecord& record, const QString& kind, const QDateTime& at, const QString& state,
               const QString& detail)
{
    const std::optional<JournalEvent> event = eventFromName(kind);
    if (!event)
        return;
    switch (*event) {
    case JournalEvent::Filled:
        record.filledAt = at;
        break;
    case JournalEvent::Submitted:
        record.submittedAt = at;
        record.answerTitle.clear();
        // An accepted post replaces an earlier refusal; the log keeps both.
        record.refusedAt = {};
        record.refusal.clear();
        break;
    case JournalEvent::Refused:
        record.refusedAt = at;
        record.refusal = detail;
        break;
    case JournalEvent::Answered:
        record.answerTitle = detail;
        break;
    case JournalEvent::Failed:
        record.failedAt = at;
        record.failure = detail;
        break;
    case JournalEvent::SignedUp:
        record.signedUpAt = at;
        break;
    case JournalEvent::LoggedIn:
        record.loggedInAt = at;
        break;
    case JournalEvent::Checked:
        record.checkedAt = at;
        record.checkState = state;
        record.checkDetail = detail;
        break;
    case JournalEvent::CategoryChosen:
    case JournalEvent::PenNameAnswered:
        break;
    }
}

QString storedTimeOrEmpty(const QDateTime& at)
{
    // An invalid time becomes an empty string rather than a null one, because the time columns are
    // declared NOT NULL. Reading it back gives an invalid time again.
    return at.isValid() ? storedTime(at) : QStringLiteral("");
}

// The columns of site_records that an event of the kind sets, with the
// values it sets them to.
QList<std::pair<const char*, QString>> recordColumns(JournalEvent event, const QString& at,
                                                     const QString& detail)
{
    switch (event) {
    case JournalEvent::Filled:
        return {{"filled_at", at}};
    case JournalEvent::Submitted:
        // A new submission has no answer yet, and replaces a refusal.
        return {{"submitted_at", at},
                {"answer_title", QStringLiteral("")},
                {"refused_at", QStringLiteral("")},
                {"refusal", QStringLiteral("")}};
    case JournalEvent::Refused:
        return {{"refused_at", at}, {"refusal", detail}};
    case JournalEvent::Answered:
        return {{"answer_title", detail}};
    case JournalEvent::Failed:
        return {{"failed_at", at}, {"failure", detail}};
    case JournalEvent::SignedUp:
        return {{"signed_up_at", at}};
    case JournalEvent::LoggedIn:
        return {{"logged_in_at", at}};
    case JournalEvent::Checked:
    case JournalEvent::CategoryChosen:
    case JournalEvent::PenNameAnswered:
        break;
    }
    return {};
}

// Runs one statement; false with the reason when it fails.
bool exec(QSqlDatabase& db, const QString& statement, QString& problem)
{
    // The problem text is written on failure alone, so callers can chain calls with && and find
    // the reason of the first one that failed.
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    problem = query.lastError().text();
    return false;
}

// A null QString would be bound as SQL NULL.
QString notNull(const QString& text)
{
    // The text columns are NOT NULL, so a null binding would make SQLite refuse the whole row. A
    // null text and an empty one are therefore stored alike.
    return text.isNull() ? QStringLiteral("") : text;
}

// The fields of a site's record that site_records holds, each by the name
// of its column: a time or a text.
struct RecordField
{
    const char* column;
    QDateTime SiteRecord::*time = nullptr;
    QString SiteRecord::*text = nullptr;
};

constexpr RecordField kRecordFields[] = {
    {"filled_at", &SiteRecord::filledAt},
    {"submitted_at", &SiteRecord::submittedAt},
    {"answer_title", nullptr, &SiteRecord::answerTitle},
    {"failed_at", &SiteRecord::failedAt},
    {"failure", nullptr, &SiteRecord::failure},
    {"signed_up_at", &SiteRecord::signedUpAt},
    {"logged_in_at", &SiteRecord::loggedInAt},
    {"refused_at", &SiteRecord::refusedAt},
    {"refusal", nullptr, &SiteRecord::refusal},
};

// Every field names a column of site_records, and every column but the
// key has its field: the two tables cannot drift apart unnoticed.
constexpr bool recordFieldsMatchColumns()
{
    for (const RecordField& field : kRecordFields) {
        bool found = false;
        for (const schema::Column& column : schema::kSiteRecordColumns)
            found = found || column.name == field.column;
        if (!found)
            return false;
    }
    return std::size(kRecordFields) + 2 == std::size(schema::kSiteRecordColumns);
}
static_assert(recordFieldsMatchColumns(), "kRecordFields and site_records' columns differ");

// The stored text of the named column of the record, or null when the
// record holds no such column.
QString storedField(const SiteRecord& r, std::string_view column)
{
    for (const RecordField& field : kRecordFields) {
        if (column != field.column)
            continue;
        return field.time ? storedTimeOrEmpty(r.*field.time) : notNull(r.*field.text);
    }
    return {};
}

// Runs a prepared statement; false with the reason when it fails.
bool execPrepared(QSqlQuery& query, QString& problem)
{
    if (query.exec())
        return true;
    problem = query.lastError().text();
    return false;
}

// Writes the whole current record of one (article, site).
bool writeRecord(QSqlDatabase& db, const QString& article, const QString& site, const SiteRecord& r,
                 QString& problem)
{
    QSqlQuery query(db);
    query.prepare(schema::upsertStatement(schema::kSiteRecords));
    for (const schema::Column& column : schema::kSiteRecords.columns) {
        if (column.name == "article")
            query.addBindValue(notNull(article));
        else if (column.name == "site")
            query.addBindValue(notNull(site));
        else
            query.addBindValue(notNull(storedField(r, column.name)));
    }
    return execPrepared(query, problem);
}

// Replaces a row of the table; the values in the order of its columns.
bool replaceRow(QSqlDatabase& db, const schema::Table& table, const QStringList& values,
                QString& problem)
{
    Q_ASSERT(values.size() == qsizetype(table.columns.size()));
    QSqlQuery query(db);
    query.prepare(schema::replaceStatement(table));
    for (const QString& value : values)
        query.addBindValue(notNull(value));
    return execPrepared(query, problem);
}

bool writeCheck(QSqlDatabase& db, const QString& site, const QString& at, const QString& state,
                const QString& detail, QString& problem)
{
    return replaceRow(db, schema::kSiteChecks, {site, at, state, detail}, problem);
}

bool createTable(QSqlDatabase& db, const schema::Table& table, QString& problem)
{
    return exec(db, schema::createStatement(table), problem);
}

bool createIndex(QSqlDatabase& db, const schema::Index& index, QString& problem)
{
    return exec(db, schema::createStatement(index), problem);
}

// The category the author chose at each site for each article, the
// latest; found by site, and by time across sites.
bool createCategoryChoices(QSqlDatabase& db, QString& problem)
{
    return createTable(db, schema::kCategoryChoices, problem) &&
           createIndex(db, schema::kCategoryChoicesByTime, problem) &&
           createIndex(db, schema::kCategoryChoicesBySite, problem);
}

// What each site answered for good to each pen name.
bool createPenNameAnswers(QSqlDatabase& db, QString& problem)
{
    return createTable(db, schema::kPenNameAnswers, problem);
}

bool writePenNameAnswer(QSqlDatabase& db, const QString& site, const QString& penName,
                        const QString& answer, const QString& at, QString& problem)
{
    return replaceRow(db, schema::kPenNameAnswers, {site, penName, answer, at}, problem);
}

bool writeCategoryChoice(QSqlDatabase& db, const QString& article, const QString& site,
                         const QString& at, const QString& value, const QString& text,
                         QString& problem)
{
    return replaceRow(db, schema::kCategoryChoices, {article, site, at, value, text}, problem);
}

// Each article's totals, counted from site_records as they stand, then
// kept by triggers with each change of them, in the caller's transaction;
// with the lookup of a site's records.
bool createArticleTotals(QSqlDatabase& db, QString& problem)
{
    if (!createTable(db, schema::kArticleTotals, problem) ||
        !exec(db,
              QStringLiteral("INSERT INTO article_totals (article, %1) %2")
                  .arg(schema::eachStateCount(
                           {}, QStringLiteral(", "),
                           [](const QString& column, const QString&) { return column; }),
                       schema::countTotalsStatement()),
              problem) ||
        !createIndex(db, schema::kSiteRecordsBySite, problem))
        return false;
    for (const schema::Trigger& trigger : schema::kTotalsTriggers) {
        if (!exec(db, schema::createStatement(trigger), problem))
            return false;
    }
    return true;
}

// The tables that hold the current state beside the log: one row per
// (article, site) that has events, one per checked site.
bool createCurrentState(QSqlDatabase& db, QString& problem, bool withLogIndex = true)
{
    return createTable(db, schema::kSiteRecords, problem) && createCategoryChoices(db, problem) &&
           createPenNameAnswers(db, problem) && createTable(db, schema::kSiteChecks, problem) &&
           createArticleTotals(db, problem) &&
           (!withLogIndex || createIndex(db, schema::kEventsByKindSite, problem));
}

// The position of each named column in the query's rows, looked up once.
template <std::size_t N>
std::array<int, N> columnsAt(const QSqlQuery& query, const std::array<const char*, N>& names)
{
    const QSqlRecord record = query.record();
    std::array<int, N> at{};
    for (std::size_t i = 0; i < N; ++i)
        at[i] = record.indexOf(QLatin1String(names[i]));
    return at;
}

// The text of a column of the current row; empty for a column not there.
QString textAt(const QSqlQuery& query, int at)
{
    return at < 0 ? QString() : query.value(at).toString();
}

// Folds the rows of a query of events, each under the key the rows give.
template <typename Key>
void foldRows(QSqlQuery& query, QHash<Key, SiteRecord>& records,
              const std::function<Key(const QSqlQuery&)>& keyOf)
{
    const auto at = columnsAt(query, std::array{"kind", "at", "state", "detail"});
    while (query.next())
        foldEvent(records[keyOf(query)], textAt(query, at[0]), readTime(textAt(query, at[1])),
                  textAt(query, at[2]), textAt(query, at[3]));
}

// Folds the rows of a query of events, each into the record of its site.
void foldBySite(QSqlQuery& query, QHash<QString, SiteRecord>& records)
{
    const int site = query.record().indexOf(QStringLiteral("site"));
    foldRows<QString>(query, records, [site](const QSqlQuery& row) { return textAt(row, site); });
}

// Builds the current state of a journal that has only its log, and lets
// go of all but the latest checks of each site. Each field of a record is
// set by the latest event of its kind (an answer's title is cleared by a
// later submission), so folding the latest event of each kind, in the
// log's order, gives what folding the whole log gives; SQLite finds those
// in one pass. Runs inside the caller's transaction.
bool foldLogIntoCurrentState(QSqlDatabase& db, QString& problem)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // A bare column beside max() comes from the row holding the maximum.
    if (!query.exec(
            QStringLiteral(
                "SELECT article, site, kind, at, state, detail, max(id) AS latest FROM events"
                " WHERE kind NOT IN %1 GROUP BY article, site, kind ORDER BY latest")
                .arg(sqlKindsBesideRecords()))) {
        problem = query.lastError().text();
        return false;
    }
    QHash<std::pair<QString, QString>, SiteRecord> records;
    const auto key = columnsAt(query, std::array{"article", "site"});
    foldRows<std::pair<QString, QString>>(query, records, [&key](const QSqlQuery& row) {
        return std::pair{textAt(row, key[0]), textAt(row, key[1])};
    });
    query.finish();
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!writeRecord(db, it.key().first, it.key().second, it.value(), problem))
            return false;
    }
    if (!exec(db,
              QStringLiteral("INSERT INTO site_checks (site, checked_at, state, detail)"
                             " SELECT site, at, state, detail FROM"
                             " (SELECT site, at, state, detail, max(id) FROM events"
                             " WHERE kind = '%1' GROUP BY site)")
                  .arg(eventName(JournalEvent::Checked)),
              problem))
        return false;
    // The log is copied without the older checks rather than thinned in
    // place: a million deletions through two indexes take many times as
    // long as a copy of what stays.
    return exec(db, schema::createStatement(schema::kEvents, "events_kept"), problem) &&
           exec(db,
                QStringLiteral("INSERT INTO events_kept SELECT * FROM events WHERE kind <> "
                               "'%1' OR id IN (SELECT id FROM (SELECT id, row_number()"
                               " OVER (PARTITION BY site ORDER BY id DESC) AS newer FROM events"
                               " WHERE kind = '%1') WHERE newer <= %2) ORDER BY id")
                    .arg(eventName(JournalEvent::Checked))
                    .arg(Journal::kChecksKept),
                problem) &&
           exec(db, QStringLiteral("DROP TABLE events"), problem) &&
           exec(db, QStringLiteral("ALTER TABLE events_kept RENAME TO events"), problem) &&
           createIndex(db, schema::kEventsByArticle, problem) &&
           createIndex(db, schema::kEventsByKindSite, problem);
}

// Whether every table of the version is there with the version's columns.
bool hasTablesOf(QSqlQuery& query, int version)
{
    for (const schema::Table* table : schema::kTables) {
        if (table->since <= version && !query.exec(schema::probeStatement(*table, version)))
            return false;
    }
    return true;
}

// Adds to the table the columns the version brought.
bool addColumns(QSqlDatabase& db, const schema::Table& table, int version, QString& problem)
{
    for (const QString& statement : schema::addColumnStatements(table, version)) {
        if (!exec(db, statement, problem))
            return false;
    }
    return true;
}

// Whether the file and its folder can be written, as the process's rights
// stand (the file is opened for writing, nothing is written).
bool canWriteBeside(const QString& path)
{
    // ReadWrite would create a missing file, so both callers make sure that the file exists before
    // they ask.
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    // SQLite needs to create its -wal and -shm files in the folder, and setting a journal aside
    // renames within it, so write access to the file alone is not enough. The probe file is
    // removed when the object goes out of scope.
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.journal-probe-XXXXXX"));
    return probe.open();
}

// Checks the file's integrity and reads its version; false with the reason
// when either fails. The query stays usable for the caller.
bool checkedVersion(QSqlQuery& query, QString& problem, int& version, bool pagesChecked = false)
{
    // The page check reads through the whole database, which is slow on a large one, so a caller
    // that has already done it can skip it.
    if (pagesChecked) {
        // A file that is no database at all still fails at its version.
    } else if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        problem = query.lastError().text();
        return false;
    } else if (query.value(0).toString() != QLatin1String("ok")) {
        // A sound file gives the single row "ok". Otherwise the rows describe the damage, and the
        // first of them goes into the message.
        problem = QStringLiteral("the file is damaged (%1)").arg(query.value(0).toString());
        return false;
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        problem = query.lastError().text();
        return false;
    }
    version = query.value(0).toInt();
    return true;
}

// Whether an open connection holds a journal this version reads, without
// writing anything.
bool readableJournal(QSqlDatabase& db, QString& problem)
{
    QSqlQuery query(db);
    int version = 0;
    if (!checkedVersion(query, problem, version))
        return false;
    if (version < 1 || version > Journal::kVersion ||
        !query.exec(schema::probeStatement(schema::kEvents, version)) ||
        (version >= 2 && (!query.exec(schema::keyProbeStatement(schema::kSiteRecords)) ||
                          !query.exec(schema::keyProbeStatement(schema::kSiteChecks))))) {
        problem = QStringLiteral("the file is not a submission journal this version reads");
        return false;
    }
    return true;
}

// A FIFO, a socket, a device or a folder where the journal should be:
// opening one can wait for ever (a FIFO blocks until a writer comes) or
// fails in SQLite's words, so it is never opened, only moved aside, whole.
bool isSpecialFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

// Renames the file and its log to a dated name beside it; the new name, or
// empty when it could not be moved.
QString moveAside(const QString& path)
{
    const QString aside =
        path + QStringLiteral(".set-aside-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    if (!QFile::rename(path, aside))
        return {};
    for (const char* suffix : {"-wal", "-shm"}) {
        const QString part = path + QLatin1String(suffix);
        if (QFile::exists(part))
            QFile::rename(part, aside + QLatin1String(suffix));
    }
    return aside;
}

QString nextConnectionName()
{
    // Qt registers connections by name for the whole process, and adding one under a name in use
    // replaces the old one. The atomic counter keeps the names apart across journals and threads,
    // starting with "quillcast-journal-1".
    static std::atomic<int> counter{0};
    return QStringLiteral("quillcast-journal-%1").arg(++counter);
}

// Adds the UTF-8 of the text to the hash, a piece at a time.
void addUtf8(QCryptographicHash& hash, QStringView text)
{
    // A surrogate pair is never cut between two pieces, and each piece is
    // encoded on its own as the whole text was, so the pieces' bytes run
    // together into the whole text's. QStringView::toUtf8() it is, not a
    // QStringEncoder: that writes a lone surrogate as U+FFFD where
    // toUtf8() writes '?', and the keys stored must not change.
    for (qsizetype at = 0; at < text.size();) {
        qsizetype length = std::min(kDigestPiece, text.size() - at);
        const qsizetype next = at + length;
        if (next < text.size() && text.at(next - 1).isHighSurrogate() &&
            text.at(next).isLowSurrogate())
            ++length;
        hash.addData(text.sliced(at, length).toUtf8());
        at += length;
    }
}

} // namespace

QString articleDigest(const QString& title, const QString& body)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A long body is not made into one more copy of itself in UTF-8.
    addUtf8(hash, title);
    hash.addData(QByteArrayView("\0", 1));
    addUtf8(hash, body);
    return QString::fromLatin1(hash.result().toHex());
}

Journal::Journal() = default;

Journal::~Journal()
{
    close();
}

bool Journal::isOpen() const
{
    // The false argument stops QSqlDatabase::database from opening the connection by itself, which
    // would make a closed one appear open.
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

void Journal::close()
{
    // An empty name means that nothing is open, so closing twice does no harm and the open methods
    // can start with a close.
    if (m_connection.isEmpty())
        return;
    {
        // The handle lives in its own block because removeDatabase expects no QSqlDatabase or
        // query to refer to the connection any more. The same pattern returns wherever a
        // connection is dropped.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_readOnly = false;
    m_version = 0;
}

Journal::OpenOutcome Journal::openReadOnly(const QString& path)
{
    // Callers close the journal first, since success overwrites m_connection. If both modes fail,
    // the outcome carries the problem of the second.
    OpenOutcome outcome;
    // A journal in WAL mode needs its -shm file to be read; where that
    // cannot be made, the file is read as it stands, as unchanging.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const QString name = nextConnectionName();
        bool readable = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
            // The path is given as a URI so that the mode can follow the question mark. Encoding
            // keeps special characters of the path out of the URI's syntax: a file named "a?b"
            // becomes "a%3Fb", and its question mark does not start the options.
            db.setDatabaseName(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) +
                               QLatin1Char('?') + QLatin1String(mode));
            if (db.open())
                readable = readableJournal(db, outcome.problem);
            else
                outcome.problem = db.lastError().text();
            if (!readable)
                db.close();
        }
        if (readable) {
            m_connection = name;
            m_readOnly = true;
            {
                QSqlQuery query(QSqlDatabase::database(name, false));
                // The version decides how records are read: below 2 they are folded from the log.
                // Should this query fail, 0 selects folding too, which needs no state tables.
                m_version = query.exec(QStringLiteral("PRAGMA user_version")) && query.next()
                                ? query.value(0).toInt()
                                : 0;
            }
            outcome.opened = true;
            outcome.readOnly = true;
            // The first mode may have left its reason here before the second one succeeded.
            outcome.problem.clear();
            return outcome;
        }
        QSqlDatabase::removeDatabase(name);
    }
    return outcome;
}

bool Journal::needsUpgrade(const QString& path)
{
    if (!QFile::exists(path) || isSpecialFile(path) || !canWriteBeside(path))
        return false;
    const QString name = nextConnectionName();
    int version = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
                version = query.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return version >= 1 && version < kVersion;
}

Journal::OpenOutcome Journal::openBeside(const QString& path)
{
    close();
    OpenOutcome outcome;
    if (!QFile::exists(path) || isSpecialFile(path)) {
        outcome.problem = QStringLiteral("no journal at %1").arg(path);
        return outcome;
    }
    const QString name = nextConnectionName();
    bool usable = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            usable = query.exec(QStringLiteral("PRAGMA user_version")) && query.next() &&
                     query.value(0).toInt() == kVersion;
            query.finish();
            if (!usable)
                outcome.problem = QStringLiteral("the journal is not of this version");
            // The setting is per connection; the file's mode (WAL) is kept.
            usable = usable && exec(db, QStringLiteral("PRAGMA synchronous=FULL"), outcome.problem);
        } else {
            outcome.problem = db.lastError().text();
        }
        if (!usable)
            db.close();
    }
    if (!usable) {
        QSqlDatabase::removeDatabase(name);
        return outcome;
    }
    m_connection = name;
    m_version = kVersion;
    outcome.opened = true;
    return outcome;
}

Journal::OpenOutcome Journal::openForReading(const QString& path)
{
    close();
    if (!QFile::exists(path) || isSpecialFile(path)) {
        OpenOutcome outcome;
        outcome.problem = QStringLiteral("no journal at %1").arg(path);
        return outcome;
    }
    return openReadOnly(path);
}

Journal::OpenOutcome Journal::open(const QString& path, bool pagesChecked)
{
    close();
    OpenOutcome special;
    if (isSpecialFile(path)) {
        special.problem = QStringLiteral("the file is not a regular file (a folder, a FIFO,"
                                         " a socket or a device)");
        special.trouble = OpenOutcome::Trouble::NotAJournal;
        special.setAsidePath = moveAside(path);
        if (special.setAsidePath.isEmpty())
            return special;
    }
    // A journal that cannot be written is still read; it is never set
    // aside, since it may be whole.
    if (QFile::exists(path) && !canWriteBeside(path))
        return openReadOnly(path);
    OpenOutcome outcome;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const QString name = nextConnectionName();
        QString problem;
        OpenOutcome::Trouble trouble = OpenOutcome::Trouble::None;
        bool usable = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            if (!db.open()) {
                // Nothing can be written there; the file, if any, stays.
                outcome.problem = db.lastError().text();
                db = {};
                QSqlDatabase::removeDatabase(name);
                return outcome;
            }
            m_connection = name;
            usable = prepareSchema(problem, trouble, pagesChecked && attempt == 0);
        }
        if (usable) {
            outcome.opened = true;
            if (!special.setAsidePath.isEmpty()) {
                outcome.problem = special.problem;
                outcome.trouble = special.trouble;
                outcome.setAsidePath = special.setAsidePath;
            }
            return outcome;
        }
        close();
        if (attempt > 0 || !QFile::exists(path)) {
            outcome.problem = problem;
            return outcome;
        }
        // Set the unreadable file aside under a dated name, with its log,
        // and start a new one in its place.
        const QString aside = moveAside(path);
        if (aside.isEmpty()) {
            outcome.problem = problem;
            return outcome;
        }
        outcome.problem = problem;
        outcome.trouble = trouble;
        outcome.setAsidePath = aside;
    }
    return outcome;
}

bool Journal::prepareSchema(QString& problem, OpenOutcome::Trouble& trouble, bool pagesChecked)
{
    using Trouble = OpenOutcome::Trouble;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    trouble = Trouble::Damaged;
    // A file that is not an SQLite database fails here already.
    int version = 0;
    if (!checkedVersion(query, problem, version, pagesChecked)) {
        // SQLITE_NOTADB: no database at all, rather than a damaged one.
        if (query.lastError().nativeErrorCode() == QLatin1String("26"))
            trouble = Trouble::NotAJournal;
        return false;
    }
    if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next()) {
        problem = query.lastError().text();
        return false;
    }
    const bool empty = query.value(0).toInt() == 0;
    // An unfinished read would hold a transaction open.
    query.finish();
    if (version == 0 && !empty) {
        problem = QStringLiteral("the file is not a submission journal");
        trouble = Trouble::NotAJournal;
        return false;
    }
    if (version > kVersion) {
        problem = QStringLiteral("the file was written by a newer version (%1)").arg(version);
        trouble = Trouble::Newer;
        return false;
    }
    trouble = Trouble::Damaged;
    if (!exec(db, QStringLiteral("PRAGMA journal_mode=WAL"), problem) ||
        !exec(db, QStringLiteral("PRAGMA synchronous=FULL"), problem))
        return false;
    if (version == 0) {
        // Created in one transaction: a kill leaves either no table and
        // version 0, or both.
        if (!db.transaction()) {
            problem = db.lastError().text();
            return false;
        }
        if (!createTable(db, schema::kEvents, problem) ||
            !createIndex(db, schema::kEventsByArticle, problem) ||
            !createCurrentState(db, problem) ||
            !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kVersion), problem)) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            problem = db.lastError().text();
            return false;
        }
        m_version = kVersion;
        return true;
    }
    // This version's tables must be there with their columns.
    if (!hasTablesOf(query, version)) {
        problem = QStringLiteral("the file is not a submission journal");
        trouble = Trouble::NotAJournal;
        return false;
    }
    query.finish();
    if (version == 2 || version == 3) {
        // Refusals and categories join the current state (two columns and
        // a table), and each article's totals are counted from the records,
        // in one transaction, whatever the length of the log.
        if (!db.transaction()) {
            problem = db.lastError().text();
            return false;
        }
        if ((version == 2 &&
             (!addColumns(db, schema::kSiteRecords, 3, problem) ||
              !createCategoryChoices(db, problem) || !createPenNameAnswers(db, problem))) ||
            !createArticleTotals(db, problem) ||
            !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kVersion), problem)) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            problem = db.lastError().text();
            return false;
        }
    }
    if (version == 1) {
        // A journal of the log alone gets its current state, in one
        // transaction: a kill leaves it as it was, to be done again.
        if (!db.transaction()) {
            problem = db.lastError().text();
            return false;
        }
        if (!createCurrentState(db, problem, false) || !foldLogIntoCurrentState(db, problem) ||
            !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kVersion), problem)) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            problem = db.lastError().text();
            return false;
        }
        // Most of a long history is checks let go: the file gives their
        // room back. Not done, it only stays larger; a kill leaves it whole.
        if (query.exec(QStringLiteral("PRAGMA freelist_count")) && query.next() &&
            query.value(0).toLongLong() > 256) {
            query.finish();
            QString ignored;
            exec(db, QStringLiteral("VACUUM"), ignored);
        }
        query.finish();
    }
    m_version = kVersion;
    trouble = Trouble::None;
    return true;
}

bool Journal::record(const QString& article, const QString& site, JournalEvent event,
                     const QDateTime& at, const QString& state, const QString& detail)
{
    // A single event is a list of one, so it gets its own transaction. Several events that belong
    // together should go through recordAll in one call.
    return recordAll({JournalEntry{article, site, event, at, state, detail}});
}

// On true, the handle passed in refers to a connection with an open transaction, which the caller
// must commit or roll back. On false, m_lastError says why and there is nothing to undo.
bool Journal::beginWrite(QSqlDatabase& db)
{
    if (!isOpen()) {
        m_lastError = QCoreApplication::translate("quillcast::Journal", "the journal is not open");
        return false;
    }
    if (m_readOnly) {
        m_lastError =
            QCoreApplication::translate("quillcast::Journal", "the journal can only be read");
        return false;
    }
    db = QSqlDatabase::database(m_connection, false);
    // Counted once the journal is known to be open and writable, and before the transaction
    // starts, so a start that fails is counted too.
    ++m_writesBegun;
    if (!db.transaction()) {
        m_lastError = db.lastError().text();
        return false;
    }
    return true;
}

bool Journal::recordAll(const QList<JournalEntry>& entries)
{
    QSqlDatabase db;
    if (!beginWrite(db))
        return false;
    // All entries are kept or none: if the third of five fails, the rollback takes the first two
    // back, with their changes to the state tables. append has already set m_lastError by then. An
    // empty list commits an empty transaction and succeeds.
    for (const JournalEntry& entry : entries) {
        if (!append(entry)) {
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        // The error is read before the rollback, which could replace it. The rollback is needed
        // since SQLite can leave the transaction open after a failed commit, for example when the
        // database is busy, and the next write could not begin.
        m_lastError = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool Journal::append(const JournalEntry& e)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const QString at = storedTime(e.at);
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT INTO events (article, site, kind, at, state, detail)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"));
    query.addBindValue(notNull(e.article));
    query.addBindValue(notNull(e.site));
    query.addBindValue(QString(eventName(e.event)));
    query.addBindValue(at);
    query.addBindValue(notNull(e.state));
    query.addBindValue(notNull(e.detail));
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    if (e.event == JournalEvent::CategoryChosen)
        return writeCategoryChoice(db, e.article, e.site, at, e.state, e.detail, m_lastError);
    if (e.event == JournalEvent::PenNameAnswered)
        return writePenNameAnswer(db, e.site, e.detail, e.state, at, m_lastError);
    if (e.event == JournalEvent::Checked) {
        if (!writeCheck(db, e.site, at, e.state, e.detail, m_lastError))
            return false;
        // The site's older checks go: the latest ones say what it is now.
        query.prepare(QStringLiteral("DELETE FROM events WHERE kind = '%1' AND site = ? AND id <="
                                     " (SELECT id FROM events WHERE kind = '%1' AND site = ?"
                                     " ORDER BY id DESC LIMIT 1 OFFSET ?)")
                          .arg(eventName(JournalEvent::Checked)));
        query.addBindValue(notNull(e.site));
        query.addBindValue(notNull(e.site));
        query.addBindValue(kChecksKept);
    } else {
        const auto columns = recordColumns(e.event, at, notNull(e.detail));
        QStringList names;
        QStringList marks;
        QStringList updates;
        for (const auto& column : columns) {
            names.append(QLatin1String(column.first));
            marks.append(QStringLiteral("?"));
            updates.append(QStringLiteral("%1 = excluded.%1").arg(QLatin1String(column.first)));
        }
        query.prepare(
            QStringLiteral("INSERT INTO site_records (article, site, %1) VALUES (?, ?, %2)"
                           " ON CONFLICT (article, site) DO UPDATE SET %3")
                .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                     updates.join(QStringLiteral(", "))));
        query.addBindValue(notNull(e.article));
        query.addBindValue(notNull(e.site));
        for (const auto& column : columns)
            query.addBindValue(column.second);
    }
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

bool Journal::hasArticleEvents(const QString& article) const
{
    // An empty article is not looked up. A closed journal or a failed query also gives false, so
    // false does not prove that there are no events.
    if (!isOpen() || article.isEmpty())
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT 1 FROM events WHERE article = ? LIMIT 1"));
    query.addBindValue(article);
    return query.exec() && query.next();
}

bool Journal::moveArticle(const QString& from, const QString& to)
{
    if (!isOpen()) {
        m_lastError = QCoreApplication::translate("quillcast::Journal", "the journal is not open");
        return false;
    }
    if (from.isEmpty() || to.isEmpty() || from == to)
        return true;
    QSqlDatabase db;
    if (!beginWrite(db))
        return false;
    const auto failed = [&](const QString& problem) {
        m_lastError = problem;
        db.rollback();
        return false;
    };
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE events SET article = ? WHERE article = ?"));
    query.addBindValue(to);
    query.addBindValue(from);
    if (!query.exec())
        return failed(query.lastError().text());
    // The category chosen at a site stays with the article, the later
    // choice winning where both keys have one.
    query.prepare(QStringLiteral(
        "INSERT OR REPLACE INTO category_choices (article, site, chosen_at, value, text)"
        " SELECT ?, site, chosen_at, value, text FROM category_choices AS old"
        " WHERE old.article = ? AND NOT EXISTS (SELECT 1 FROM category_choices AS new"
        " WHERE new.article = ? AND new.site = old.site AND new.chosen_at > old.chosen_at)"));
    query.addBindValue(to);
    query.addBindValue(from);
    query.addBindValue(to);
    if (!query.exec())
        return failed(query.lastError().text());
    query.prepare(QStringLiteral("DELETE FROM category_choices WHERE article = ?"));
    query.addBindValue(from);
    if (!query.exec())
        return failed(query.lastError().text());
    query.prepare(QStringLiteral("DELETE FROM site_records WHERE article IN (?, ?)"));
    query.addBindValue(to);
    query.addBindValue(from);
    if (!query.exec())
        return failed(query.lastError().text());
    // The two histories now interleave in the log: the article's records
    // are folded from it again, which costs its own events only.
    QHash<QString, SiteRecord> records;
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT site, kind, at, state, detail FROM events"
                                 " WHERE article = ? AND kind NOT IN %1 ORDER BY id")
                      .arg(sqlKindsBesideRecords()));
    query.addBindValue(to);
    if (!query.exec())
        return failed(query.lastError().text());
    foldBySite(query, records);
    query.finish();
    QString problem;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        if (!writeRecord(db, to, it.key(), it.value(), problem))
            return failed(problem);
    }
    if (!db.commit())
        return failed(db.lastError().text());
    return true;
}

QHash<QString, SiteRecord> Journal::foldedRecords(const QString& article) const
{
    QHash<QString, SiteRecord> result;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT site, kind, at, state, detail FROM events"
                                 " WHERE (article = ? AND kind NOT IN %1) OR kind = '%2'"
                                 " ORDER BY id")
                      .arg(sqlKinds({JournalEvent::CategoryChosen, JournalEvent::PenNameAnswered}),
                           eventName(JournalEvent::Checked)));
    query.addBindValue(notNull(article));
    if (!query.exec())
        return result;
    foldBySite(query, result);
    return result;
}

namespace {

// Where a query of site_records has each field of a record; -1 for one a
// journal of its version has no column for (the second had no refusals).
struct RecordRowColumns
{
    int site = -1;
    std::array<int, std::size(kRecordFields)> fields{};
};

RecordRowColumns recordRowColumns(const QSqlQuery& query)
{
    const QSqlRecord record = query.record();
    RecordRowColumns at;
    at.site = record.indexOf(QStringLiteral("site"));
    for (std::size_t i = 0; i < std::size(kRecordFields); ++i)
        at.fields[i] = record.indexOf(QLatin1String(kRecordFields[i].column));
    return at;
}

void readRecordRow(const QSqlQuery& query, const RecordRowColumns& at, SiteRecord& r)
{
    for (std::size_t i = 0; i < std::size(kRecordFields); ++i) {
        const RecordField& field = kRecordFields[i];
        const QString text = textAt(query, at.fields[i]);
        if (field.time)
            r.*field.time = readTime(text);
        else
            r.*field.text = text;
    }
}

std::array<int, 4> checkRowColumns(const QSqlQuery& query)
{
    return columnsAt(query, std::array{"site", "checked_at", "state", "detail"});
}

void readCheckRow(const QSqlQuery& query, const std::array<int, 4>& at, SiteRecord& r)
{
    r.checkedAt = readTime(textAt(query, at[1]));
    r.checkState = textAt(query, at[2]);
    r.checkDetail = textAt(query, at[3]);
}

// The query of a site's checks, every column.
QString checksQuery()
{
    return QStringLiteral("SELECT %1 FROM site_checks")
        .arg(schema::columnList(schema::kSiteChecks, schema::kEveryVersion));
}

} // namespace

QHash<QString, SiteRecord> Journal::records(const QString& article) const
{
    QHash<QString, SiteRecord> result;
    if (!isOpen())
        return result;
    if (m_version < 2)
        return foldedRecords(article);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM site_records WHERE article = ?")
                      .arg(schema::columnList(schema::kSiteRecords, m_version)));
    query.addBindValue(notNull(article));
    if (!query.exec())
        return result;
    const RecordRowColumns recordAt = recordRowColumns(query);
    while (query.next())
        readRecordRow(query, recordAt, result[textAt(query, recordAt.site)]);
    if (!query.exec(checksQuery()))
        return result;
    const auto checkAt = checkRowColumns(query);
    while (query.next())
        readCheckRow(query, checkAt, result[textAt(query, checkAt[0])]);
    return result;
}

SiteRecord Journal::record(const QString& article, const QString& site) const
{
    SiteRecord result;
    if (!isOpen())
        return result;
    if (m_version < 2)
        return foldedRecords(article).value(site);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM site_records WHERE article = ? AND site = ?")
                      .arg(schema::columnList(schema::kSiteRecords, m_version)));
    query.addBindValue(notNull(article));
    query.addBindValue(notNull(site));
    if (query.exec() && query.next())
        readRecordRow(query, recordRowColumns(query), result);
    query.prepare(checksQuery() + QStringLiteral(" WHERE site = ?"));
    query.addBindValue(notNull(site));
    if (query.exec() && query.next())
        readCheckRow(query, checkRowColumns(query), result);
    return result;
}

QString Journal::lastCategoryAt(const QString& site) const
{
    if (!isOpen() || m_version < 3)
        return {};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT text FROM category_choices WHERE site = ?"
                                 " ORDER BY chosen_at DESC LIMIT 1"));
    query.addBindValue(notNull(site));
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

QStringList Journal::recentCategoriesElsewhere(const QString& site, int limit) const
{
    QStringList texts;
    if (!isOpen() || m_version < 3)
        return texts;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT text FROM category_choices WHERE site <> ?"
                                 " GROUP BY text ORDER BY max(chosen_at) DESC LIMIT ?"));
    query.addBindValue(notNull(site));
    query.addBindValue(limit);
    if (!query.exec())
        return texts;
    while (query.next())
        texts.append(query.value(0).toString());
    return texts;
}

RecordState recordState(const SiteRecord& r)
{
    if (r.submittedAt.isValid())
        return RecordState::Submitted;
    // The later of a refusal and a failure, as the list's mark shows it.
    if (r.refusedAt.isValid() && !(r.failedAt.isValid() && r.failedAt > r.refusedAt))
        return RecordState::Refused;
    if (r.failedAt.isValid())
        return RecordState::Failed;
    if (r.filledAt.isValid())
        return RecordState::Filled;
    return RecordState::None;
}

namespace {

void count(ArticleTotals& totals, RecordState state)
{
    switch (state) {
    case RecordState::Filled:
        ++totals.filled;
        break;
    case RecordState::Submitted:
        ++totals.submitted;
        break;
    case RecordState::Refused:
        ++totals.refused;
        break;
    case RecordState::Failed:
        ++totals.failed;
        break;
    case RecordState::None:
        break;
    }
}

} // namespace

QHash<std::pair<QString, QString>, SiteRecord> Journal::allFoldedRecords() const
{
    QHash<std::pair<QString, QString>, SiteRecord> records;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT article, site, kind, at, state, detail FROM events"
                                   " WHERE kind NOT IN %1 ORDER BY id")
                        .arg(sqlKindsBesideRecords())))
        return records;
    const auto key = columnsAt(query, std::array{"article", "site"});
    foldRows<std::pair<QString, QString>>(query, records, [&key](const QSqlQuery& row) {
        return std::pair{textAt(row, key[0]), textAt(row, key[1])};
    });
    return records;
}

QHash<QString, ArticleTotals> Journal::articleTotals() const
{
    QHash<QString, ArticleTotals> totals;
    if (!isOpen())
        return totals;
    if (m_version < 2) {
        const auto records = allFoldedRecords();
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            count(totals[it.key().first], recordState(it.value()));
        return totals;
    }
    // An earlier version keeps no totals: they are counted as the upgrade
    // would count them.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    QString statement = QStringLiteral("SELECT * FROM article_totals");
    if (m_version == 2)
        statement = schema::countTotalsStatement(
            QStringLiteral("(SELECT article, filled_at, submitted_at, failed_at,"
                           " '' AS refused_at FROM site_records)"));
    else if (m_version == 3)
        statement = schema::countTotalsStatement();
    if (!query.exec(statement))
        return totals;
    const auto at =
        columnsAt(query, std::array{"article", "filled", "submitted", "refused", "failed"});
    while (query.next()) {
        ArticleTotals& t = totals[textAt(query, at[0])];
        t.filled = query.value(at[1]).toInt();
        t.submitted = query.value(at[2]).toInt();
        t.refused = query.value(at[3]).toInt();
        t.failed = query.value(at[4]).toInt();
    }
    return totals;
}

QList<SiteArticleRecord> Journal::articlesAt(const QString& site) const
{
    QList<SiteArticleRecord> result;
    if (!isOpen())
        return result;
    if (m_version < 2) {
        QHash<QString, SiteRecord> byArticle;
        QSqlQuery query(QSqlDatabase::database(m_connection, false));
        query.setForwardOnly(true);
        query.prepare(QStringLiteral("SELECT article, kind, at, state, detail FROM events"
                                     " WHERE site = ? AND kind NOT IN %1 ORDER BY id")
                          .arg(sqlKindsBesideRecords()));
        query.addBindValue(notNull(site));
        if (!query.exec())
            return result;
        const int article = query.record().indexOf(QStringLiteral("article"));
        foldRows<QString>(query, byArticle,
                          [article](const QSqlQuery& row) { return textAt(row, article); });
        QStringList articles = byArticle.keys();
        articles.sort();
        for (const QString& key : articles)
            result.append({key, byArticle.value(key)});
        return result;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT article, %1 FROM site_records WHERE site = ?"
                                 " ORDER BY article")
                      .arg(schema::columnList(schema::kSiteRecords, m_version)));
    query.addBindValue(notNull(site));
    if (!query.exec())
        return result;
    const RecordRowColumns at = recordRowColumns(query);
    const int article = query.record().indexOf(QStringLiteral("article"));
    while (query.next()) {
        SiteArticleRecord row{textAt(query, article), {}};
        readRecordRow(query, at, row.record);
        result.append(row);
    }
    return result;
}

QSet<QString> Journal::articleKeys() const
{
    QSet<QString> keys;
    if (!isOpen())
        return keys;
    // Every article event but a category choice makes a record; the totals
    // name each article with records once, without reading the log.
    QString statement;
    if (m_version >= 4)
        statement = QStringLiteral("SELECT article FROM article_totals UNION"
                                   " SELECT article FROM category_choices");
    else
        statement = QStringLiteral("SELECT DISTINCT article FROM events WHERE kind NOT IN %1")
                        .arg(sqlKinds({JournalEvent::Checked, JournalEvent::PenNameAnswered}));
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(statement))
        return keys;
    while (query.next()) {
        const QString key = query.value(0).toString();
        if (!key.isEmpty())
            keys.insert(key);
    }
    return keys;
}

bool Journal::forEachRecord(
    const std::function<bool(const QString&, const QString&, const SiteRecord&)>& each) const
{
    if (!isOpen())
        return false;
    if (m_version < 2) {
        const auto records = allFoldedRecords();
        QList<std::pair<QString, QString>> keys = records.keys();
        std::sort(keys.begin(), keys.end());
        for (const auto& key : keys) {
            if (!each(key.first, key.second, records.value(key)))
                break;
        }
        return true;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT article, %1 FROM site_records ORDER BY article, site")
                        .arg(schema::columnList(schema::kSiteRecords, m_version))))
        return false;
    const RecordRowColumns at = recordRowColumns(query);
    const int article = query.record().indexOf(QStringLiteral("article"));
    while (query.next()) {
        SiteRecord r;
        readRecordRow(query, at, r);
        if (!each(textAt(query, article), textAt(query, at.site), r))
            return true;
    }
    return query.lastError().type() == QSqlError::NoError;
}

QHash<QString, int> Journal::submittedAmong(const QHash<QString, int>& weights) const
{
    QHash<QString, int> counts;
    if (!isOpen())
        return counts;
    if (m_version < 2) {
        const auto records = allFoldedRecords();
        for (auto it = records.cbegin(); it != records.cend(); ++it) {
            if (it.value().submittedAt.isValid())
                counts[it.key().first] += weights.value(it.key().second);
        }
        return counts;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT article, site FROM site_records"
                                   " WHERE submitted_at <> ''")))
        return counts;
    // The article's key repeats row after row: looked up once per article.
    QString article;
    int* tally = nullptr;
    while (query.next()) {
        const auto weight = weights.constFind(query.value(1).toString());
        if (weight == weights.cend())
            continue;
        const QString key = query.value(0).toString();
        if (!tally || key != article) {
            article = key;
            tally = &counts[article];
        }
        *tally += *weight;
    }
    return counts;
}

QDateTime Journal::lastEventAt(const QString& article) const
{
    if (!isOpen())
        return {};
    // The index by article holds each event's id: the latest is one step.
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT at FROM events WHERE article = ? ORDER BY id DESC"
                                 " LIMIT 1"));
    query.addBindValue(notNull(article));
    return query.exec() && query.next() ? readTime(query.value(0).toString()) : QDateTime();
}

QString Journal::penNameAnswer(const QString& site, const QString& penName) const
{
    if (!isOpen() || m_version < 3)
        return {};
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(
        QStringLiteral("SELECT answer FROM pen_name_answers WHERE site = ? AND pen_name = ?"));
    query.addBindValue(notNull(site));
    query.addBindValue(notNull(penName));
    return query.exec() && query.next() ? query.value(0).toString() : QString();
}

} // namespace quillcast
