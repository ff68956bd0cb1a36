/*
 * Keeps the article's texts in memory and moves them to and from files. Each part has a slot for
 * its text and one for a view's unread edit; while the edit slot is filled, the text beside it is
 * out of date. So text() first takes in that part's edit, and writing or comparing takes in those
 * of all parts. The static functions go by the files alone and see no edits.
 */
#include "models/ArticleModel.h"

#include "journal/Journal.h"
#include "platform/WorkAside.h"

#include <QDir>

namespace quillcast {

namespace {

// The enum value is the array index, so it must stay below kArticleParts.size().
size_t slot(ArticlePart part)
{
    return size_t(part);
}

} // namespace

ArticleModel::ArticleModel(QObject* parent) : QObject(parent) {}

QString ArticleModel::text(ArticlePart part) const
{
    readPendingEdit(part);
    return m_texts[slot(part)];
}

void ArticleModel::setText(ArticlePart part, const QString& text)
{
    // What the view held is replaced by the new text.
    m_pending[slot(part)].reset();
    if (m_texts[slot(part)] == text)
        return;
    m_texts[slot(part)] = text;
    emit textChanged(part);
}

void ArticleModel::setPendingEdit(ArticlePart part, PendingEdit edit)
{
    m_pending[slot(part)] = std::move(edit);
    emit edited(part);
}

void ArticleModel::readPendingEdit(ArticlePart part) const
{
    std::optional<PendingEdit>& pending = m_pending[slot(part)];
    if (!pending)
        return;
    // The slot is emptied before now() runs, so a call back into text() from there does not read
    // the same edit again.
    m_texts[slot(part)] = std::exchange(pending, std::nullopt)->now();
}

void ArticleModel::readPendingEditsAside() const
{
    for (ArticlePart part : kArticleParts) {
        std::optional<PendingEdit>& pending = m_pending[slot(part)];
        // Events run during aside(): an edit set meanwhile lands in the emptied slot and stays
        // pending for the next read.
        if (pending)
            m_texts[slot(part)] = std::exchange(pending, std::nullopt)->aside();
    }
}

QString ArticleModel::filePath(const QString& dataDir, ArticlePart part)
{
    return QDir(dataDir).filePath(ArticleFiles::fileName(part));
}

bool ArticleModel::save(const QString& dataDir, SaveFailure* failure)
{
    emit aboutToSave();
    if (!writeCopy(dataDir, QList<ArticlePart>(kArticleParts.begin(), kArticleParts.end()),
                   failure))
        return false;
    // Not reached when a part fails, although the parts before it may already be replaced on disk.
    emit saved();
    return true;
}

bool ArticleModel::writeCopy(const QString& folder, const QList<ArticlePart>& parts,
                             SaveFailure* failure) const
{
    readPendingEditsAside();
    for (ArticlePart part : parts) {
        const QString path = filePath(folder, part);
        const QString& value = m_texts[slot(part)];
        QString error;
        bool written = false;
        const auto write = [&] { written = ArticleFiles::write(path, value, &error); };
        // Encoding and writing a long text takes a while: the windows and
        // the browser go on meanwhile. Anything shorter is written at once.
        if (value.size() > kWriteAtOnce)
            runAside(write);
        else
            write();
        if (!written) {
            if (failure)
                *failure = {path, error};
            return false;
        }
    }
    return true;
}

bool ArticleModel::differsFromFiles(const QString& dataDir) const
{
    readPendingEditsAside();
    for (ArticlePart part : kArticleParts) {
        // A file that cannot be read counts as empty, so an empty part does not differ from it.
        const QString saved = ArticleFiles::read(filePath(dataDir, part), part).value_or(QString());
        if (m_texts[slot(part)] != saved)
            return true;
    }
    return false;
}

QString ArticleModel::savedKey(const QString& dataDir)
{
    const auto saved = [&dataDir](ArticlePart part) {
        return ArticleFiles::read(filePath(dataDir, part), part).value_or(QString());
    };
    return articleDigest(saved(ArticlePart::Title), saved(ArticlePart::Body));
}

} // namespace quillcast
