#include "widgets/NetworkFeedSource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QTimer>

namespace quillcast {

std::optional<QByteArray> NetworkFeedSource::fetch(const QString& url)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network.get(request);
    // The network thread reads ahead only as far as this buffer: without it,
    // a feed that comes faster than it is taken fills memory with what
    // arrived before the cap was noticed.
    reply->setReadBufferSize(kReadBufferBytes);

    QProgressDialog progress(QCoreApplication::translate("quillcast::NetworkFeedSource",
                                                         "Loading the list of directory sites…"),
                             QCoreApplication::translate("quillcast::NetworkFeedSource", "Cancel"),
                             0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("feedProgress"));
    progress.setWindowTitle(QStringLiteral("Quillcast"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.reset(); // stays hidden until shown below

    bool failed = false;
    QByteArray body;
    const auto fail = [&] {
        failed = true;
        body = QByteArray();
        reply->abort();
    };
    // Taken as it comes, so that the cap holds whether or not the server
    // says how long the document is.
    // Room for the cap and one byte more, which is how a document past the
    // cap is known: the text never moves to a larger block, and only what
    // arrives takes memory.
    body.reserve(kMaxBytes + 1);
    const auto takeArrived = [&] {
        while (!failed && reply->bytesAvailable() > 0) {
            body += reply->read(kMaxBytes + 1 - body.size());
            if (body.size() > kMaxBytes)
                fail();
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeArrived);
    // A declared length past the cap fails before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!failed && declared.isValid() && declared.toLongLong() > kMaxBytes)
            fail();
    });
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, fail);
    QObject::connect(&progress, &QProgressDialog::canceled, reply, fail);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 received, qint64 total) {
                         if (!failed && total > 0) {
                             progress.setMaximum(100);
                             progress.setValue(int(received * 100 / total));
                         }
                     });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(kTimeoutMs);
    // A quick load shows no dialog; input waits meanwhile, so nothing else
    // can start while the caller waits.
    QTimer grace;
    grace.setSingleShot(true);
    QObject::connect(&grace, &QTimer::timeout, &loop, &QEventLoop::quit);
    grace.start(400);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    grace.stop();
    if (!reply->isFinished()) {
        progress.show();
        loop.exec();
    }
    progress.hide();

    std::optional<QByteArray> result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    takeArrived();
    if (!failed && reply->error() == QNetworkReply::NoError && (status == 0 || status < 400))
        result = std::move(body);
    reply->deleteLater();
    return result;
}

} // namespace quillcast
