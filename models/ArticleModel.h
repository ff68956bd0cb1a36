#pragma once

#include "models/ArticleFiles.h"

#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace quillcast {

// The article the author works on: its five parts as the author has them
// now, edited or not, and their saving into the data folder's five files.
//
// A view that shows a long part (a body of millions of characters) cannot
// hand over its whole text at every key: reading a long document back takes
// the better part of a second. It tells the model instead that its copy
// holds edits (setPendingEdit()), and the model reads them in before anyone
// reads that part, so that what is saved, filled into a page or compared
// is always what the author sees.
class ArticleModel : public QObject
{
    Q_OBJECT
public:
    // Longer texts are written on a thread of its own, the windows going on.
    static constexpr qsizetype kWriteAtOnce = 256 * 1024;

    explicit ArticleModel(QObject* parent = nullptr);

    QString text(ArticlePart part) const;
    // Changes the part; textChanged() tells the views, unless it is the
    // text the part already holds.
    void setText(ArticlePart part, const QString& text);

    // How a view's edits of a part are read in: `now` on this thread, at
    // once; `aside` on a thread of its own while the event loop turns (see
    // runAside()). Until the edits are read in, text() asks for them.
    struct PendingEdit
    {
        std::function<QString()> now;
        std::function<QString()> aside;
    };
    void setPendingEdit(ArticlePart part, PendingEdit edit);
    // Reads every pending edit in, the long ones aside, so that text() then
    // answers at once.
    void readPendingEditsAside() const;

    // The part's file in the folder.
    static QString filePath(const QString& dataDir, ArticlePart part);
    // Writes the five parts into their files, one after the other, each
    // replacing its file whole: a file that cannot be written keeps its
    // previous content, and the ones after it are not touched. On failure
    // returns false with the file and the reason.
    struct SaveFailure
    {
        QString path;
        QString reason;
    };
    bool save(const QString& dataDir, SaveFailure* failure = nullptr);
    // Writes these parts into their files in another folder, as save()
    // does, but it is no save: nothing is told.
    bool writeCopy(const QString& folder, const QList<ArticlePart>& parts,
                   SaveFailure* failure = nullptr) const;
    // Whether any part differs from what its file holds.
    bool differsFromFiles(const QString& dataDir) const;
    // The journal's key of the article as the folder's files hold it: a
    // digest of its title and body. Edits count once they are saved. Reads
    // the files, so it may run on any thread.
    static QString savedKey(const QString& dataDir);

signals:
    // The part changed other than through a view's edit: views show it.
    void textChanged(ArticlePart part);
    // A view holds edits of the part (see setPendingEdit()).
    void edited(ArticlePart part);
    // save() is about to write the files, which still hold the article as
    // it was saved before; and it wrote them.
    void aboutToSave();
    void saved();

private:
    void readPendingEdit(ArticlePart part) const;

    mutable std::array<QString, kArticleParts.size()> m_texts;
    mutable std::array<std::optional<PendingEdit>, kArticleParts.size()> m_pending;
};

} // namespace quillcast
