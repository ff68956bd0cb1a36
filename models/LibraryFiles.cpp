#include "models/LibraryFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QTimeZone>

#include <algorithm>

namespace quillcast::LibraryFiles {

namespace {

// Keys of articles made in the library: a digest is 64 hexadecimal digits,
// so no key of this form is ever one.
const QString kKeyPrefix = QStringLiteral("article-");

QString fromUtc(const QDateTime& at)
{
    return at.isValid() ? at.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime toUtc(const QJsonValue& value)
{
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    at.setTimeSpec(Qt::UTC);
    return at;
}

QJsonObject toJson(const StoredArticle& article, bool withTitle)
{
    QJsonObject object{{QStringLiteral("key"), article.key},
                       {QStringLiteral("textDigest"), article.textDigest},
                       {QStringLiteral("created"), fromUtc(article.created)},
                       {QStringLiteral("saved"), fromUtc(article.saved)}};
    if (withTitle) {
        object.insert(QStringLiteral("id"), article.id);
        object.insert(QStringLiteral("title"), article.title);
    }
    return object;
}

std::optional<StoredArticle> fromJson(const QJsonObject& object)
{
    StoredArticle article;
    article.id = object.value(QStringLiteral("id")).toString();
    article.key = object.value(QStringLiteral("key")).toString();
    article.textDigest = object.value(QStringLiteral("textDigest")).toString();
    article.title = object.value(QStringLiteral("title")).toString();
    article.created = toUtc(object.value(QStringLiteral("created")));
    article.saved = toUtc(object.value(QStringLiteral("saved")));
    if (article.key.isEmpty())
        return std::nullopt;
    return article;
}

bool writeJson(const QString& path, const QJsonObject& object, QString* error)
{
    QSaveFile file(path);
    const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

std::optional<QJsonObject> readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError parsed;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QString hexOfRandom(int bytes)
{
    QByteArray random(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(random.begin(), random.end());
    return QString::fromLatin1(random.toHex());
}

bool newestFirst(const StoredArticle& a, const StoredArticle& b)
{
    if (a.created != b.created)
        return a.created > b.created;
    return a.id > b.id;
}

} // namespace

QString libraryFolder(const QString& dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(kFolderName));
}

QString articleFolder(const QString& dataDir, const QString& id)
{
    return QDir(libraryFolder(dataDir)).filePath(id);
}

std::optional<Index> readIndex(const QString& dataDir)
{
    const std::optional<QJsonObject> object =
        readJson(QDir(libraryFolder(dataDir)).filePath(QLatin1String(kIndexName)));
    if (!object || !object->value(QStringLiteral("articles")).isArray())
        return std::nullopt;
    Index index;
    index.current = object->value(QStringLiteral("current")).toString();
    index.switching = object->value(QStringLiteral("switching")).toBool();
    for (const QJsonValue& entry : object->value(QStringLiteral("articles")).toArray()) {
        std::optional<StoredArticle> article = fromJson(entry.toObject());
        // An entry without its folder's name or key is damage, not an article.
        if (!article || article->id.isEmpty())
            return std::nullopt;
        index.articles.append(*article);
    }
    return index;
}

bool writeIndex(const QString& dataDir, const Index& index, QString* error)
{
    if (!QDir().mkpath(libraryFolder(dataDir))) {
        if (error)
            *error = QStringLiteral("cannot make the folder %1").arg(libraryFolder(dataDir));
        return false;
    }
    QJsonArray articles;
    for (const StoredArticle& article : index.articles)
        articles.append(toJson(article, true));
    return writeJson(QDir(libraryFolder(dataDir)).filePath(QLatin1String(kIndexName)),
                     {{QStringLiteral("current"), index.current},
                      {QStringLiteral("switching"), index.switching},
                      {QStringLiteral("articles"), articles}},
                     error);
}

std::optional<StoredArticle> readArticle(const QString& folder)
{
    const std::optional<QJsonObject> meta =
        readJson(QDir(folder).filePath(QLatin1String(kArticleMetaName)));
    if (!meta)
        return std::nullopt;
    std::optional<StoredArticle> article = fromJson(*meta);
    if (!article)
        return std::nullopt;
    article->id = QDir(folder).dirName();
    const std::optional<QString> title = ArticleFiles::read(
        QDir(folder).filePath(ArticleFiles::fileName(ArticlePart::Title)), ArticlePart::Title);
    if (!title)
        return std::nullopt;
    article->title = *title;
    return article;
}

bool writeArticleMeta(const QString& folder, const StoredArticle& article, QString* error)
{
    return writeJson(QDir(folder).filePath(QLatin1String(kArticleMetaName)), toJson(article, false),
                     error);
}

QStringList articleFolderNames(const QString& dataDir)
{
    // A folder still being made ends in ".new" (see ArticleLibrary): it is
    // not an article until it is renamed into place.
    QStringList names;
    const QStringList all =
        QDir(libraryFolder(dataDir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        if (!name.contains(QLatin1Char('.')))
            names.append(name);
    }
    return names;
}

QList<StoredArticle> scanArticles(const QString& dataDir)
{
    QList<StoredArticle> articles;
    for (const QString& name : articleFolderNames(dataDir)) {
        if (std::optional<StoredArticle> article = readArticle(articleFolder(dataDir, name)))
            articles.append(*article);
    }
    return articles;
}

std::optional<ArticleTextSet> readTexts(const QString& folder)
{
    ArticleTextSet texts;
    for (size_t i = 0; i < kArticleParts.size(); ++i) {
        const ArticlePart part = kArticleParts[i];
        std::optional<QString> text =
            ArticleFiles::read(QDir(folder).filePath(ArticleFiles::fileName(part)), part);
        if (!text)
            return std::nullopt;
        texts[i] = std::move(*text);
    }
    return texts;
}

bool writeTexts(const QString& folder, const ArticleTextSet& texts, QString* error)
{
    for (size_t i = 0; i < kArticleParts.size(); ++i) {
        const QString path = QDir(folder).filePath(ArticleFiles::fileName(kArticleParts[i]));
        if (!ArticleFiles::write(path, texts[i], error))
            return false;
    }
    return true;
}

QString newId()
{
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss-")) +
           hexOfRandom(3);
}

QString newKey()
{
    return kKeyPrefix + hexOfRandom(16);
}

} // namespace quillcast::LibraryFiles

namespace quillcast {

namespace {

int newestWithDigest(const QList<StoredArticle>& articles, const QString& digest)
{
    for (int i = 0; i < articles.size(); ++i) {
        if (articles[i].textDigest == digest)
            return i;
    }
    return -1;
}

bool keyTaken(const QList<StoredArticle>& articles, const QString& key)
{
    return std::any_of(articles.begin(), articles.end(),
                       [&key](const StoredArticle& a) { return a.key == key; });
}

} // namespace

LibraryState readLibrary(const QString& dataDir, const QString& title, const QString& digest)
{
    using namespace LibraryFiles;
    LibraryState state;
    const std::optional<Index> index = readIndex(dataDir);
    const QStringList folders = articleFolderNames(dataDir);
    if (index) {
        // The index names each article with its title, so start-up reads
        // no article's files; a folder it does not name (made just before
        // a crash) is read, and one that has gone is forgotten.
        const QSet<QString> present(folders.begin(), folders.end());
        QSet<QString> listed;
        for (const StoredArticle& article : index->articles) {
            if (present.contains(article.id) && !listed.contains(article.id)) {
                state.articles.append(article);
                listed.insert(article.id);
            }
        }
        for (const QString& name : folders) {
            if (listed.contains(name))
                continue;
            if (std::optional<StoredArticle> article = readArticle(articleFolder(dataDir, name)))
                state.articles.append(*article);
        }
    } else {
        state.articles = scanArticles(dataDir);
        state.rebuilt =
            !state.articles.isEmpty() ||
            QFile::exists(QDir(libraryFolder(dataDir)).filePath(QLatin1String(kIndexName)));
    }
    std::sort(state.articles.begin(), state.articles.end(), newestFirst);

    int current = -1;
    if (index) {
        const auto at =
            std::find_if(state.articles.begin(), state.articles.end(),
                         [&](const StoredArticle& a) { return a.id == index->current; });
        current = at == state.articles.end() ? -1 : int(at - state.articles.begin());
    }
    if (current >= 0 && index->switching) {
        state.unfinishedSwitch = readTexts(articleFolder(dataDir, state.articles[current].id));
        if (state.unfinishedSwitch) {
            state.current = current;
            return state;
        }
    }
    if (current >= 0 && state.articles[current].textDigest == digest) {
        state.current = current;
        return state;
    }
    // The files hold another text than the current article's: one of the
    // library's, or one that was written outside Quillcast, which becomes an
    // article of its own under the key its text has always had.
    const int same = newestWithDigest(state.articles, digest);
    if (same >= 0) {
        state.current = same;
        return state;
    }
    StoredArticle found;
    found.key = keyTaken(state.articles, digest) ? newKey() : digest;
    found.textDigest = digest;
    found.title = title;
    found.created = QDateTime::currentDateTimeUtc();
    state.foundOutside = index.has_value() && !state.articles.isEmpty();
    state.articles.prepend(found);
    state.current = 0;
    return state;
}

} // namespace quillcast
