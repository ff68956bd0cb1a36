#include "models/RecoveryCopy.h"

#include "models/ArticleModel.h"
#include "models/RegistrationFile.h"
#include "models/RegistrationModel.h"
#include "models/SiteList.h"
#include "models/SiteListFile.h"

#include <QDir>
#include <QFile>

namespace quillcast {

RecoveryCopy::RecoveryCopy(const QString& dataDir, ArticleModel& article, SiteList& sites,
                           RegistrationModel& registration, SecretStore& secrets, QObject* parent)
    : QObject(parent), m_dataDir(dataDir), m_article(article), m_sites(sites),
      m_registration(registration), m_secrets(secrets)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &RecoveryCopy::writeNow);
    const auto partEdited = [this](ArticlePart part) {
        m_editedParts.insert(part);
        changed();
    };
    connect(&m_article, &ArticleModel::textChanged, this, partEdited);
    connect(&m_article, &ArticleModel::edited, this, partEdited);
    // The editor's save writes the list with the article: the parts' copies
    // go at once, the list's at the next write.
    connect(&m_article, &ArticleModel::saved, this, [this] {
        m_editedParts.clear();
        const QDir dir(folder());
        for (ArticlePart part : kArticleParts)
            QFile::remove(dir.filePath(ArticleFiles::fileName(part)));
        changed();
    });
    SiteListModel& entries = m_sites.entries();
    connect(&entries, &QAbstractItemModel::rowsInserted, this, &RecoveryCopy::changed);
    connect(&entries, &QAbstractItemModel::rowsRemoved, this, &RecoveryCopy::changed);
    connect(&entries, &QAbstractItemModel::modelReset, this, &RecoveryCopy::changed);
    connect(&m_sites, &SiteList::removedEntriesChanged, this, &RecoveryCopy::changed);
    connect(&m_registration, &RegistrationModel::changed, this, &RecoveryCopy::changed);
    connect(&m_registration, &RegistrationModel::saved, this, &RecoveryCopy::changed);
}

QString RecoveryCopy::folder() const
{
    return QDir(m_dataDir).filePath(kFolderName);
}

QString RecoveryCopy::listPath() const
{
    return QDir(folder()).filePath(SiteListFile::kFileName);
}

QString RecoveryCopy::registrationPath() const
{
    return QDir(folder()).filePath(RegistrationFile::fileName());
}

void RecoveryCopy::start()
{
    m_started = true;
}

void RecoveryCopy::changed()
{
    if (m_started)
        m_timer.start();
}

void RecoveryCopy::writeNow()
{
    m_timer.stop();
    if (!m_started)
        return;
    QDir dir(folder());
    const auto remove = [&dir](const QString& name) { QFile::remove(dir.filePath(name)); };
    const bool listUnsaved = m_sites.differsFrom(QDir(m_dataDir).filePath(SiteListFile::kFileName));
    const bool registrationUnsaved =
        m_registration.isLoaded() && m_registration.hasUnsavedChanges();
    if ((!m_editedParts.isEmpty() || listUnsaved || registrationUnsaved) &&
        !QDir().mkpath(folder()))
        return;
    // A write that fails leaves its parts marked, to be tried again at the
    // next change.
    if (!m_editedParts.isEmpty() &&
        m_article.writeCopy(folder(),
                            QList<ArticlePart>(m_editedParts.cbegin(), m_editedParts.cend())))
        m_editedParts.clear();
    if (listUnsaved) {
        m_sites.save(listPath(), nullptr);
    } else {
        remove(SiteListFile::kFileName);
        remove(SiteListFile::kRemovedFileName);
    }
    if (registrationUnsaved)
        RegistrationFile::write(registrationPath(), m_registration.details(), m_secrets, nullptr);
    else {
        remove(RegistrationFile::fileName());
        remove(RegistrationFile::optionsFileName());
    }
    // Nothing left to keep: the folder goes too.
    if (dir.exists() && dir.isEmpty())
        QDir(m_dataDir).rmdir(kFolderName);
    emit written();
}

void RecoveryCopy::discard()
{
    m_timer.stop();
    m_editedParts.clear();
    QDir(folder()).removeRecursively();
    emit written();
}

RecoveryCopy::Found RecoveryCopy::find() const
{
    Found found;
    const QDir copy(folder());
    const QDir data(m_dataDir);
    if (!copy.exists())
        return found;
    for (ArticlePart part : kArticleParts) {
        const QString name = ArticleFiles::fileName(part);
        const std::optional<QString> kept = ArticleFiles::read(copy.filePath(name), part);
        if (kept && kept != ArticleFiles::read(data.filePath(name), part))
            found.parts.append(part);
    }
    if (copy.exists(SiteListFile::kFileName)) {
        const auto entries = [](const QString& path) {
            return SiteListFile::read(path).value_or(QStringList());
        };
        const auto same = [&](const QString& name) {
            return SiteListFile::sameEntries(entries(copy.filePath(name)),
                                             entries(data.filePath(name)));
        };
        found.siteList = !same(SiteListFile::kFileName) || !same(SiteListFile::kRemovedFileName);
    }
    if (copy.exists(RegistrationFile::fileName())) {
        RegistrationDetails kept;
        RegistrationDetails saved;
        RegistrationFile::read(registrationPath(), m_secrets, kept);
        RegistrationFile::read(data.filePath(RegistrationFile::fileName()), m_secrets, saved);
        found.registration = !(kept == saved);
    }
    return found;
}

void RecoveryCopy::restore(const Found& found)
{
    const QDir copy(folder());
    for (ArticlePart part : found.parts) {
        if (const std::optional<QString> kept =
                ArticleFiles::read(copy.filePath(ArticleFiles::fileName(part)), part))
            m_article.setText(part, *kept);
    }
    if (found.siteList) {
        const QStringList entries = SiteListFile::read(listPath()).value_or(QStringList());
        m_sites.clear();
        m_sites.add(entries);
        m_sites.setRemovedEntries(SiteListFile::read(copy.filePath(SiteListFile::kRemovedFileName))
                                      .value_or(QStringList()));
    }
    if (found.registration) {
        RegistrationDetails kept = m_registration.details();
        RegistrationFile::read(registrationPath(), m_secrets, kept);
        m_registration.setDetails(kept);
    }
}

} // namespace quillcast
