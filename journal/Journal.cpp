#include "journal/Journal.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>
#include <atomic>

namespace quillcast {

namespace {

const char* eventName(JournalEvent event)
{
    switch (event) {
    case JournalEvent::Filled:
        return "filled";
    case JournalEvent::Submitted:
        return "submitted";
    case JournalEvent::Answered:
        return "answered";
    case JournalEvent::Failed:
        return "failed";
    case JournalEvent::SignedUp:
        return "signed-up";
    case JournalEvent::LoggedIn:
        return "logged-in";
    case JournalEvent::Checked:
        return "checked";
    }
    return "";
}

QString storedTime(const QDateTime& at)
{
    return at.toUTC().toString(Qt::ISODateWithMs);
}

QDateTime readTime(const QString& text)
{
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    at.setTimeSpec(Qt::UTC);
    return at;
}

// Runs one statement; false with the reason when it fails.
bool exec(QSqlDatabase& db, const QString& statement, QString& problem)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    problem = query.lastError().text();
    return false;
}

// A null QString would be bound as SQL NULL.
QString notNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Whether the file and its folder can be written, as the process's rights
// stand (the file is opened for writing, nothing is written).
bool canWriteBeside(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    file.close();
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/.journal-probe-XXXXXX"));
    return probe.open();
}

// Checks the file's integrity and reads its version; false with the reason
// when either fails. The query stays usable for the caller.
bool checkedVersion(QSqlQuery& query, QString& problem, int& version)
{
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()) {
        problem = query.lastError().text();
        return false;
    }
    if (query.value(0).toString() != QLatin1String("ok")) {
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
        !query.exec(QStringLiteral("SELECT id, article, site, kind, at, state, detail"
                                   " FROM events LIMIT 0"))) {
        problem = QStringLiteral("the file is not a submission journal this version reads");
        return false;
    }
    return true;
}

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("quillcast-journal-%1").arg(++counter);
}

} // namespace

QString articleDigest(const QString& title, const QString& body)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(title.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(body.toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

Journal::Journal() = default;

Journal::~Journal()
{
    close();
}

bool Journal::isOpen() const
{
    return !m_connection.isEmpty() && QSqlDatabase::database(m_connection, false).isOpen();
}

void Journal::close()
{
    if (m_connection.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_connection.clear();
    m_readOnly = false;
}

Journal::OpenOutcome Journal::openReadOnly(const QString& path)
{
    OpenOutcome outcome;
    // A journal in WAL mode needs its -shm file to be read; where that
    // cannot be made, the file is read as it stands, as unchanging.
    for (const char* mode : {"mode=ro", "immutable=1"}) {
        const QString name = nextConnectionName();
        bool readable = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI"));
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
            outcome.opened = true;
            outcome.readOnly = true;
            outcome.problem.clear();
            return outcome;
        }
        QSqlDatabase::removeDatabase(name);
    }
    return outcome;
}

Journal::OpenOutcome Journal::open(const QString& path)
{
    close();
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
            usable = prepareSchema(problem, trouble);
        }
        if (usable) {
            outcome.opened = true;
            return outcome;
        }
        close();
        if (attempt > 0 || !QFile::exists(path)) {
            outcome.problem = problem;
            return outcome;
        }
        // Set the unreadable file aside under a dated name, with its log,
        // and start a new one in its place.
        const QString aside =
            path + QStringLiteral(".set-aside-") +
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
        if (!QFile::rename(path, aside)) {
            outcome.problem = problem;
            return outcome;
        }
        for (const char* suffix : {"-wal", "-shm"}) {
            const QString part = path + QLatin1String(suffix);
            if (QFile::exists(part))
                QFile::rename(part, aside + QLatin1String(suffix));
        }
        outcome.problem = problem;
        outcome.trouble = trouble;
        outcome.setAsidePath = aside;
    }
    return outcome;
}

