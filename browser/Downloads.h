#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

namespace quillcast {

// Saves what the browser downloads (the update's zip, any other file) to a
// place the user chooses, starting in the user's download folder, with its
// progress shown and a way to cancel. Nothing downloaded is opened or run.
class Downloads : public QObject
{
    Q_OBJECT
public:
    // Asks where to save a file, given a suggested path; empty: do not save.
    using AskPath = std::function<QString(const QString& suggestedPath)>;

    Downloads(QWebEngineProfile* profile, QWidget* dialogParent, AskPath askPath = {});

    static QString askWithDialog(QWidget* parent, const QString& suggestedPath);

signals:
    void finished(const QString& path, bool ok);

private:
    void onRequested(QWebEngineDownloadRequest* download);

    QPointer<QWidget> m_parent;
    AskPath m_askPath;
};

} // namespace quillcast
