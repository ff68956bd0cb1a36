#pragma once

#include "models/SitePasswords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace quillcast {

// The passwords Quillcast made for single sites as a CSV file a password
// manager imports (KeePassXC maps the columns by their header names, as
// its own export writes them): RFC 4180, UTF-8 without byte-order mark,
// CR LF line ends, one row per entry whose password can be read here.
// The user name and the password go in exactly as they are; the title (the
// site), the address and the notes come from site-list entries, which come
// from a feed, and are defused as csvDefused() says.
struct AccountsCsv
{
    QByteArray text;
    int rows = 0;       // entries written
    int unreadable = 0; // entries left out: their password cannot be read here
};

// The header's cells, in order.
QStringList accountsColumns();

// The notes of an entry's row: one line saying Quillcast made it for the
// sign-up on its day, and where the sign-up stands.
QString accountNotes(const SitePassword& entry);

// The CSV of the entries, in their order; `password` gives an entry's
// plain password by its id, nothing when it cannot be read.
AccountsCsv accountsCsv(const QList<SitePassword>& entries,
                        const std::function<std::optional<QString>(const QString&)>& password);

struct AccountsExport
{
    bool written = false;
    int rows = 0;
    int unreadable = 0;
    QString problem; // why the file was not written
};

// Writes the store's readable entries as accountsCsv() gives them to
// `destination`, readable by its owner only from the moment it exists,
// and in place of an earlier file only once it is whole.
AccountsExport exportAccounts(const SitePasswords& store, const QString& destination);

} // namespace quillcast
