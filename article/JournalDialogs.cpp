#include "article/JournalDialogs.h"

#include "platform/AppInfo.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace quillcast::JournalDialogs {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("quillcast::SiteJournal", source);
}

} // namespace

QProgressDialog* upgradeProgress(QWidget* owner)
{
    auto* progress = new QProgressDialog(
        text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "Upgrading the journal...")), QString(), 0,
        0, owner, Qt::Dialog);
    progress->setObjectName(QStringLiteral("upgradeProgressDialog"));
    // As every window of the program is called, not by the process's name.
    progress->setWindowTitle(AppInfo::title());
    progress->setAttribute(Qt::WA_DeleteOnClose);
    // Nothing is to be started meanwhile; the windows still repaint.
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setCancelButton(nullptr);
    // A short upgrade is over before it would show.
    progress->setMinimumDuration(300);
    return progress;
}

QProgressDialog* showExportProgress(QWidget* editor)
{
    auto* progress = new QProgressDialog(
        text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "Exporting the journal...")), QString(), 0,
        0, editor, Qt::Dialog);
    progress->setObjectName(QStringLiteral("exportProgressDialog"));
    progress->setWindowTitle(text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "Export Journal")));
    progress->setWindowModality(Qt::NonModal);
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    progress->adjustSize();
    centreOnOwner(progress, editor);
    progress->show();
    return progress;
}

QList<int> askDeadSitesToRemove(Toolkit& toolkit, QWidget* owner,
                                const ArticleRecords::DeadSites& found)
{
    if (found.dead.isEmpty() && found.doubtful.isEmpty()) {
        toolkit.messageBox(
            {text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                    "No site of the list was found dead. Check Sites finds them.")),
             QString(), Toolkit::Buttons::Ok, Toolkit::Icon::None, Toolkit::Answer::Ok});
        return {};
    }
    const auto ask = [&](const QString& prompt) {
        return toolkit.messageBox(
                   {prompt, text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "Remove Dead Sites")),
                    Toolkit::Buttons::YesNo, Toolkit::Icon::None, Toolkit::Answer::No, owner}) ==
               Toolkit::Answer::Yes;
    };
    QList<int> doomed;
    // When most sites look dead, the author's own connection is the likelier
    // culprit: one more question, which defaults to keeping them.
    if (!found.dead.isEmpty() &&
        ask(countedText("quillcast::SiteJournal",
                        QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                            "Remove the %n dead site(s) from the list?"),
                        found.dead.size())) &&
        (!found.mostlyDead() ||
         ask(countedText("quillcast::SiteJournal",
                         QT_TRANSLATE_N_NOOP(
                             "quillcast::SiteJournal",
                             "%n of the %1 sites checked were found dead. So many usually means "
                             "the check could not get out (no connection, a proxy or a "
                             "firewall) rather than that the sites are gone.\r\n"
                             "Remove the %n dead site(s) all the same?"),
                         found.dead.size())
                 .arg(found.checked))))
        doomed += found.dead;
    if (!found.doubtful.isEmpty() &&
        ask(countedText("quillcast::SiteJournal",
                        QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                            "%n site(s) moved to another host or run no "
                                            "article directory. Remove them too?"),
                        found.doubtful.size())))
        doomed += found.doubtful;
    return doomed;
}

bool askCorrectionKeepsRecord(Toolkit& toolkit, QWidget* owner)
{
    Toolkit::Message question{
        text(QT_TRANSLATE_NOOP(
            "quillcast::SiteJournal",
            "The title or the body of the article has changed.\r\n"
            "Is this a new article?\r\n\r\n"
            "No: the corrected article keeps its record of the sites it went to.\r\n"
            "Yes: a new record is started; the old one stays in the journal.")),
        text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "New Article?")), Toolkit::Buttons::YesNo,
        Toolkit::Icon::None, Toolkit::Answer::No};
    question.owner = owner;
    return toolkit.messageBox(question) == Toolkit::Answer::No;
}

} // namespace quillcast::JournalDialogs
