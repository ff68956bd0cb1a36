#include "models/ArticleLibrary.h"

#include "journal/Journal.h"
#include "models/ArticleModel.h"
#include "platform/WorkAside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace quillcast {

namespace {

// Texts longer than this in all are written on a thread of their own.
constexpr qsizetype kWriteAtOnce = ArticleModel::kWriteAtOnce;

qsizetype totalLength(const ArticleTextSet& texts)
{
    qsizetype length = 0;
    for (const QString& text : texts)
        length += text.size();
    return length;
}

// Runs file work at once, or aside with the windows going on when the
// texts are long.
bool writeMaybeAside(const ArticleTextSet& texts, const std::function<bool()>& work)
{
    bool done = false;
    if (totalLength(texts) > kWriteAtOnce)
        runAside([&] { done = work(); });
    else
        done = work();
    return done;
}

QString digestOf(const ArticleTextSet& texts)
{
    return articleDigest(texts[size_t(ArticlePart::Title)], texts[size_t(ArticlePart::Body)]);
}

// An article made now, with a folder name and a key of its own.
StoredArticle newArticle(const QString& textDigest, const QString& title)
{
    StoredArticle made;
    made.id = LibraryFiles::newId();
    made.key = LibraryFiles::newKey();
    made.textDigest = textDigest;
    made.title = title;
    made.created = QDateTime::currentDateTimeUtc();
    made.saved = made.created;
    return made;
}

// The five parts in the folder, read on a thread of their own when they are
// long, the windows going on; nothing when one cannot be read.
std::optional<ArticleTextSet> readMaybeAside(const QString& folder)
{
    qint64 size = 0;
    for (ArticlePart part : kArticleParts)
        size += QFileInfo(QDir(folder).filePath(ArticleFiles::fileName(part))).size();
    std::optional<ArticleTextSet> texts;
    const auto read = [&] { texts = LibraryFiles::readTexts(folder); };
    if (size > kWriteAtOnce)
        runAside(read);
    else
        read();
    return texts;
}

void fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
}

} // namespace

ArticleLibrary::ArticleLibrary(QString dataDir, QObject* parent)
    : QObject(parent), m_dataDir(std::move(dataDir))
{
    // Until start-up hands over what it read: the data folder's article.
    m_articles.append(StoredArticle{});
}

void ArticleLibrary::reset(LibraryState state)
{
    m_articles = std::move(state.articles);
    m_current = state.current;
    if (m_articles.isEmpty()) {
        m_articles.append(StoredArticle{});
        m_current = 0;
    }
    emit changed();
    emit currentChanged();
}

int ArticleLibrary::rowOf(const QString& id) const
{
    for (int i = 0; i < m_articles.size(); ++i) {
        if (m_articles[i].id == id)
            return i;
    }
    return -1;
}

void ArticleLibrary::sortNewestFirst()
{
    const StoredArticle currentArticle = current();
    std::stable_sort(
        m_articles.begin(), m_articles.end(),
        [](const StoredArticle& a, const StoredArticle& b) { return a.created > b.created; });
    const auto at = std::find(m_articles.begin(), m_articles.end(), currentArticle);
    m_current = at == m_articles.end() ? 0 : int(at - m_articles.begin());
}

bool ArticleLibrary::writeIndex(bool switching, QString* error)
{
    LibraryFiles::Index index;
    index.current = current().id;
    index.switching = switching;
    for (const StoredArticle& article : std::as_const(m_articles)) {
        // An article not stored yet has only the data folder's files.
        if (!article.id.isEmpty())
            index.articles.append(article);
    }
    return LibraryFiles::writeIndex(m_dataDir, index, error);
}

