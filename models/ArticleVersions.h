#pragma once

#include "models/ArticleFiles.h"
#include "models/LibraryFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace quillcast {

// One text of the article that sites received while it was not saved.
struct ArticleVersion
{
    struct Sending
    {
        QDateTime at; // UTC
        QString site;
    };

    QString folder;          // the version's own folder, its five files inside
    QString title;           // as its title file holds it
    QList<Sending> sendings; // where it went, oldest first
    QDateTime firstSent() const { return sendings.isEmpty() ? QDateTime() : sendings.first().at; }
};

// What ArticleVersions remembers of a folder's newest version: its folder's
// name and the digest of its texts as stored.
struct NewestVersion
{
    QString name;
    QByteArray digest;
};

// Keeps every text of one article that a site received unsaved, so that
// what the sites hold exists somewhere even when the author never saves it.
//
// A versions folder holds one folder per version, named by when it was first
// sent (UTC, yyyyMMdd-hhmmss-zzz, so that names sort by age): the five files
// in the data folder's own format, and `sent.txt` with one
// "ISO time<TAB>site" line for each fill. A version is written into a
// hidden sibling first and renamed into place once whole, so a crash leaves
// nothing that reads as a version.
//
// One object serves every versions folder of a run; it remembers each
// folder's newest version by a digest of its texts, so a fill of the same
// text again reads no long body back.
class ArticleVersions
{
public:
    // Records that `site` received `texts` at `at`: with the newest version
    // when the texts are its texts, else as a new version. Long texts are
    // digested and written on a thread of their own while the event loop
    // turns (see runAside()). A fill that comes while a long one is being
    // kept waits its turn and is kept by the call in progress, in order.
    // On failure returns false with a readable reason.
    bool keepSent(const QString& versionsFolder, const ArticleTextSet& texts, const QString& site,
                  const QDateTime& at, QString* error = nullptr);

    // The whole versions in the folder, newest first. A damaged or half
    // folder is passed over, and left where it is.
    static QList<ArticleVersion> versions(const QString& versionsFolder);
    // The version's five texts, as the files read back; nothing when a file
    // cannot be read.
    static std::optional<ArticleTextSet> readVersion(const QString& versionFolder);

    // The texts as their files would read back: what a version holds.
    static ArticleTextSet asStored(const ArticleTextSet& texts);

private:
    struct Fill
    {
        QString folder;
        ArticleTextSet texts;
        QString site;
        QDateTime at;
    };
    bool keepOne(const Fill& fill, QString* error);

    QHash<QString, NewestVersion> m_newest;
    QList<Fill> m_waiting;
    bool m_keeping = false;
};

} // namespace quillcast
