#pragma once

#include "platform/Toolkit.h"

#include <QPointer>
#include <QWidget>

namespace quillcast {

class QtToolkit : public Toolkit
{
public:
    QtToolkit();
    ~QtToolkit() override;
    QtToolkit(const QtToolkit&) = delete;
    QtToolkit& operator=(const QtToolkit&) = delete;
    Answer messageBox(const Message& message) override;
    void beep() override;
    QString saveFileName(const QString& title, const QString& suggested,
                         const QString& filter) override;
    // How often the program has beeped; the beep itself cannot be observed.
    int beepCount() const { return m_beeps; }

private:
    int m_beeps = 0;
    // The program's window that was last active, not counting dialogs of
    // its own: a box raised while a progress dialog has just gone still
    // belongs to it.
    QPointer<QWidget> m_lastWindow;
    QMetaObject::Connection m_focusWatch;
};

// The caption of the button that ends without saving ("Don't Save"), in
// the language the program's and Qt's catalogues show.
QString dontSaveCaption();

// A button's caption as the toolkit's message boxes show it, without its
// access key's mark, so that a question can name the buttons it offers as
// they read beside it, in whatever language that is.
QString shownButtonCaption(Toolkit::Answer answer);

} // namespace quillcast
