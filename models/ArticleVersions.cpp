#include "models/ArticleVersions.h"

#include "models/ArticleModel.h"
#include "platform/TextFile.h"
#include "platform/WorkAside.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace quillcast {

namespace {

const QString kSentFile = QStringLiteral("sent.txt");
const QString kPartialPrefix = QStringLiteral(".partial-");
const QString kNameFormat = QStringLiteral("yyyyMMdd-hhmmss-zzz");
const QChar kTab = QLatin1Char('\t');

QString failure(const char* text)
{
    return QCoreApplication::translate("quillcast::ArticleVersions", text);
}

bool isVersionName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{8}-\\d{6}-\\d{3}$"));
    return pattern.match(name).hasMatch();
}

// The names of the folders that may be versions, newest first. Half
// written ones carry a prefix and are never among them.
QStringList versionNames(const QString& versionsFolder)
{
    QStringList names = QDir(versionsFolder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    names.removeIf([](const QString& name) { return !isVersionName(name); });
    std::sort(names.begin(), names.end(), std::greater<>());
    return names;
}

// One line of sent.txt: a site's text cannot end the line or the time.
QString sentLine(const QDateTime& at, QString site)
{
    for (const QChar breaking : {QChar(u'\r'), QChar(u'\n'), kTab})
        site.replace(breaking, QLatin1Char(' '));
    return at.toUTC().toString(Qt::ISODateWithMs) + kTab + site;
}

QList<ArticleVersion::Sending> readSendings(const QString& versionFolder)
{
    QList<ArticleVersion::Sending> sendings;
    const auto lines = TextFile::readLines(QDir(versionFolder).filePath(kSentFile));
    for (const QString& line : lines.value_or(QStringList())) {
        const qsizetype tab = line.indexOf(kTab);
        const QDateTime at = QDateTime::fromString(line.left(tab), Qt::ISODateWithMs);
        if (tab > 0 && at.isValid())
            sendings.append({at.toUTC(), line.mid(tab + 1)});
    }
    return sendings;
}

bool hasFiveFiles(const QString& versionFolder)
{
    const QDir dir(versionFolder);
    return std::all_of(kArticleParts.begin(), kArticleParts.end(), [&dir](ArticlePart part) {
        return QFileInfo(dir.filePath(ArticleFiles::fileName(part))).isFile();
    });
}

// The digest of texts as stored, each part's length first so that no two
// different splits of the same characters meet.
QByteArray digestOf(const ArticleTextSet& stored)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString& text : stored) {
        const qint64 size = text.size();
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(&size), sizeof size));
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(text.constData()),
                                    text.size() * qsizetype(sizeof(QChar))));
    }
    return hash.result();
}

// The newest whole version in the folder, read back once a run.
std::optional<NewestVersion> findNewest(const QString& versionsFolder)
{
    const QDir dir(versionsFolder);
    for (const QString& name : versionNames(versionsFolder)) {
        if (readSendings(dir.filePath(name)).isEmpty())
            continue;
        if (const auto texts = ArticleVersions::readVersion(dir.filePath(name)))
            return NewestVersion{name, digestOf(*texts)};
    }
    return std::nullopt;
}

bool appendSending(const QString& versionFolder, const QString& line, QString* error)
{
    const QString path = QDir(versionFolder).filePath(kSentFile);
    std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines) {
        *error = failure(QT_TRANSLATE_NOOP("quillcast::ArticleVersions", "Could not read %1"))
                     .arg(QDir::toNativeSeparators(path));
        return false;
    }
    lines->append(line);
    return TextFile::writeValues(path, *lines, error);
}

// A name after every version's and free, so that the new version is the
// newest even when the clock went back.
QString freshName(const QString& versionsFolder, QDateTime at)
{
    const QStringList names = versionNames(versionsFolder);
    const QDir dir(versionsFolder);
    QString name = at.toUTC().toString(kNameFormat);
    while ((!names.isEmpty() && name <= names.first()) || dir.exists(name) ||
           dir.exists(kPartialPrefix + name)) {
        at = at.addMSecs(1);
        name = at.toUTC().toString(kNameFormat);
    }
    return name;
}

// Writes the version into a hidden sibling and renames it into place once
// whole: a rename within a folder is atomic, so a crash leaves either no
// version or a whole one.
bool writeVersion(const QString& versionsFolder, const QString& name, const ArticleTextSet& texts,
                  const QString& line, QString* error)
{
    QDir dir(versionsFolder);
    const QString partial = kPartialPrefix + name;
    if (!QDir().mkpath(versionsFolder) || !dir.mkdir(partial)) {
        *error = failure(QT_TRANSLATE_NOOP("quillcast::ArticleVersions",
                                           "Could not make a folder in %1"))
                     .arg(QDir::toNativeSeparators(versionsFolder));
        return false;
    }
    const QDir into(dir.filePath(partial));
    bool written = true;
    for (std::size_t i = 0; i < kArticleParts.size() && written; ++i)
        written = ArticleFiles::write(into.filePath(ArticleFiles::fileName(kArticleParts[i])),
                                      texts[i], error);
    written = written && TextFile::writeValues(into.filePath(kSentFile), {line}, error);
    if (written && !dir.rename(partial, name)) {
        *error = failure(QT_TRANSLATE_NOOP("quillcast::ArticleVersions",
                                           "Could not rename a folder in %1"))
                     .arg(QDir::toNativeSeparators(versionsFolder));
        written = false;
    }
    if (!written)
        QDir(dir.filePath(partial)).removeRecursively();
    return written;
}

