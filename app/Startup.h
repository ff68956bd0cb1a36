#pragma once

#include "models/ArticleFiles.h"
#include "models/LibraryFiles.h"

#include <QDateTime>
#include <QStringList>
#include <array>
#include <optional>

namespace quillcast {

class App;
class MainWindow;
struct Settings;

// Each article part's text; nothing for a part that cannot be read.
using ArticlePartTexts = std::array<std::optional<QString>, kArticleParts.size()>;

// What start-up reads from the data folder. A full site list or a long
// article takes a while to read, so the program reads them on another
// thread while the browser engine starts, and start-up takes them then.
// The list's lines are only counted here: turning them into entries waits
// until the browser's first request has gone out (see PendingSiteList).
struct StartupFiles
{
    // When the site-list file was last modified; invalid when there is none.
    QDateTime listModified;
    // The site-list file's bytes; nothing when the file is missing or
    // cannot be read.
    std::optional<QByteArray> listBytes;
    // How many lines those bytes hold.
    qsizetype listLines = 0;
    // The sites the author removed from the list.
    QStringList removedSites;
    ArticlePartTexts parts;
    // The library of articles, and the journal key of the article the
    // parts hold (a digest of a long body takes a while, so it is worked
    // out here too).
    LibraryState library;
};

// Reads the files. It touches nothing shared, so it may run on any thread.
StartupFiles readStartupFiles(const Settings& settings);

// Whether a site-list file last modified at `modified` is still usable at
// `now`: for 720 hours, counted in absolute time.
bool isSiteListFresh(const QDateTime& modified, const QDateTime& now);

// The main window's load step: takes the files read for start-up, hands the
// article, and the site list when its file is fresh, to the article editor
// (which takes them when it is made), and sends the browser to the update
// marker, or reads the site-list feed.
void runStartup(App& app, MainWindow& mainWindow);

} // namespace quillcast
