#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QProgressDialog;
class QThread;
class QWidget;

namespace quillcast {

class Toolkit;

// Export Journal: one article's journal written as CSV on a thread of its
// own, so the windows go on meanwhile, the author told where it went.
class JournalExportRun
{
public:
    // What the export reads: the journal's file (empty when there is no
    // journal), the article's key, and the list as it is now, each entry
    // with its site key.
    struct Source
    {
        QString journalPath;
        QString article;
        QStringList entries;
        QStringList sites;
    };

    // `editor`: the window a long export shows its progress and its report
    // over, while it is shown (null otherwise).
    JournalExportRun(Toolkit& toolkit, std::function<QWidget*()> editor);
    // An export under way is let finish: the author asked for the file, and
    // it is written whole or not at all. Its report goes nowhere now.
    ~JournalExportRun();
    JournalExportRun(const JournalExportRun&) = delete;
    JournalExportRun& operator=(const JournalExportRun&) = delete;

    bool isRunning() const { return m_thread != nullptr; }
    // Asks where to write the file, suggesting `suggestedName` in the home
    // folder, and writes there what `source` gives, asked once the author
    // has chosen. While an export runs, it beeps.
    void start(const QString& suggestedName, const std::function<Source()>& source);

private:
    void finished(const QString& path);
    void showProgress();

    Toolkit& m_toolkit;
    std::function<QWidget*()> m_editor;
    std::unique_ptr<QThread> m_thread;
    QPointer<QProgressDialog> m_progress;
    struct Outcome;
    std::shared_ptr<Outcome> m_outcome;
    QObject m_context;
};

} // namespace quillcast
