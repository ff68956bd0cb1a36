#pragma once

#include <QDateTime>

namespace quillcast {

class App;
class MainWindow;

// Whether a site-list file last modified at `modified` is still usable at
// `now`: for 720 hours, counted in absolute time.
bool isSiteListFresh(const QDateTime& modified, const QDateTime& now);

// The main window's load step: reads the site list and the article when the
// site-list file is fresh, else only the article, and sends the browser to
// the update marker, or reads the site-list feed.
void runStartup(App& app, MainWindow& mainWindow);

} // namespace quillcast