struct Kept
{
    bool ok = false;
    NewestVersion newest;
    QString error;
};

// The file work of one fill; touches nothing but the folder, so it may run
// on any thread.
Kept keepInFolder(const QString& folder, const ArticleTextSet& texts, const QString& site,
                  const QDateTime& at, std::optional<NewestVersion> newest)
{
    Kept kept;
    const QByteArray digest = digestOf(ArticleVersions::asStored(texts));
    if (!newest)
        newest = findNewest(folder);
    const QString line = sentLine(at, site);
    if (newest && newest->digest == digest) {
        kept.ok = appendSending(QDir(folder).filePath(newest->name), line, &kept.error);
        kept.newest = *newest;
        return kept;
    }
    const QString name = freshName(folder, at);
    kept.ok = writeVersion(folder, name, texts, line, &kept.error);
    kept.newest = {name, digest};
    return kept;
}

} // namespace

ArticleTextSet ArticleVersions::asStored(const ArticleTextSet& texts)
{
    ArticleTextSet stored;
    for (std::size_t i = 0; i < kArticleParts.size(); ++i) {
        // The file holds the text and one CR LF; its lines are rejoined as
        // ArticleFiles::read() rejoins them.
        const QString separator =
            ArticleFiles::isMultiLine(kArticleParts[i]) ? QStringLiteral("\r\n") : QString();
        stored[i] = TextFile::splitLines(texts[i] + QStringLiteral("\r\n")).join(separator);
    }
    return stored;
}

bool ArticleVersions::keepSent(const QString& versionsFolder, const ArticleTextSet& texts,
                               const QString& site, const QDateTime& at, QString* error)
{
    m_waiting.append({versionsFolder, texts, site, at});
    // Called again while a long fill is being kept (the event loop turns
    // meanwhile): the fill waits in line, so that the newest version is
    // known when its turn comes.
    if (m_keeping)
        return true;
    m_keeping = true;
    bool ok = true;
    while (!m_waiting.isEmpty()) {
        const Fill fill = m_waiting.takeFirst();
        QString reason;
        if (!keepOne(fill, &reason) && ok) {
            ok = false;
            if (error)
                *error = reason;
        }
    }
    m_keeping = false;
    return ok;
}

bool ArticleVersions::keepOne(const Fill& fill, QString* error)
{
    std::optional<NewestVersion> newest;
    if (const auto found = m_newest.constFind(fill.folder); found != m_newest.cend()) {
        // A version removed behind our back is no longer the newest.
        if (QFileInfo::exists(QDir(fill.folder).filePath(found->name + u'/' + kSentFile)))
            newest = *found;
    }
    const bool longTexts = std::any_of(fill.texts.begin(), fill.texts.end(), [](const QString& t) {
        return t.size() > ArticleModel::kWriteAtOnce;
    });
    Kept kept;
    const auto work = [&] {
        kept = keepInFolder(fill.folder, fill.texts, fill.site, fill.at, newest);
    };
    // Digesting and writing a long text, or reading the newest version back
    // the first time, takes a while: the windows and the browser go on.
    if (longTexts || !newest)
        runAside(work);
    else
        work();
    if (!kept.ok) {
        m_newest.remove(fill.folder);
        *error = kept.error;
        return false;
    }
    m_newest.insert(fill.folder, kept.newest);
    return true;
}

QList<ArticleVersion> ArticleVersions::versions(const QString& versionsFolder)
{
    QList<ArticleVersion> found;
    const QDir dir(versionsFolder);
    for (const QString& name : versionNames(versionsFolder)) {
        ArticleVersion version;
        version.folder = dir.filePath(name);
        version.sendings = readSendings(version.folder);
        if (version.sendings.isEmpty() || !hasFiveFiles(version.folder))
            continue;
        version.title =
            ArticleFiles::read(
                QDir(version.folder).filePath(ArticleFiles::fileName(ArticlePart::Title)),
                ArticlePart::Title)
                .value_or(QString());
        found.append(version);
    }
    return found;
}

std::optional<ArticleTextSet> ArticleVersions::readVersion(const QString& versionFolder)
{
    const QDir dir(versionFolder);
    ArticleTextSet texts;
    for (std::size_t i = 0; i < kArticleParts.size(); ++i) {
        const ArticlePart part = kArticleParts[i];
        std::optional<QString> text =
            ArticleFiles::read(dir.filePath(ArticleFiles::fileName(part)), part);
        if (!text)
            return std::nullopt;
        texts[i] = *text;
    }
    return texts;
}

} // namespace quillcast
