#pragma once

#include "models/LibraryFiles.h"

#include <QObject>
#include <optional>

namespace quillcast {

class ArticleModel;

// Every article the author has written, each with its five texts and its
// own key in the journal, kept in the data folder's `articles` folder (see
// LibraryFiles). The current article is also in the data folder's own five
// files, which the page fill, the editor and every older reader use as
// before: switching articles writes the chosen one there.
//
// Each change replaces files whole: a switch, a delete or a crash leaves
// every article's folder whole, and a switch cut short is finished at the
// next start from the article's own folder.
class ArticleLibrary : public QObject
{
    Q_OBJECT
public:
    explicit ArticleLibrary(QString dataDir, QObject* parent = nullptr);

    // What start-up read (see readLibrary()).
    void reset(LibraryState state);
    // Newest first.
    const QList<StoredArticle>& articles() const { return m_articles; }
    int currentRow() const { return m_current; }
    const StoredArticle& current() const { return m_articles.at(m_current); }
    QString currentKey() const { return current().key; }
    int rowOf(const QString& id) const;

    // Gives the current article a folder of its own, with the texts the
    // data folder's files hold, when it has none yet: before anything
    // replaces those files, so that its text is kept.
    bool storeCurrentFromFiles(QString* error = nullptr);
    // The current article was saved into the data folder's files: its own
    // folder gets a copy of them. `textDigest`: the digest of the title and
    // body saved.
    bool storeCurrent(const QString& textDigest, QString* error = nullptr);
    // The save made a new article of the current one's corrected text: it
    // becomes an article of its own, with a new key, and the article it was
    // made from keeps its folder as it was last saved.
    bool storeCurrentAsNew(const QString& textDigest, QString* error = nullptr);
    // Makes a new article of the texts, with a new key; returns its id.
    // The current article stays current.
    std::optional<QString> add(const ArticleTextSet& texts, QString* error = nullptr);
    // Makes the article current: the data folder's five files and the model
    // get its texts, replacing what the model held.
    bool switchTo(const QString& id, ArticleModel& article, QString* error = nullptr);
    // Removes an article other than the current one, its folder and all.
    // Its record stays in the journal.
    bool remove(const QString& id, QString* error = nullptr);

    // Finishes a switch that a crash cut short (see LibraryState): writes
    // the current article's texts into the data folder's files.
    bool finishSwitch(const ArticleTextSet& texts, QString* error = nullptr);

signals:
    // Articles came or went, or a title changed.
    void changed();
    // Another article is current.
    void currentChanged();

private:
    bool writeIndex(bool switching, QString* error);
    // The current article is now as stored: in the list and the index.
    bool replaceCurrent(const StoredArticle& stored, QString* error);
    // Writes a new article folder whole: into a folder of another name,
    // renamed into place once every file is written.
    bool writeNewFolder(const QString& id, const ArticleTextSet& texts, const StoredArticle& meta,
                        QString* error);
    void sortNewestFirst();
    QString savedTitle() const;
    // Copies the data folder's five files, as saved, into the folder.
    bool copySavedFiles(const QString& folder, QString* error) const;

    QString m_dataDir;
    QList<StoredArticle> m_articles;
    int m_current = 0;
};

} // namespace quillcast
