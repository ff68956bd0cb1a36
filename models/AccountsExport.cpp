#include "models/AccountsExport.h"

#include "journal/JournalCsv.h"

#include <QCoreApplication>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace quillcast {

namespace {

// A day as the notes give it: ISO 8601, the same in every locale a
// password manager's database may later be opened in.
QString day(const QDateTime& at)
{
    return at.toLocalTime().date().toString(Qt::ISODate);
}

// A site's words on one line: the notes are one line.
QString oneLine(const QString& text)
{
    return text.simplified();
}

QString stateNote(const SitePassword& entry)
{
    switch (entry.state) {
    case SitePassword::State::Confirmed:
        return QCoreApplication::translate("quillcast::AccountsExport",
                                           "confirmed by the site on %1")
            .arg(day(entry.changed));
    case SitePassword::State::Filled:
        return QCoreApplication::translate("quillcast::AccountsExport", "sign-up not sent");
    case SitePassword::State::Sent:
        return QCoreApplication::translate("quillcast::AccountsExport", "sent, no answer seen");
    case SitePassword::State::Refused:
        return QCoreApplication::translate(
                   "quillcast::AccountsExport",
                   "refused by the site: %1; the common password serves this site")
            .arg(oneLine(entry.reason));
    case SitePassword::State::Failed:
        return QCoreApplication::translate("quillcast::AccountsExport", "failed: %1")
            .arg(oneLine(entry.reason));
    }
    return {};
}

QString row(const QStringList& cells)
{
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

QString outsideCell(const QString& text)
{
    return csvCell(csvDefused(text));
}

} // namespace

QStringList accountsColumns()
{
    return {QStringLiteral("Title"), QStringLiteral("Username"), QStringLiteral("Password"),
            QStringLiteral("URL"), QStringLiteral("Notes")};
}

QString accountNotes(const SitePassword& entry)
{
    return QCoreApplication::translate("quillcast::AccountsExport",
                                       "Made by Quillcast for the sign-up on %1; %2.")
        .arg(day(entry.made), stateNote(entry));
}

AccountsCsv accountsCsv(const QList<SitePassword>& entries,
                        const std::function<std::optional<QString>(const QString&)>& password)
{
    AccountsCsv csv;
    QString text = row(accountsColumns());
    for (const SitePassword& entry : entries) {
        const std::optional<QString> plain = password(entry.id);
        if (!plain) {
            ++csv.unreadable;
            continue;
        }
        // The user name and the password are quoted when they must be, and
        // otherwise left exactly as they are.
        text +=
            row({outsideCell(entry.site), csvCell(entry.userName), csvCell(*plain),
                 outsideCell(entry.address + QLatin1Char('/')), outsideCell(accountNotes(entry))});
        ++csv.rows;
    }
    csv.text = text.toUtf8();
    return csv;
}

AccountsExport exportAccounts(const SitePasswords& store, const QString& destination)
{
    const AccountsCsv csv =
        accountsCsv(store.entries(), [&store](const QString& id) { return store.password(id); });
    AccountsExport outcome;
    outcome.unreadable = csv.unreadable;
    QSaveFile file(destination);
    // The file holds passwords: no one else may read it at any moment, so
    // the owner-only mode is set before the first byte is written.
    bool ok = file.open(QIODevice::WriteOnly) &&
              file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    int systemError = 0;
    const auto step = [&systemError](bool done) {
        if (!done)
            systemError = errno;
        return done;
    };
    // commit() does not report a write the disk refused; flush() does.
    ok = ok && step(file.write(csv.text) == csv.text.size()) && step(file.flush()) &&
         step(file.commit());
    if (!ok) {
        outcome.problem = file.errorString();
        // Qt reports a refused large write as "Unknown error"; the system
        // knows better.
        if (systemError != 0 &&
            (outcome.problem.isEmpty() || outcome.problem == QLatin1String("Unknown error")))
            outcome.problem = QString::fromLocal8Bit(std::strerror(systemError));
        file.cancelWriting();
        return outcome;
    }
    outcome.written = true;
    outcome.rows = csv.rows;
    return outcome;
}

} // namespace quillcast
