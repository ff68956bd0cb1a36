#pragma once

#include "models/SiteList.h"

namespace quillcast {

class App;
class StatusLine;
class Toolkit;

// Where the browser goes once the feed was read.
enum class BrowserAfterFeed
{
    // Home: at start-up, where it shows nothing yet, or from the feed's
    // own page.
    GoHome,
    // Where it is: the author may be filling a page in it.
    Stay,
};

// Loads the site-list feed at the address and puts its sites into the
// list; tells the author, with the reason, when it cannot be loaded or
// names no site (nothing when the author cancelled), and leaves the list,
// its order and its selection as they were then; then sends the browser
// home when `after` says so, and shows the count.
// The author's window gets the keyboard back after the wait.
void readSiteFeed(App& app, const QString& feedUrl, SiteList::FeedUse use, BrowserAfterFeed after);
// Tells the author, once `context`'s thread has done its work, how many
// sites did not fit into the list.
// Says on the status line how many of the feed's sites stay out because
// the author removed them.
void tellSitesKeptOut(StatusLine& status, int kept);
void tellSitesLeftOut(Toolkit& toolkit, QObject* context, int left);

} // namespace quillcast
