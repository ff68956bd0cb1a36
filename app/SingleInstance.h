#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

namespace quillcast {

// One running copy per data folder: two copies saving the same files would
// silently undo each other's work. The first copy holds a lock file in the
// folder and listens on a local socket named after the folder; a second
// copy finds the lock taken and asks the first to come to the front.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    static inline const QString kLockFileName = QStringLiteral("quillcast.lock");

    enum class Claim
    {
        Claimed,   // this copy owns the folder
        Forwarded, // another copy owns it and was asked to come forward
        Failed,    // the lock could not be taken nor the owner reached
        // The folder cannot be written, so holds no lock: this copy shows
        // it and saves nothing there. A copy already showing it is asked
        // to come forward instead (Forwarded).
        ReadOnly,
    };

    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder's lock, taking over one left by a copy that has
    // crashed, or one that names no copy of this machine (empty, damaged,
    // another machine's, a folder in its place); when a running copy holds
    // it, asks that copy to come forward.
    Claim claim();
    // Why claim() failed, in words for the author.
    QString errorString() const { return m_error; }
    // The local socket's path for the folder, in the user's runtime folder.
    QString serverName() const { return m_serverName; }

signals:
    // Another start on the same folder asked this copy to come forward;
    // with the activation token its compositor gave it (Wayland), if any.
    void activationRequested(const QString& activationToken);

private:
    bool listen();
    bool askOwnerToComeForward();
    // Whether the lock file names no copy that runs, or may be starting,
    // on this machine: empty, unreadable, another machine's, or a folder.
    bool lockNamesNoCopyHere() const;
    // Whether a file can be made in the data folder.
    bool isWritableFolder() const;
    // Removes such a lock (a folder is moved aside, whole); false when it
    // cannot.
    bool takeOverLock();
    static constexpr int kYoungLockMs = 2000;

public:
    // What the socket takes from callers: a line of at most this many
    // bytes, from at most so many connections at once, each for at most
    // this long.
    static constexpr int kMaxLineLength = 256;
    static constexpr int kMaxConnections = 16;
    static constexpr int kConnectionTimeoutMs = 5000;

private:
    int m_connections = 0;

    QString m_serverName;
    QString m_lockPath;
    QLockFile m_lock;
    QLocalServer* m_server = nullptr;
    QString m_error;
};

} // namespace quillcast
