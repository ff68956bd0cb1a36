#pragma once

#include "models/SiteList.h"

namespace quillcast {

class App;
class Toolkit;

// Loads the site-list feed at the address and puts its sites into the
// list; tells the author, with the reason, when it cannot be loaded or
// names no site (nothing when the author cancelled), and leaves the list,
// its order and its selection as they were then; then sends the browser
// home and shows the count.
// The author's window gets the keyboard back after the wait.
void readSiteFeed(App& app, const QString& feedUrl, SiteList::FeedUse use);
// Tells the author, once `context`'s thread has done its work, how many
// sites did not fit into the list.
void tellSitesLeftOut(Toolkit& toolkit, QObject* context, int left);

} // namespace quillcast
