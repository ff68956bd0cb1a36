#include "app/SiteCheckRun.h"

#include "app/App.h"
#include "app/SiteJournal.h"
#include "article/ArticleEditor.h"
#include "article/SiteListBox.h"
#include "browser/Browser.h"
#include "mainwindow/MainWindow.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"
#include "widgets/WindowPlacement.h"

#include <QProgressDialog>

namespace quillcast {

SiteCheckRun::SiteCheckRun(App& app) : m_app(app)
{
    // Results go to the journal a batch at a time, in one transaction, on
    // the journal's writing thread, and only their sites' entries are
    // repainted once stored.
    m_markRefresh.setInterval(250);
    connect(&m_markRefresh, &QTimer::timeout, this,
            [this] { m_app.siteJournal().storeChecksAside(); });
    connect(&m_checker, &SiteChecker::siteChecked, this, &SiteCheckRun::onChecked);
    connect(&m_checker, &SiteChecker::progress, this, &SiteCheckRun::onProgress);
    connect(&m_checker, &SiteChecker::finished, this, &SiteCheckRun::onFinished);
}

SiteCheckRun::~SiteCheckRun()
{
    delete m_progress.data();
}

void SiteCheckRun::start()
{
    if (m_checker.isRunning()) {
        if (m_progress)
            m_progress->raise();
        return;
    }
    ArticleEditor& editor = m_app.articleEditor();
    const QStringList entries = editor.siteList->entries();
    if (entries.isEmpty()) {
        m_app.services().toolkit.beep();
        return;
    }
    // The journal is opened, and any trouble with it told, before the
    // progress dialog comes up.
    m_app.siteJournal().journal();
    m_counts = {};
    // The sites see the browser's own User-Agent, and none of its cookies.
    m_checker.setUserAgent(m_app.mainWindow().browser().userAgent());

    m_progress = new QProgressDialog(tr("Checking %1 sites...").arg(entries.size()), tr("Cancel"),
                                     0, int(entries.size()), &editor, Qt::Dialog);
    m_progress->setObjectName(QStringLiteral("checkProgressDialog"));
    m_progress->setWindowTitle(tr("Check Sites"));
    // The program stays usable while the sites are checked.
    m_progress->setWindowModality(Qt::NonModal);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    m_progress->setMinimumDuration(0);
    m_progress->setValue(0);
    connect(m_progress, &QProgressDialog::canceled, &m_checker, &SiteChecker::cancel);
    // Placed before it shows, so it comes up over the editor it belongs to.
    m_progress->adjustSize();
    centreOnOwner(m_progress, &editor);
    m_progress->show();
    m_markRefresh.start();
    m_checker.start(entries);
}

void SiteCheckRun::onChecked(const SiteCheckResult& result)
{
    ++m_counts[static_cast<int>(result.state)];
    m_app.siteJournal().recordCheck(result.entry, siteStateName(result.state), result.detail);
}

void SiteCheckRun::onProgress(int done, int total)
{
    if (!m_progress)
        return;
    m_progress->setValue(done);
    m_progress->setLabelText(tr("Checked %1 of %2 sites: %3 dead so far.")
                                 .arg(done)
                                 .arg(total)
                                 .arg(m_counts[static_cast<int>(SiteState::Dead)]));
}

void SiteCheckRun::onFinished(bool cancelled)
{
    m_markRefresh.stop();
    m_app.siteJournal().flushChecks();
    m_app.siteJournal().refresh();
    if (m_progress)
        m_progress->close();
    const int checked = m_counts[0] + m_counts[1] + m_counts[2] + m_counts[3];
    // The summary belongs to the editor the check was started from, and the
    // author goes on there after it.
    m_app.services().toolkit.messageBox(
        {countedText("quillcast::SiteCheckRun",
                     cancelled
                         ? QT_TRANSLATE_N_NOOP("quillcast::SiteCheckRun",
                                               "Cancelled after %n site(s): %1 alive, %2 dead, "
                                               "%3 moved, %4 not a directory.")
                         : QT_TRANSLATE_N_NOOP("quillcast::SiteCheckRun",
                                               "Checked %n site(s): %1 alive, %2 dead, %3 moved, "
                                               "%4 not a directory."),
                     checked)
             .arg(m_counts[static_cast<int>(SiteState::Alive)])
             .arg(m_counts[static_cast<int>(SiteState::Dead)])
             .arg(m_counts[static_cast<int>(SiteState::Moved)])
             .arg(m_counts[static_cast<int>(SiteState::NotDirectory)]),
         tr("Check Sites"), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok,
         m_app.shownArticleEditor()});
}

} // namespace quillcast
