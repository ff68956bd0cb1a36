#include "app/ExitQuestion.h"

#include "widgets/QtToolkit.h"

#include <QCoreApplication>

namespace quillcast {

Toolkit::Answer askAboutUnsavedWork(Toolkit& toolkit, const UnsavedWork& unsaved, QWidget* owner)
{
    // One whole question for each set of unsaved work, as a translator
    // needs it: the names, the joining words and the verb's number all
    // differ between languages.
    static const char* const kQuestions[] = {
        nullptr,
        QT_TRANSLATE_NOOP("quillcast::App", "The article has changes that are not saved.\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App",
                          "The registration details have changes that are not saved.\n"
                          "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The article and the registration details have "
                                            "changes that are not saved.\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The site list has changes that are not saved.\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App",
                          "The article and the site list have changes that are not saved.\n"
                          "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The registration details and the site list have "
                                            "changes that are not saved.\n"
                                            "Save them before Quillcast closes?"),
        QT_TRANSLATE_NOOP("quillcast::App", "The article, the registration details and the "
                                            "site list have changes that are not saved.\n"
                                            "Save them before Quillcast closes?"),
    };
    const int which =
        (unsaved.article ? 1 : 0) | (unsaved.registration ? 2 : 0) | (unsaved.siteList ? 4 : 0);
    QString prompt = QCoreApplication::translate("quillcast::App", kQuestions[which]);
    if (unsaved.article && unsaved.articleFilledIntoPages)
        // The button named as it is shown, in the language it is shown in.
        prompt += QStringLiteral("\n\n") +
                  QCoreApplication::translate(
                      "quillcast::App",
                      "Pages were filled with the article's changes that are not saved. "
                      "With %1, the text those pages got is kept only as a version of the "
                      "article (Articles > Versions Sent in Configure Article).")
                      .arg(QString(dontSaveCaption()).remove(QLatin1Char('&')));
    Toolkit::Message question{prompt, QString(), Toolkit::Buttons::SaveDiscardCancel,
                              Toolkit::Icon::None, Toolkit::Answer::Save};
    question.owner = owner;
    return toolkit.messageBox(question);
}

} // namespace quillcast
