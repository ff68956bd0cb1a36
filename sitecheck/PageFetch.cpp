/*
 * Fetches one address over a plain or TLS socket and sums up what came as a FetchOutcome. start()
 * opens the socket and connects its signals; onConnected() writes the request, onReadyRead() feeds
 * the answer to m_reader, and onError() takes failures and the close. These paths meet in
 * finish(), where m_finished lets only the first one through to close the socket and announce the
 * end. An object serves one start(), as neither the reader nor m_finished is ever reset.
 */
#include "sitecheck/PageFetch.h"

#include <QSslSocket>
#include <QTcpSocket>

namespace quillcast {

namespace {

// The most the socket holds unread, and so the most one turn of the event
// loop reads of one connection: a fast sender cannot crowd out the others,
// and what it sends beyond this waits in the system's buffers.
constexpr qint64 kReadPiece = 64 * 1024;

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// onError() comes here for failures other than a remote close, which it leaves to the reader to
// judge.
QNetworkReply::NetworkError networkError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QNetworkReply::ConnectionRefusedError;
    case QAbstractSocket::RemoteHostClosedError:
        return QNetworkReply::RemoteHostClosedError;
    case QAbstractSocket::HostNotFoundError:
        return QNetworkReply::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return QNetworkReply::TimeoutError;
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QNetworkReply::SslHandshakeFailedError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return QNetworkReply::UnknownProxyError;
    case QAbstractSocket::TemporaryError:
        return QNetworkReply::TemporaryNetworkFailureError;
    default:
        return QNetworkReply::UnknownNetworkError;
    }
}

// Header values must stay on their line.
QByteArray withoutControls(const QByteArray& text)
{
    QByteArray clean;
    clean.reserve(text.size());
    for (char c : text) {
        // The cast keeps bytes from 0x80 up, which would be negative where char is signed.
        // "a\\r\\nb" becomes "ab" and cannot begin a header line of its own.
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            clean += c;
    }
    return clean;
}

} // namespace

PageFetch::PageFetch(const QUrl& url, const QByteArray& userAgent, qint64 bodyCap, QObject* parent)
    : QObject(parent), m_url(url), m_userAgent(userAgent), m_reader(bodyCap)
{
}

PageFetch::~PageFetch()
{
    abort();
}

QByteArray PageFetch::requestFor(const QUrl& url, const QByteArray& userAgent)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    // host() gives an IPv6 address without its brackets, and its colons would blur with the one
    // before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    if (url.port() >= 0)
        host += ':' + QByteArray::number(url.port());
    QByteArray request = "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\n";
    if (!userAgent.isEmpty())
        request += "User-Agent: " + withoutControls(userAgent) + "\r\n";
    // The reader undoes no compression, and a body without a length ends only when the server
    // closes.
    request += "Accept: text/html,application/xhtml+xml;q=0.9,*/*;q=0.8\r\n"
               "Accept-Encoding: identity\r\n"
               "Connection: close\r\n\r\n";
    return request;
}

void PageFetch::start()
{
    // The socket may report an error from within the connect calls below; this flag makes finish()
    // delay its signal then.
    m_starting = true;
    const bool https = isHttps(m_url);
    QTcpSocket* socket = https ? new QSslSocket(this) : new QTcpSocket(this);
    m_socket = socket;
    socket->setReadBufferSize(kReadPiece);
    connect(socket, &QAbstractSocket::readyRead, this, &PageFetch::onReadyRead);
    connect(socket, &QAbstractSocket::errorOccurred, this, &PageFetch::onError);
    // One close may be reported by both signals; the first ends the fetch, and closeSocket() cuts
    // off the other.
    connect(socket, &QAbstractSocket::disconnected, this,
            [this] { onError(QAbstractSocket::RemoteHostClosedError); });
    const QString host = m_url.host(QUrl::FullyEncoded);
    if (https) {
        auto* secure = static_cast<QSslSocket*>(socket);
        // With TLS the request waits for the handshake, not just for the connection.
        connect(secure, &QSslSocket::encrypted, this, &PageFetch::onConnected);
        secure->connectToHostEncrypted(host, quint16(m_url.port(443)));
    } else {
        connect(socket, &QAbstractSocket::connected, this, &PageFetch::onConnected);
        socket->connectToHost(host, quint16(m_url.port(80)));
    }
    m_starting = false;
}

void PageFetch::abort()
{
    // m_finished stops later socket events, while m_aborted holds back a finished() that is
    // already queued.
    m_aborted = true;
    m_finished = true;
    closeSocket();
}

void PageFetch::closeSocket()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    // Cleared first, so that the loop in onReadyRead() stops once the socket is gone.
    m_socket = nullptr;
    // Disconnected before abort(), which can itself emit signals that would lead back into
    // onError().
    socket->disconnect(this);
    socket->abort();
    // The socket may be the sender of the signal being handled, or still be in its connect call in
    // start(), so it must outlive this call.
    socket->deleteLater();
}

void PageFetch::onConnected()
{
    if (m_socket)
        m_socket->write(requestFor(m_url, m_userAgent));
}

void PageFetch::onReadyRead()
{
    while (m_socket && !m_finished && m_socket->bytesAvailable() > 0) {
        const QByteArray piece = m_socket->read(kReadPiece);
        if (piece.isEmpty())
            break;
        // The count can be ignored: feed() leaves bytes unused only when the reader has finished.
        m_reader.feed(piece);
        if (m_reader.isFinished())
            finish();
    }
}

void PageFetch::onError(QAbstractSocket::SocketError error)
{
    if (m_finished)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        // What came before the close still counts.
        onReadyRead();
        if (m_finished)
            return;
        // For a page that runs until the close this is the normal end, and no error is recorded;
        // the reader fails other unfinished answers.
        m_reader.closed();
    } else {
        m_error = networkError(error);
    }
    finish();
}

void PageFetch::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    closeSocket();
    if (!m_starting) {
        // A receiver must not delete the fetch directly, as onReadyRead() looks at its members
        // again after this returns; deleteLater() is fine.
        emit finished();
        return;
    }
    // A socket that fails at once must not call back into the code that is
    // still starting this fetch.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // abort() may have been called between queueing and delivery.
            if (!m_aborted)
                emit finished();
        },
        Qt::QueuedConnection);
}

FetchOutcome PageFetch::outcome() const
{
    FetchOutcome outcome;
    outcome.url = m_url;
    outcome.status = m_reader.status();
    outcome.location = m_reader.header("Location");
    outcome.body = m_reader.body();
    outcome.error = m_error;
    // The reader's verdict takes the place of the socket's error; over-long headers set only their
    // flag. Before the end this gives whatever has arrived so far.
    switch (m_reader.problem()) {
    case HttpResponseReader::Problem::None:
        break;
    case HttpResponseReader::Problem::HeadersTooLong:
        outcome.headersTooLong = true;
        break;
    case HttpResponseReader::Problem::Malformed:
        outcome.error = QNetworkReply::ProtocolFailure;
        break;
    case HttpResponseReader::Problem::ClosedEarly:
        outcome.error = QNetworkReply::RemoteHostClosedError;
        break;
    }
    return outcome;
}

} // namespace quillcast
