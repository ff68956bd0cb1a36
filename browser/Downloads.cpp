/*
 * Takes each download the profile announces through a save prompt, a progress dialog and a closing
 * report. An empty answer cancels the download and emits nothing; otherwise the chosen path is
 * set, the download accepted, and finished() follows when it ends. The object is a child of the
 * profile.
 */
#include "browser/Downloads.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace quillcast {

Downloads::Downloads(QWebEngineProfile* profile, QWidget* dialogParent, AskPath askPath)
    : QObject(profile), m_parent(dialogParent), m_askPath(std::move(askPath))
{
    if (!m_askPath)
        m_askPath = [this](const QString& suggested) { return askWithDialog(m_parent, suggested); };
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::onRequested);
}

QString Downloads::askWithDialog(QWidget* parent, const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(parent, tr("Save Download"), suggestedPath);
}

void Downloads::onRequested(QWebEngineDownloadRequest* download)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(download->suggestedFileName());
    // The request must be answered inside this handler, or it is dropped.
    const QString path = m_askPath(suggested);
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    // The path is split because the request takes folder and name apart: /tmp/a.zip gives /tmp and
    // a.zip. Both must be set before accept(), which fixes them.
    const QFileInfo target(path);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    download->accept();

    auto* progress = new QProgressDialog(tr("Downloading %1…").arg(target.fileName()), tr("Cancel"),
                                         0, 100, m_parent);
    progress->setObjectName(QStringLiteral("downloadProgress"));
    progress->setWindowTitle(tr("Download"));
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // Otherwise reaching 100 would reset and hide the dialog before the download reports its end.
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->setMinimumDuration(0);
    progress->show();
    connect(progress, &QProgressDialog::canceled, download, &QWebEngineDownloadRequest::cancel);
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, progress,
            [progress, download] {
                const qint64 total = download->totalBytes();
                // The total is not positive while the size is unknown, so the bar then stays put.
                // Multiplying first keeps the fraction: 512 of 2048 bytes gives 25.
                if (total > 0)
                    progress->setValue(int(download->receivedBytes() * 100 / total));
            });
    // The dialog deletes itself on close, perhaps before the download ends, so the handler holds a
    // guarded pointer.
    QPointer<QProgressDialog> dialog(progress);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, dialog, download, path] {
                if (!download->isFinished())
                    return;
                if (dialog)
                    dialog->close();
                // A cancelled or interrupted download also ends here, with ok false.
                emit finished(path,
                              download->state() == QWebEngineDownloadRequest::DownloadCompleted);
            });
}

} // namespace quillcast
