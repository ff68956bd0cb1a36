#pragma once

#include <QString>

class QWidget;

namespace quillcast {

// What the logic needs from the desktop toolkit beyond its own windows:
// modal message boxes, the beep and the save-file dialog.
class Toolkit
{
public:
    enum class Buttons
    {
        Ok,
        OkCancel,
        YesNo,
        SaveDiscardCancel
    };
    enum class Icon
    {
        None,
        Critical
    };
    enum class Answer
    {
        Ok,
        Cancel,
        Yes,
        No,
        Save,
        Discard
    };

    struct Message
    {
        QString prompt;
        QString title; // empty: the application title
        Buttons buttons = Buttons::Ok;
        Icon icon = Icon::None;
        Answer defaultButton = Answer::Ok;
        // The window the box belongs to and is centred on; null: the
        // active window, or the one the author used last.
        QWidget* owner = nullptr;
    };

    virtual ~Toolkit() = default;

    // Shows a modal message box and returns the button pressed. Closing the
    // box (Esc, close button) answers Cancel or No where that button exists.
    virtual Answer messageBox(const Message& message) = 0;
    virtual void beep() = 0;
    // Asks where to save a file, suggesting a name; empty when cancelled.
    virtual QString saveFileName(const QString& title, const QString& suggested,
                                 const QString& filter) = 0;
};

} // namespace quillcast
