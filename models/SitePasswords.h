#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillcast {

class SecretStore;

// A password Quillcast made for one site's sign-up, as the store keeps it.
// The password itself is only ever held protected here; password() gives
// the plain text to whoever fills a page, copies or exports it.
struct SitePassword
{
    enum class State
    {
        Filled,    // made and filled into the sign-up page; not sent yet
        Sent,      // the sign-up form went to the site; no answer seen yet
        Confirmed, // the site answered the sign-up with a page of its own
        Refused,   // the site answered with its sign-up form again
        Failed,    // no page came back (an HTTP error, no connection)
    };

    QString id;       // unique within the store
    QString site;     // siteKey(): the host, with the port when not the default
    QString address;  // where the sign-up page was: scheme, host and port
    QString userName; // the e-mail address filled in beside it
    QString sealed;   // the password as SecretStore::protect() gave it
    QDateTime made;   // UTC
    State state = State::Filled;
    QDateTime changed; // UTC: when the state was last set
    QString reason;    // Refused, Failed: the site's words or the failure, plain text

    bool operator==(const SitePassword&) const = default;
};

// The passwords Quillcast made, one for each site the author signed up at
// while "Give each new site a password of its own" was on. They are kept in
// the data folder in "site-passwords.txt", protected as the common password
// is, readable by the owner only, one entry per line; every change replaces
// the file whole and is on disk before the page that uses it is filled, so
// a crash between a sign-up and its answer keeps the new password.
//
// A line that cannot be read is set aside into a file of its own beside the
// store, and the rest are kept. An entry whose password cannot be
// unprotected here (the folder came from another machine or account) is
// kept as it is and told of by unreadableSites().
class SitePasswords : public QObject
{
    Q_OBJECT

public:
    SitePasswords(QString dataDir, SecretStore& secrets, bool readOnly, QObject* parent = nullptr);

    static QString fileName() { return QStringLiteral("site-passwords.txt"); }
    QString filePath() const;

    // Reads the store. Lines that cannot be read are moved into
    // setAsideFile() (unless the folder is read-only) and left out.
    void load();
    // What the last load() set aside: the file and how many lines; empty
    // and 0 when nothing was.
    QString setAsideFile() const { return m_setAsideFile; }
    int setAsideCount() const { return m_setAsideCount; }

    // Every entry, in the order made.
    const QList<SitePassword>& entries() const { return m_entries; }
    // The entry with the id, or null.
    const SitePassword* entry(const QString& id) const;
    // Whether the entry's password can be unprotected here.
    bool isReadable(const QString& id) const;
    // The sites (in the order made, each once) with an entry whose password
    // cannot be unprotected here.
    QStringList unreadableSites() const;
    // The plain password of the entry; nothing when it cannot be read.
    std::optional<QString> password(const QString& id) const;

    // The password to fill into the sign-up page at `pageUrl`: the site's
    // latest entry that the site never confirmed, or else a new one. The
    // entry is stored before it is returned; nothing when it cannot be
    // (no key to protect it, the file cannot be written, a read-only
    // folder), with the reason in *problem: the page then gets the common
    // password.
    std::optional<QString> passwordForSignup(const QString& pageUrl, const QString& userName,
                                             QString* problem = nullptr);
    // The entry filled into the site's sign-up page in this run, if any.
    QString filledEntry(const QString& site) const;
    // The site's sign-up page got the common password: what the site
    // answers next is not an answer to an entry.
    void signupFilledWithCommonPassword(const QString& site);

    // The sign-up form filled with an entry went to the site...
    void signupSent(const QString& site);
    // ...and the site answered it with a page (accepted), its sign-up form
    // again (refused, with the site's words), or no page at all (failed).
    void signupAnswered(const QString& site, bool accepted, const QString& reason = {});
    void signupFailed(const QString& site, const QString& why);

    // What a login page of the site gets.
    struct Login
    {
        bool own = false;                // the site has a confirmed password of its own
        std::optional<QString> password; // its plain text; nothing when it cannot be read here
    };
    // The site's latest confirmed entry; `own` false when it has none, and
    // the common password is the site's.
    Login loginPassword(const QString& site) const;

    // The last time a write failed: why (empty when the last one worked).
    QString lastError() const { return m_lastError; }

signals:
    // An entry was added or changed, or the store was read.
    void changed();

private:
    SitePassword* latestEntry(const QString& site);
    SitePassword* filledEntryOf(const QString& site);
    bool setState(const QString& site, SitePassword::State state, const QString& reason);
    // Moves the damaged lines of the last load into a file of their own.
    void setDamagedLinesAside();
    bool write();

    QString m_dataDir;
    SecretStore& m_secrets;
    bool m_readOnly;
    QList<SitePassword> m_entries;
    QStringList m_unreadable; // ids
    // Lines of the file that hold no entry and are not set aside yet: they
    // are written back as they were, so nothing is lost.
    QStringList m_damagedLines;
    // By site: the entry filled into its sign-up page in this run.
    QHash<QString, QString> m_filled;
    QString m_setAsideFile;
    int m_setAsideCount = 0;
    QString m_lastError;
};

// The text the store keeps for a state, and back.
QString stateName(SitePassword::State state);
std::optional<SitePassword::State> stateNamed(const QString& name);

} // namespace quillcast