bool ArticleLibrary::writeNewFolder(const QString& id, const ArticleTextSet& texts,
                                    const StoredArticle& meta, QString* error)
{
    const QString folder = LibraryFiles::articleFolder(m_dataDir, id);
    const QString making = folder + QStringLiteral(".new");
    QDir(making).removeRecursively();
    if (!QDir().mkpath(making)) {
        fail(error, QStringLiteral("cannot make the folder %1").arg(making));
        return false;
    }
    const bool written = writeMaybeAside(texts, [&] {
        return LibraryFiles::writeTexts(making, texts, error) &&
               LibraryFiles::writeArticleMeta(making, meta, error);
    });
    if (!written || !QDir().rename(making, folder)) {
        if (written)
            fail(error, QStringLiteral("cannot rename %1").arg(making));
        QDir(making).removeRecursively();
        return false;
    }
    return true;
}

bool ArticleLibrary::storeCurrentFromFiles(QString* error)
{
    if (!current().id.isEmpty())
        return true;
    std::optional<ArticleTextSet> texts = readMaybeAside(m_dataDir);
    // Missing parts are empty, as the editor shows them.
    if (!texts) {
        texts.emplace();
        for (size_t i = 0; i < kArticleParts.size(); ++i) {
            const ArticlePart part = kArticleParts[i];
            (*texts)[i] =
                ArticleFiles::read(QDir(m_dataDir).filePath(ArticleFiles::fileName(part)), part)
                    .value_or(QString());
        }
    }
    StoredArticle stored = current();
    stored.id = LibraryFiles::newId();
    if (stored.key.isEmpty())
        stored.key = digestOf(*texts);
    if (stored.textDigest.isEmpty())
        stored.textDigest = digestOf(*texts);
    stored.title = (*texts)[size_t(ArticlePart::Title)];
    if (!stored.created.isValid())
        stored.created = QDateTime::currentDateTimeUtc();
    stored.saved = stored.created;
    return writeNewFolder(stored.id, *texts, stored, error) && replaceCurrent(stored, error);
}

bool ArticleLibrary::replaceCurrent(const StoredArticle& stored, QString* error)
{
    m_articles[m_current] = stored;
    if (!writeIndex(false, error))
        return false;
    emit changed();
    return true;
}

bool ArticleLibrary::storeCurrent(const QString& textDigest, QString* error)
{
    if (current().id.isEmpty() && !storeCurrentFromFiles(error))
        return false;
    StoredArticle stored = current();
    const QString folder = LibraryFiles::articleFolder(m_dataDir, stored.id);
    if (!copySavedFiles(folder, error))
        return false;
    stored.textDigest = textDigest;
    stored.title = savedTitle();
    stored.saved = QDateTime::currentDateTimeUtc();
    return LibraryFiles::writeArticleMeta(folder, stored, error) && replaceCurrent(stored, error);
}

bool ArticleLibrary::storeCurrentAsNew(const QString& textDigest, QString* error)
{
    const StoredArticle made = newArticle(textDigest, savedTitle());
    const QString folder = LibraryFiles::articleFolder(m_dataDir, made.id);
    const QString making = folder + QStringLiteral(".new");
    QDir(making).removeRecursively();
    if (!QDir().mkpath(making) || !copySavedFiles(making, error) ||
        !LibraryFiles::writeArticleMeta(making, made, error) || !QDir().rename(making, folder)) {
        fail(error, QStringLiteral("cannot make the folder %1").arg(folder));
        QDir(making).removeRecursively();
        return false;
    }
    // The article it was made from keeps the folder it had: when it had
    // none, its text is gone from the data folder's files (see
    // storeCurrentFromFiles(), which a save calls first).
    if (current().id.isEmpty())
        m_articles.removeAt(m_current);
    m_articles.prepend(made);
    m_current = 0;
    if (!writeIndex(false, error))
        return false;
    emit changed();
    emit currentChanged();
    return true;
}

QString ArticleLibrary::savedTitle() const
{
    return ArticleFiles::read(QDir(m_dataDir).filePath(ArticleFiles::fileName(ArticlePart::Title)),
                              ArticlePart::Title)
        .value_or(QString());
}

