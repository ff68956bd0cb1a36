#include "article/LibraryDialogs.h"

#include <QCoreApplication>

namespace quillcast::LibraryDialogs {

namespace {

QString text(const char* source)
{
    return QCoreApplication::translate("quillcast::ArticleLibrary", source);
}

Toolkit::Answer ask(Toolkit& toolkit, QWidget* owner, const QString& prompt,
                    Toolkit::Buttons buttons, Toolkit::Answer byDefault,
                    Toolkit::Icon icon = Toolkit::Icon::None)
{
    Toolkit::Message message{prompt, QString(), buttons, icon, byDefault};
    message.owner = owner;
    return toolkit.messageBox(message);
}

} // namespace

QString shownTitle(const QString& title)
{
    const QString trimmed = title.simplified();
    return trimmed.isEmpty()
               ? text(QT_TRANSLATE_NOOP("quillcast::ArticleLibrary", "(article without a title)"))
               : trimmed;
}

Toolkit::Answer askSaveBeforeSwitch(Toolkit& toolkit, QWidget* owner, const QString& title)
{
    return ask(toolkit, owner,
               text(QT_TRANSLATE_NOOP("quillcast::ArticleLibrary",
                                      "The article \"%1\" has changes that are not saved.\n"
                                      "Save them before you go to another article?"))
                   .arg(shownTitle(title)),
               Toolkit::Buttons::SaveDiscardCancel, Toolkit::Answer::Save);
}

bool askDelete(Toolkit& toolkit, QWidget* owner, const QString& title)
{
    return ask(toolkit, owner,
               text(QT_TRANSLATE_NOOP(
                        "quillcast::ArticleLibrary",
                        "Delete the article \"%1\"?\n"
                        "Its texts are removed from the library; the journal keeps the "
                        "record of the sites it went to."))
                   .arg(shownTitle(title)),
               Toolkit::Buttons::YesNo, Toolkit::Answer::No) == Toolkit::Answer::Yes;
}

void tellNotWritten(Toolkit& toolkit, QWidget* owner, const QString& reason)
{
    ask(toolkit, owner,
        text(QT_TRANSLATE_NOOP("quillcast::ArticleLibrary",
                               "The library of articles could not be written: %1"))
            .arg(reason),
        Toolkit::Buttons::Ok, Toolkit::Answer::Ok, Toolkit::Icon::Critical);
}

} // namespace quillcast::LibraryDialogs
