#include "app/JournalExportRun.h"

#include "article/JournalDialogs.h"
#include "journal/JournalCsv.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace quillcast {

struct JournalExportRun::Outcome : JournalExport
{
};

JournalExportRun::JournalExportRun(Toolkit& toolkit, std::function<QWidget*()> editor)
    : m_toolkit(toolkit), m_editor(std::move(editor))
{
}

JournalExportRun::~JournalExportRun()
{
    if (m_thread) {
        QObject::disconnect(m_thread.get(), nullptr, &m_context, nullptr);
        m_thread->wait();
    }
    delete m_progress.data();
}

void JournalExportRun::start(const QString& suggestedName, const std::function<Source()>& source)
{
    if (m_thread) {
        if (m_progress)
            m_progress->raise();
        m_toolkit.beep();
        return;
    }
    const QString path = m_toolkit.saveFileName(
        QCoreApplication::translate("quillcast::SiteJournal", "Export Journal"),
        QDir::home().filePath(suggestedName),
        QCoreApplication::translate("quillcast::SiteJournal", "CSV files (*.csv);;All files (*)"));
    if (path.isEmpty() || m_thread)
        return;
    // Reading the records and making the rows of a long journal takes a
    // good part of a second: another thread does it, with copies of the
    // list as it is now.
    const Source from = source();
    m_outcome = std::make_shared<Outcome>();
    m_thread.reset(QThread::create([outcome = m_outcome, from, path] {
        static_cast<JournalExport&>(*outcome) =
            exportJournal(from.journalPath, from.article, from.entries, from.sites, path);
    }));
    QObject::connect(m_thread.get(), &QThread::finished, &m_context,
                     [this, path] { finished(path); });
    m_thread->start();
    // A short export is over before anything would show; a long one shows
    // that it is under way, without holding up the windows.
    QTimer::singleShot(400, &m_context, [this] { showProgress(); });
}

void JournalExportRun::showProgress()
{
    QWidget* editor = m_editor();
    if (!m_thread || m_progress || !editor)
        return;
    m_progress = JournalDialogs::showExportProgress(editor);
}

void JournalExportRun::finished(const QString& path)
{
    // Finished is told just before the thread ends.
    std::exchange(m_thread, nullptr)->wait();
    delete m_progress.data();
    const std::shared_ptr<Outcome> outcome = std::exchange(m_outcome, nullptr);
    const QString text =
        outcome->written
            ? countedText("quillcast::SiteJournal",
                          QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                              "The journal of %n site(s) was written to %1."),
                          outcome->sites)
                  .arg(QDir::toNativeSeparators(path))
            : QCoreApplication::translate("quillcast::SiteJournal",
                                          "The journal could not be written to %1: %2")
                  .arg(QDir::toNativeSeparators(path), outcome->problem);
    // The report belongs to the editor the export was started from, as
    // Check Sites' summary does, and the author goes on there after it.
    m_toolkit.messageBox({text, QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None,
                          Toolkit::Answer::Ok, m_editor()});
}

} // namespace quillcast
