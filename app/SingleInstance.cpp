#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace quillcast {

namespace {

constexpr char kComeForward[] = "come-forward";

// The compositor's token for the start that asks (xdg-activation), passed
// on as it came when it looks like one: printable ASCII, no blank, short.
bool isActivationToken(const QByteArray& token)
{
    constexpr qsizetype kMaxTokenLength = 200;
    return !token.isEmpty() && token.size() <= kMaxTokenLength &&
           std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 0x7f; });
}

// The same folder reached by another spelling of its path gives the same
// name. The socket lives in the user's runtime folder ($XDG_RUNTIME_DIR, or
// a private folder of the user's that Qt makes with mode 0700): in a shared
// folder such as /tmp, another user could make it first and answer every
// second start.
QString serverNameFor(const QString& dataDir)
{
    QString canonical = QFileInfo(dataDir).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(dataDir).absolutePath());
    const QByteArray digest =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime + QStringLiteral("/quillcast-%1").arg(QLatin1String(digest));
}

} // namespace

SingleInstance::SingleInstance(const QString& dataDir, QObject* parent)
    : QObject(parent), m_serverName(serverNameFor(dataDir)),
      m_lockPath(QDir(dataDir).filePath(kLockFileName)), m_lock(m_lockPath)
{
    // Held for the whole run, however long: only a dead owner's lock is
    // taken over, never a live one's by age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    // A copy that is starting may hold the lock before it listens: the
    // second start waits a little for it.
    const QDeadlineTimer deadline(10000);
    while (true) {
        if (m_lock.tryLock(0))
            return listen() ? Claim::Claimed : Claim::Failed;
        // A lock that names no copy that could be running here is no
        // one's: it is taken over, and the lock tried again at once.
        if (m_lock.error() == QLockFile::LockFailedError && lockNamesNoCopyHere() && takeOverLock())
            continue;
        // A folder that cannot be written takes no lock, and nothing can be
        // saved there, so two copies cannot undo each other's work: this
        // copy shows it read-only, unless a copy showing it answers on the
        // socket. A lock found there (left by a copy that crashed before
        // the folder became read-only) cannot be removed, and is no one's.
        if (!isWritableFolder()) {
            if (askOwnerToComeForward())
                return Claim::Forwarded;
            listen();
            return Claim::ReadOnly;
        }
        if (m_lock.error() != QLockFile::LockFailedError) {
            m_error = QCoreApplication::translate(
                "quillcast::SingleInstance", "the lock file in the data folder cannot be written");
            return Claim::Failed;
        }
        if (askOwnerToComeForward())
            return Claim::Forwarded;
        if (deadline.hasExpired()) {
            m_error = QCoreApplication::translate("quillcast::SingleInstance",
                                                  "another copy of Quillcast holds the data "
                                                  "folder but does not answer");
            return Claim::Failed;
        }
        QThread::msleep(100);
    }
}

bool SingleInstance::isWritableFolder() const
{
    // Tried, not judged by its mode: a read-only file system, or root's
    // rights, make the mode say nothing.
    QTemporaryFile probe(QFileInfo(m_lockPath).absolutePath() +
                         QStringLiteral("/.quillcast-probe-XXXXXX"));
    return probe.open();
}

bool SingleInstance::lockNamesNoCopyHere() const
{
    const QFileInfo info(m_lockPath);
    if (!info.exists())
        return false;
    if (!info.isDir()) {
        qint64 pid = 0;
        QString host;
        QString application;
        // A lock that names a process of this machine is Qt's to judge: a
        // live copy's is kept, a dead one's taken over by tryLock().
        if (m_lock.getLockInfo(&pid, &host, &application) && host == QSysInfo::machineHostName())
            return false;
    }
    // An empty, unreadable or foreign lock, or a folder in its place. A
    // copy that is starting writes its lock's content right after making
    // the file: one made just now may be that copy's.
    return info.lastModified().msecsTo(QDateTime::currentDateTime()) > kYoungLockMs;
}

bool SingleInstance::takeOverLock()
{
    const QFileInfo info(m_lockPath);
    if (!info.isDir())
        return m_lock.removeStaleLockFile();
    // Whatever a folder in its place holds is kept, beside it.
    const QString aside =
        m_lockPath + QStringLiteral(".set-aside-") +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    return QDir().rename(m_lockPath, aside);
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket of that name is a crashed copy's.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        // The folder is still ours; only the second start's call goes
        // unanswered.
        qWarning("quillcast: cannot listen for other starts: %s",
                 qPrintable(m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            // A caller says one short line at once; whatever holds a
            // connection longer, or opens many, is cut off, so that it can
            // neither fill the memory nor use up the file descriptors.
            if (m_connections >= kMaxConnections) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++m_connections;
            connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(kConnectionTimeoutMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxLineLength) {
                        socket->abort();
                        socket->deleteLater();
                    }
                    return;
                }
                const QByteArray line = socket->readLine(kMaxLineLength).chopped(1);
                const qsizetype blank = line.indexOf(' ');
                if ((blank < 0 ? line : line.left(blank)) == kComeForward) {
                    const QByteArray token = blank < 0 ? QByteArray() : line.mid(blank + 1);
                    emit activationRequested(isActivationToken(token) ? QString::fromLatin1(token)
                                                                      : QString());
                }
                socket->disconnectFromServer();
            });
        }
    });
    return true;
}

bool SingleInstance::askOwnerToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(1000))
        return false;
    QByteArray line = kComeForward;
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (isActivationToken(token))
        line += ' ' + token;
    socket.write(line + '\n');
    // What is written stays readable for the owner after this end closes.
    return socket.waitForBytesWritten(1000);
}

} // namespace quillcast