bool Journal::prepareSchema(QString& problem, OpenOutcome::Trouble& trouble)
{
    using Trouble = OpenOutcome::Trouble;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    trouble = Trouble::Damaged;
    // A file that is not an SQLite database fails here already.
    int version = 0;
    if (!checkedVersion(query, problem, version)) {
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
        if (!exec(db,
                  QStringLiteral("CREATE TABLE events ("
                                 " id INTEGER PRIMARY KEY,"
                                 " article TEXT NOT NULL,"
                                 " site TEXT NOT NULL,"
                                 " kind TEXT NOT NULL,"
                                 " at TEXT NOT NULL,"
                                 " state TEXT NOT NULL DEFAULT '',"
                                 " detail TEXT NOT NULL DEFAULT '')"),
                  problem) ||
            !exec(db, QStringLiteral("CREATE INDEX events_by_article ON events (article)"),
                  problem) ||
            !exec(db, QStringLiteral("PRAGMA user_version=%1").arg(kVersion), problem)) {
            db.rollback();
            return false;
        }
        if (!db.commit()) {
            problem = db.lastError().text();
            return false;
        }
        return true;
    }
    // This version's table must be there with its columns.
    if (!query.exec(QStringLiteral("SELECT id, article, site, kind, at, state, detail"
                                   " FROM events LIMIT 0"))) {
        problem = QStringLiteral("the file is not a submission journal");
        trouble = Trouble::NotAJournal;
        return false;
    }
    trouble = Trouble::None;
    return true;
}

bool Journal::record(const QString& article, const QString& site, JournalEvent event,
                     const QDateTime& at, const QString& state, const QString& detail)
{
    if (!isOpen()) {
        m_lastError = QStringLiteral("the journal is not open");
        return false;
    }
    if (m_readOnly) {
        m_lastError = QStringLiteral("the journal can only be read");
        return false;
    }
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO events (article, site, kind, at, state, detail)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"));
    query.addBindValue(notNull(article));
    query.addBindValue(notNull(site));
    query.addBindValue(QString::fromLatin1(eventName(event)));
    query.addBindValue(storedTime(at));
    query.addBindValue(notNull(state));
    query.addBindValue(notNull(detail));
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

bool Journal::hasArticleEvents(const QString& article) const
{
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
        m_lastError = QStringLiteral("the journal is not open");
        return false;
    }
    if (from.isEmpty() || to.isEmpty() || from == to)
        return true;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("UPDATE events SET article = ? WHERE article = ?"));
    query.addBindValue(to);
    query.addBindValue(from);
    if (!query.exec()) {
        m_lastError = query.lastError().text();
        return false;
    }
    return true;
}

QHash<QString, SiteRecord> Journal::records(const QString& article) const
{
    QHash<QString, SiteRecord> result;
    if (!isOpen())
        return result;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT site, kind, at, state, detail FROM events"
                                 " WHERE article = ? OR kind = 'checked' ORDER BY id"));
    query.addBindValue(notNull(article));
    if (!query.exec())
        return result;
    while (query.next()) {
        SiteRecord& record = result[query.value(0).toString()];
        const QString kind = query.value(1).toString();
        const QDateTime at = readTime(query.value(2).toString());
        if (kind == QLatin1String("filled")) {
            record.filledAt = at;
        } else if (kind == QLatin1String("submitted")) {
            record.submittedAt = at;
            record.answerTitle.clear();
        } else if (kind == QLatin1String("answered")) {
            record.answerTitle = query.value(4).toString();
        } else if (kind == QLatin1String("failed")) {
            record.failedAt = at;
            record.failure = query.value(4).toString();
        } else if (kind == QLatin1String("signed-up")) {
            record.signedUpAt = at;
        } else if (kind == QLatin1String("logged-in")) {
            record.loggedInAt = at;
        } else if (kind == QLatin1String("checked")) {
            record.checkedAt = at;
            record.checkState = query.value(3).toString();
            record.checkDetail = query.value(4).toString();
        }
    }
    return result;
}

} // namespace quillcast
