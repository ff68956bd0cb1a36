#include "app/RecordsOnList.h"

#include "journal/SiteMarks.h"
#include "models/ArticleRecords.h"
#include "models/SiteList.h"

#include <utility>

namespace quillcast {

void showRecordsOnList(const ArticleRecords& records, SiteList& list,
                       const std::function<void()>& showCount)
{
    // The list shows no marks at all until the records are first read, then
    // a mark (an empty one for none) beside every entry.
    const auto showMarks = [&list, &records, shown = false](const QSet<QString>& sites) mutable {
        SiteListModel& entries = list.entries();
        if (!std::exchange(shown, true))
            entries.setMarkSource([&records](const QString& site) {
                return SiteMark{markIcon(records.markKind(site)), records.markToolTip(site)};
            });
        else if (sites.isEmpty())
            entries.refreshMarks();
        else
            entries.refreshMarks(sites);
    };
    QObject::connect(&records, &ArticleRecords::marksChanged, &list, showMarks);
    // The count follows the records and the list alike.
    QObject::connect(&records, &ArticleRecords::submittedChanged, &list, showCount);
    QObject::connect(&list, &SiteList::changed, &records, showCount);
}

} // namespace quillcast
