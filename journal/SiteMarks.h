#pragma once

#include "journal/Journal.h"

#include <QIcon>
#include <QStringList>

namespace quillcast {

// What the site list shows of a site's record, most telling first.
enum class MarkKind
{
    None,
    Submitted,
    Dead,
    Filled,
    Doubtful, // moved to another host, or no directory there
    Alive,
    Failed, // an article post got no page in answer, and none was answered
    Refused // the site answered the article post with a refusal, and took none
};

MarkKind markKind(const SiteRecord& record);
// A reason the journal keeps (why a submission failed, why a site is dead)
// in the author's language. The journal stores reasons in English, as data
// that every version reads alike; they are translated only when shown. A
// reason the program does not know (from another version) is shown as
// stored, as plain text.
QString shownReason(const QString& stored);
// The tooltip: one line per thing known, e.g. "Submitted 2026-12-16 14:02 —
// Thank you" and "Dead: connection refused (checked 2026-12-16)".
QString markToolTip(const SiteRecord& record);
// A small round badge in the mark's colour; an empty one for None, so
// that every entry's text starts at the same place.
QIcon markIcon(MarkKind kind);

// The first entry after `position` whose site has no submission of the
// article, or -1. `entrySites` holds each entry's siteKey() in list order.
int nextUnsubmitted(int position, const QStringList& entrySites,
                    const QHash<QString, SiteRecord>& records);
// How many entries have a submission of the article.
int submittedCount(const QStringList& entrySites, const QHash<QString, SiteRecord>& records);

} // namespace quillcast
