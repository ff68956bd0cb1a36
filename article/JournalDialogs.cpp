/*
 * Puts up the journal's progress windows and asks the author's decisions about it. The two
 * progress functions hand back a dialog that the caller closes when the work is over. The two
 * asking functions go through the Toolkit's message box and return only the answer; removing sites
 * or starting a record is up to the caller.
 */
#include "article/JournalDialogs.h"

#include "platform/AppInfo.h"
#include "platform/CountedText.h"
#include "platform/Toolkit.h"
#include "widgets/QtToolkit.h"
#include "widgets/WindowPlacement.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <utility>

namespace quillcast::JournalDialogs {

namespace {

// Looks a text up at run time in the context "quillcast::SiteJournal". The literals passed in are
// marked with that same context; under another one the lookup would miss and the English text
// would show.
QString text(const char* source)
{
    return QCoreApplication::translate("quillcast::SiteJournal", source);
}

} // namespace

// The range of 0 to 0 makes Qt draw a busy bar without a percentage. The dialog is returned before
// it is shown.
QProgressDialog* upgradeProgress(QWidget* owner)
{
    auto* progress = new QProgressDialog(
        text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "Upgrading the journal...")), QString(), 0,
        0, owner, Qt::Dialog);
    progress->setObjectName(QStringLiteral("upgradeProgressDialog"));
    // As every window of the program is called, not by the process's name.
    progress->setWindowTitle(AppInfo::title());
    // Closing the dialog deletes it, so the caller must not use the pointer after that.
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
    // The author can go on working during an export, unlike during an upgrade.
    progress->setWindowModality(Qt::NonModal);
    progress->setCancelButton(nullptr);
    progress->setMinimumDuration(0);
    progress->setValue(0);
    // Sized first, so that it is centred at the size it will have.
    progress->adjustSize();
    centreOnOwner(progress, editor);
    progress->show();
    // Closing does not delete this one: it lives until the caller deletes it or the editor, its
    // parent, goes.
    return progress;
}

// Returns the entries the author agreed to remove, group by group and not sorted as a whole: dead
// {2, 7} and doubtful {4} give {2, 7, 4}. An empty list means that nothing is to be removed. Each
// group has its own question, and No is the default in each.
QList<int> askDeadSitesToRemove(Toolkit& toolkit, QWidget* owner,
                                const ArticleRecords::DeadSites& found)
{
    if (found.dead.isEmpty() && found.doubtful.isEmpty() && found.submitted.isEmpty()) {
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
    // Sites that took the article stay unless the author asks: the list is
    // where its record shows. The first question says how many stay.
    QString kept;
    if (!found.submitted.isEmpty())
        kept = QStringLiteral("\n") +
               countedText("quillcast::SiteJournal",
                           QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                               "%n site(s) where the article was submitted are "
                                               "kept, though the check found them gone."),
                           found.submitted.size());
    // Adds the note to the first question asked and empties it, so it appears once. With 5 dead, 2
    // doubtful and 3 submitted sites, the question about the 5 carries it and the one about the 2
    // does not. With submitted sites alone it is never shown, as their own question says enough.
    const auto withKept = [&kept](const QString& question) {
        return question + std::exchange(kept, QString());
    };
    QList<int> doomed;
    // Turns false only when the author takes back the removal at the second question. A No to the
    // first question leaves it true.
    bool checkTrusted = true;
    // When most sites look dead, the author's own connection is the likelier
    // culprit: one more question, which defaults to keeping them.
    if (!found.dead.isEmpty() &&
        ask(withKept(countedText("quillcast::SiteJournal",
                                 QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                                     "Remove the %n dead site(s) from the list?"),
                                 found.dead.size())))) {
        // The second question comes only when mostlyDead() holds. Its first figures are deadTotal
        // out of checked, say 40 of 50; the last is the size of dead, the entries a Yes removes.
        checkTrusted =
            !found.mostlyDead() ||
            ask(countedText("quillcast::SiteJournal",
                            QT_TRANSLATE_N_NOOP(
                                "quillcast::SiteJournal",
                                "%n of the %1 sites checked were found dead. So many usually means "
                                "the check could not get out (no connection, a proxy or a "
                                "firewall) rather than that the sites are gone."),
                            found.deadTotal)
                    .arg(found.checked) +
                QStringLiteral("\n") +
                countedText("quillcast::SiteJournal",
                            QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                                "Remove the %n dead site(s) all the same?"),
                            found.dead.size()));
        if (checkTrusted)
            doomed += found.dead;
    }
    // Asked even when the author did not trust the check.
    if (!found.doubtful.isEmpty() &&
        ask(withKept(countedText("quillcast::SiteJournal",
                                 QT_TRANSLATE_N_NOOP("quillcast::SiteJournal",
                                                     "%n site(s) moved to another host or run no "
                                                     "article directory. Remove them too?"),
                                 found.doubtful.size()))))
        doomed += found.doubtful;
    // Left out once the author has doubted the check, since these sites were picked out by that
    // same check.
    if (checkTrusted && !found.submitted.isEmpty() &&
        ask(countedText("quillcast::SiteJournal",
                        QT_TRANSLATE_N_NOOP(
                            "quillcast::SiteJournal",
                            "The article was submitted to %n of the sites the check found dead, "
                            "moved or with no article directory. Their records stay in the "
                            "journal, but the list would no longer show them.\n"
                            "Remove these %n site(s) as well?"),
                        found.submitted.size())))
        doomed += found.submitted;
    return doomed;
}

// Returns true when the record is kept, which is the answer No: the question is whether this is a
// new article. No is also the default, so a new record is started only on a plain Yes.
bool askCorrectionKeepsRecord(Toolkit& toolkit, QWidget* owner)
{
    // The buttons are named as they read beside the question.
    Toolkit::Message question{
        //: %1 and %2 are the captions of the No and Yes buttons, as shown.
        text(QT_TRANSLATE_NOOP(
                 "quillcast::SiteJournal",
                 "The title or the body of the article has changed.\n"
                 "Is this a new article?\n\n"
                 "%1: the corrected article keeps its record of the sites it went to.\n"
                 "%2: a new record is started; the old one stays in the journal."))
            .arg(shownButtonCaption(Toolkit::Answer::No), shownButtonCaption(Toolkit::Answer::Yes)),
        text(QT_TRANSLATE_NOOP("quillcast::SiteJournal", "New Article?")), Toolkit::Buttons::YesNo,
        Toolkit::Icon::None, Toolkit::Answer::No};
    question.owner = owner;
    return toolkit.messageBox(question) == Toolkit::Answer::No;
}

} // namespace quillcast::JournalDialogs
