#include "article/JournalMessages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quillcast::JournalMessages {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("quillcast::SiteJournal", source);
}

} // namespace

QString setAside(Journal::OpenOutcome::Trouble trouble, const QString& fileName,
                 const QString& keptAs)
{
    using Trouble = Journal::OpenOutcome::Trouble;
    QString why;
    switch (trouble) {
    case Trouble::NotAJournal:
        why = text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                     "The file %1 is not a submission journal and could not be "
                                     "read."))
                  .arg(fileName);
        break;
    case Trouble::Newer:
        why = text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                     "The submission journal was written by a newer version of "
                                     "Quillcast and could not be read."));
        break;
    case Trouble::Damaged:
    case Trouble::None:
        why = text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                     "The submission journal is damaged and could not be read."));
        break;
    }
    return why + text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                        "\r\nIt was kept as %1, and a new journal was started."))
                     .arg(QDir::toNativeSeparators(keptAs));
}

QString readOnly(bool folderReadOnly, const QString& path)
{
    if (folderReadOnly)
        return text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                      "The submission journal is in a folder Quillcast cannot "
                                      "write to.\r\nIts marks are shown, but new events cannot be "
                                      "stored until Quillcast can write to %1."))
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    return text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                  "The submission journal is a file Quillcast cannot write "
                                  "to.\r\nIts marks are shown, but new events cannot be stored "
                                  "until Quillcast can write to %1."))
        .arg(QDir::toNativeSeparators(path));
}

QString cannotWrite(const QString& problem)
{
    return text(QT_TRANSLATE_NOOP("quillcast::SiteJournal",
                                  "The submission journal cannot be written (%1).\r\n"
                                  "Quillcast goes on, but will not record where the article "
                                  "went."))
        .arg(problem);
}

} // namespace quillcast::JournalMessages
