#pragma once

#include "models/ArticleFiles.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace quillcast {

// The five parts' texts, in the order of kArticleParts.
using ArticleTextSet = std::array<QString, kArticleParts.size()>;

// One article of the library as its files describe it.
struct StoredArticle
{
    // Its folder's name under the library folder; empty while the article
    // is only in the data folder's own five files (an existing folder's
    // article before the first save, or files changed outside Quillcast).
    QString id;
    // Its key in the journal, fixed for the article's life: two articles
    // with the same texts are still two articles.
    QString key;
    // The digest of its title and body as last saved, which tells whether
    // a save corrected the text and whether the data folder's files are
    // still this article's.
    QString textDigest;
    QString title;
    QDateTime created;
    QDateTime saved;

    friend bool operator==(const StoredArticle&, const StoredArticle&) = default;
};

// The library's files: a folder `articles` in the data folder with one
// folder per article (the five files in their usual format, and
// `article.json` with the key and dates), and `library.json`, the index:
// the articles with their titles, which one is current, and whether a
// switch to it was under way. Everything here reads or writes files only,
// so it may run on any thread.
namespace LibraryFiles {

inline constexpr const char* kFolderName = "articles";
inline constexpr const char* kIndexName = "library.json";
inline constexpr const char* kArticleMetaName = "article.json";

QString libraryFolder(const QString& dataDir);
QString articleFolder(const QString& dataDir, const QString& id);

struct Index
{
    QString current;
    // The current article's texts were being written into the data
    // folder's five files: they may be half of one article and half of
    // another, and its own folder holds it whole.
    bool switching = false;
    QList<StoredArticle> articles;
};

std::optional<Index> readIndex(const QString& dataDir);
bool writeIndex(const QString& dataDir, const Index& index, QString* error = nullptr);

// The article a folder holds: its meta file and title; nothing when the
// folder is not a whole article.
std::optional<StoredArticle> readArticle(const QString& folder);
bool writeArticleMeta(const QString& folder, const StoredArticle& article,
                      QString* error = nullptr);
// Every article folder under the library folder, in no order.
QList<StoredArticle> scanArticles(const QString& dataDir);
// The names of the folders under the library folder that may be articles.
QStringList articleFolderNames(const QString& dataDir);

std::optional<ArticleTextSet> readTexts(const QString& folder);
// Writes the five parts, each replacing its file whole.
bool writeTexts(const QString& folder, const ArticleTextSet& texts, QString* error = nullptr);

// A new folder name for an article, and a new journal key, neither ever
// equal to an article digest.
QString newId();
QString newKey();

} // namespace LibraryFiles

// What start-up finds of the library.
struct LibraryState
{
    // Newest first.
    QList<StoredArticle> articles;
    int current = 0;
    // The index was missing or could not be read, and was made again from
    // the articles' folders.
    bool rebuilt = false;
    // The data folder's five files held an article the library did not
    // know (changed outside Quillcast): it is the current article now, and
    // the one that was current keeps its folder.
    bool foundOutside = false;
    // A switch of articles was cut short: the data folder's files are to
    // be written again from this text, the current article's own.
    std::optional<ArticleTextSet> unfinishedSwitch;
};

// Reads the library of the data folder whose five files hold this title
// and body (`digest`: their articleDigest()). Writes nothing: a folder of
// today's format without a library has its one article in the library
// until the first save stores it there.
LibraryState readLibrary(const QString& dataDir, const QString& title, const QString& digest);

} // namespace quillcast