bool ArticleLibrary::copySavedFiles(const QString& folder, QString* error) const
{
    // The files as saved, byte for byte: the model may hold newer edits
    // by the time a long text's digest is known.
    qint64 size = 0;
    for (ArticlePart part : kArticleParts)
        size += QFileInfo(QDir(m_dataDir).filePath(ArticleFiles::fileName(part))).size();
    bool copied = false;
    const auto copy = [&] {
        for (ArticlePart part : kArticleParts) {
            const QString name = ArticleFiles::fileName(part);
            QFile from(QDir(m_dataDir).filePath(name));
            QSaveFile to(QDir(folder).filePath(name));
            if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly)) {
                fail(error, from.isOpen() ? to.errorString() : from.errorString());
                return;
            }
            const QByteArray bytes = from.readAll();
            if (to.write(bytes) != bytes.size() || !to.commit()) {
                fail(error, to.errorString());
                return;
            }
        }
        copied = true;
    };
    if (size > kWriteAtOnce)
        runAside(copy);
    else
        copy();
    return copied;
}

std::optional<QString> ArticleLibrary::add(const ArticleTextSet& texts, QString* error)
{
    const StoredArticle made = newArticle(digestOf(texts), texts[size_t(ArticlePart::Title)]);
    if (!writeNewFolder(made.id, texts, made, error))
        return std::nullopt;
    // Before the others of the same moment: it is the newest.
    m_articles.prepend(made);
    ++m_current;
    sortNewestFirst();
    if (!writeIndex(false, error))
        return std::nullopt;
    emit changed();
    return made.id;
}

bool ArticleLibrary::switchTo(const QString& id, ArticleModel& article, QString* error)
{
    const int row = rowOf(id);
    if (row < 0 || id.isEmpty()) {
        fail(error, QStringLiteral("no such article"));
        return false;
    }
    if (row == m_current)
        return true;
    // The article left behind keeps its text in its own folder.
    if (!storeCurrentFromFiles(error))
        return false;
    const QString folder = LibraryFiles::articleFolder(m_dataDir, id);
    const std::optional<ArticleTextSet> texts = readMaybeAside(folder);
    if (!texts) {
        fail(error, QStringLiteral("cannot read the article in %1").arg(folder));
        return false;
    }
    const int before = m_current;
    m_current = row;
    // Marked as under way first: a crash while the data folder's files are
    // written leaves them half one article, half the other, and the next
    // start writes them again from this article's folder.
    if (!writeIndex(true, error) || !finishSwitch(*texts, error)) {
        m_current = before;
        writeIndex(false, nullptr);
        return false;
    }
    for (size_t i = 0; i < kArticleParts.size(); ++i)
        article.setText(kArticleParts[i], (*texts)[i]);
    emit currentChanged();
    return true;
}

bool ArticleLibrary::finishSwitch(const ArticleTextSet& texts, QString* error)
{
    const bool written =
        writeMaybeAside(texts, [&] { return LibraryFiles::writeTexts(m_dataDir, texts, error); });
    return written && writeIndex(false, error);
}

bool ArticleLibrary::remove(const QString& id, QString* error)
{
    const int row = rowOf(id);
    if (row < 0 || row == m_current || id.isEmpty()) {
        fail(error, QStringLiteral("not an article that can be removed"));
        return false;
    }
    const QString folder = LibraryFiles::articleFolder(m_dataDir, id);
    // Renamed first, so that no half-removed folder ever reads as an
    // article.
    const QString going = folder + QStringLiteral(".removed");
    QDir(going).removeRecursively();
    if (QDir(folder).exists() && !QDir().rename(folder, going)) {
        fail(error, QStringLiteral("cannot rename %1").arg(folder));
        return false;
    }
    m_articles.removeAt(row);
    if (row < m_current)
        --m_current;
    const bool indexed = writeIndex(false, error);
    QDir(going).removeRecursively();
    emit changed();
    return indexed;
}

} // namespace quillcast
