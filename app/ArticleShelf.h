#pragma once

#include "models/LibraryFiles.h"

#include <QString>

namespace quillcast {

class App;

// The library's operations as the author asks for them in the editor:
// going to another article, a new one, a copy, a delete. Each asks first
// what the author would be asked (unsaved changes, a delete), refuses in a
// folder that cannot be written, and tells of a file that cannot be.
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

private:
    // Whether the current article's unsaved changes allow leaving it: saved,
    // not saved by choice, or false when the author cancelled or the save
    // failed.
    bool mayLeaveCurrent();
    bool mayWrite();
    bool addAndSwitch(const ArticleTextSet& texts);
    void tellFailure(const QString& reason);

    App& m_app;
};

} // namespace quillcast
