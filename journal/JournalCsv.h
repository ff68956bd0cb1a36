#pragma once

#include "journal/Journal.h"

#include <QByteArray>

namespace quillcast {

// The journal of one article as CSV (RFC 4180, UTF-8, CR LF line ends):
// a header, then one row per site the article went to, by site. Times are
// local, to the second. A text cell that a spreadsheet would take for a
// formula (it starts with = + - @ or a control character) is prefixed with
// an apostrophe, since answer titles come from web pages.
QByteArray journalCsv(const QHash<QString, SiteRecord>& records);

// One CSV cell, quoted when it must be.
QString csvCell(const QString& text);

} // namespace quillcast
