#include "widgets/NetworkFeedSource.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressDialog>
#include <QTimer>

namespace quillcast {

namespace {

FeedFetch::Failure failureOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return FeedFetch::Failure::Refused;
    case QNetworkReply::HostNotFoundError:
        return FeedFetch::Failure::HostNotFound;
    // The transfer timeout ends the reply as cancelled; no other cancel
    // reaches here, the fetch's own being known already.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return FeedFetch::Failure::TimedOut;
    default:
        return FeedFetch::Failure::Network;
    }
}

} // namespace

FeedFetch NetworkFeedSource::fetch(const QString& url)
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

    using Failure = FeedFetch::Failure;
    bool failed = false;
    // Why the fetch itself ended the reply, when it did.
    Failure why = Failure::None;
    QByteArray body;
    const auto fail = [&](Failure reason) {
        if (!failed)
            why = reason;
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
                fail(Failure::TooLarge);
        }
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, takeArrived);
    // A declared length past the cap fails before the body comes.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant declared = reply->header(QNetworkRequest::ContentLengthHeader);
        if (!failed && declared.isValid() && declared.toLongLong() > kMaxBytes)
            fail(Failure::TooLarge);
    });
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] { fail(Failure::TimedOut); });
    QObject::connect(&progress, &QProgressDialog::canceled, reply,
                     [&] { fail(Failure::Cancelled); });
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

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    takeArrived();
    const QNetworkReply::NetworkError error = reply->error();
    reply->deleteLater();
    if (failed)
        return FeedFetch::failed(why);
    if (status >= 400)
        return FeedFetch::failed(Failure::HttpStatus, status);
    if (error != QNetworkReply::NoError)
        return FeedFetch::failed(failureOf(error));
    return FeedFetch::document(std::move(body));
}

} // namespace quillcast
