#pragma once

#include <QStringList>

namespace quillcast {

// The site list's order: alphabetical with letter case ignored, as
// QString::compare(a, b, Qt::CaseInsensitive) < 0 says, with a quick path
// for texts of ASCII.
bool lessIgnoringCase(const QString& a, const QString& b);

// The first count texts (all of them without a count) in the site list's
// order, equal texts in the order they came: what adding them one at a time
// gives. It touches nothing shared, so a list can be put in order on another
// thread; a list already in order comes back as it is.
QStringList sortedForSiteList(const QStringList& texts, qsizetype count);
QStringList sortedForSiteList(const QStringList& texts);

} // namespace quillcast
