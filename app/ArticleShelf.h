#pragma once

#include "models/ArticleVersions.h"
#include "models/LibraryFiles.h"

#include <QString>

class QWidget;

namespace quillcast {

class App;

// The library's operations as the author asks for them in the editor:
// going to another article, a new one, a copy, a delete. Each asks first
// what the author would be asked (unsaved changes, a delete), refuses in a
// folder that cannot be written, and tells of a file that cannot be. And
// the texts sites got unsaved, kept as versions of their article, and the
// record of every article.
class ArticleShelf
{
public:
    explicit ArticleShelf(App& app) : m_app(app) {}

    // Makes the article current; false when the author cancelled or it
    // failed, the current article then staying as it was.
    bool switchTo(const QString& id);
    // A new, empty article, made current.
    bool newArticle();
    // A copy of the current article as saved, made current.
    bool duplicate();
    // Deletes the current article after asking; another one, or a new
    // empty one when it was the last, becomes current.
    bool deleteCurrent();
    // Makes an article of these texts and makes it current.
    bool makeArticleOf(const ArticleTextSet& texts);

    // A page at the address was filled with the article as it is now,
    // which is not what its files hold: the text is kept as a version of
    // the article, with where it went.
    void keepSentText(const QString& url);
    // The folder of the current article's versions.
    QString versionsFolder() const;
    // The current article's versions, over the window.
    void showVersions(QWidget* owner);
    // The record of every article, over the window.
    void showRecord(QWidget* owner);

private:
    // Whether the current article's unsaved changes allow leaving it: saved,
    // not saved by choice, or false when the author cancelled or the save
    // failed.
    bool mayLeaveCurrent();
    bool mayWrite();
    bool addAndSwitch(const ArticleTextSet& texts);
    void tellFailure(const QString& reason);
    // A text a page got could not be kept as a version, for the reason.
    void tellNotKept(const QString& reason);

    App& m_app;
    ArticleVersions m_versions;
};

} // namespace quillcast
