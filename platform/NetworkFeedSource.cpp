/*
 * Loads one document while the caller waits in a local event loop, in two stages: a short one
 * without a dialog, then one with a progress dialog. Timeout, Cancel and excess size all set a
 * shared flag and abort the reply, whose finished signal ends the loop. Only a load that passes
 * every check at the end returns bytes.
 */
#include "platform/NetworkFeedSource.h"

#include <QApplication>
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
    // This limit restarts whenever data moves; the deadline timer below caps the whole load, so a
    // slow trickle also ends after 30 seconds.
    request.setTransferTimeout(kTimeoutMs);
    QNetworkReply* reply = network.get(request);

    QProgressDialog progress(QStringLiteral("Loading the list of directory sites…"),
                             QStringLiteral("Cancel"), 0, 0, QApplication::activeWindow());
    progress.setObjectName(QStringLiteral("feedProgress"));
    progress.setWindowTitle(QStringLiteral("Quillcast"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    progress.reset(); // stays hidden until shown below

    bool failed = false;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(&progress, &QProgressDialog::canceled, reply, [&] {
        failed = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [&](qint64 received, qint64 total) {
                         // The announced total is tested too, so an oversized document is dropped
                         // before it is all received. An unknown total is -1 and passes.
                         if (received > kMaxBytes || total > kMaxBytes) {
                             failed = true;
                             reply->abort();
                         }
                         // Skips unknown and zero totals, which would spoil the division; 3 MB of
                         // 12 MB shows as 25.
                         if (total > 0) {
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
    // The first loop ends through either finished or the 400 ms timer; only the timer case needs
    // the dialog and a second loop.
    if (!reply->isFinished()) {
        progress.show();
        loop.exec();
    }
    progress.hide();

    std::optional<QByteArray> result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status is 0 when the reply carries no HTTP status, as with a file URL.
    if (!failed && reply->error() == QNetworkReply::NoError && (status == 0 || status < 400)) {
        QByteArray body = reply->readAll();
        if (body.size() <= kMaxBytes)
            result = std::move(body);
    }
    reply->deleteLater();
    return result;
}

} // namespace quillcast
