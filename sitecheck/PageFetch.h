#pragma once

#include "sitecheck/Classification.h"
#include "sitecheck/HttpResponseReader.h"

#include <QAbstractSocket>
#include <QObject>
#include <QUrl>

class QTcpSocket;

namespace quillcast {

// One GET of one http or https address, on a connection of its own in the
// calling thread. The checker fetches its sites with this rather than with
// QNetworkAccessManager, whose one network thread reads every connection
// of a manager: a single site that sends an endless header at full speed
// kept that thread busy and made every other site of a check time out.
// Here each connection is read a bounded piece at a time from the event
// loop, the answer through HttpResponseReader's caps, and the connection
// is closed as soon as the answer is complete or over a cap.
//
// It sends no cookies and no credentials (a user:password@ in the address
// is left out), asks for no compression, and follows no redirects.
class PageFetch : public QObject
{
    Q_OBJECT
public:
    PageFetch(const QUrl& url, const QByteArray& userAgent, qint64 bodyCap,
              QObject* parent = nullptr);
    ~PageFetch() override;

    void start();
    // Closes the connection; finished() is not emitted afterwards.
    void abort();
    bool isFinished() const { return m_finished; }
    // What came back; complete once finished() was emitted.
    FetchOutcome outcome() const;

    // The request line and headers sent for an address.
    static QByteArray requestFor(const QUrl& url, const QByteArray& userAgent);

signals:
    // Emitted once, when the answer is complete, over a cap, or failed;
    // never from within start().
    void finished();

private:
    void onConnected();
    void onReadyRead();
    void onError(QAbstractSocket::SocketError error);
    void finish();
    void closeSocket();

    const QUrl m_url;
    const QByteArray m_userAgent;
    HttpResponseReader m_reader;
    QTcpSocket* m_socket = nullptr;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    bool m_finished = false;
    bool m_starting = false; // within start()
    bool m_aborted = false;
};

} // namespace quillcast
