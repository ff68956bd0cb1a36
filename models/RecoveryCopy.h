#pragma once

#include "models/ArticleFiles.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace quillcast {

class ArticleModel;
class RegistrationModel;
class SecretStore;
class SiteList;

// A copy of what the author has not saved (the article's parts, the site
// list, the registration details), kept in a folder of the data folder a
// few seconds after each change, so that a run that ends without a word
// (SIGTERM at a logout, a crash, a power cut) costs no typing. The next run
// offers it; a clean exit removes it. The copies are in the files' own
// formats, the password protected as in its own file.
class RecoveryCopy : public QObject
{
    Q_OBJECT
public:
    static inline const QString kFolderName = QStringLiteral("recovery");
    // How long after the last change the copy is written.
    static constexpr int kDelayMs = 2000;

    RecoveryCopy(const QString& dataDir, ArticleModel& article, SiteList& sites,
                 RegistrationModel& registration, SecretStore& secrets, QObject* parent = nullptr);

    QString folder() const;

    // Starts keeping copies: changes from here on are the author's.
    void start();
    // Writes the copy of what is unsaved now, and removes what is saved.
    void writeNow();
    // Removes the copy: everything was saved, or the author let it go.
    void discard();

    // What an earlier run left that differs from the saved files.
    struct Found
    {
        QList<ArticlePart> parts;
        bool siteList = false;
        bool registration = false;
        bool any() const { return !parts.isEmpty() || siteList || registration; }
    };
    Found find() const;
    // Puts what find() found into the models, as unsaved changes.
    void restore(const Found& found);

signals:
    // The copy was written or removed.
    void written();

private:
    void changed();
    QString listPath() const;
    QString registrationPath() const;

    QString m_dataDir;
    ArticleModel& m_article;
    SiteList& m_sites;
    RegistrationModel& m_registration;
    SecretStore& m_secrets;
    QTimer m_timer;
    bool m_started = false;
    // The parts edited since their copy was last written.
    QSet<ArticlePart> m_editedParts;
};

} // namespace quillcast
