#pragma once

#include <functional>

namespace quillcast {

class ArticleRecords;
class SiteList;

// The list shows the article's records as marks beside its entries: none
// at all until the records are first read, then one (an empty one for no
// record) beside every entry, each repainted as its record changes.
// `showCount` is called whenever the submitted count may have changed.
void showRecordsOnList(const ArticleRecords& records, SiteList& list,
                       const std::function<void()>& showCount);

} // namespace quillcast
