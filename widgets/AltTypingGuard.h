#pragma once

#include <QObject>

class QWidget;

namespace quillcast {

// Keeps Alt combinations out of a window's text boxes. Under X11 Alt with
// a letter that is no access key reaches the focused box as a key press
// with text, and the box would insert that letter. Access keys are matched
// before the key press reaches the box, so they still work.
class AltTypingGuard : public QObject
{
    Q_OBJECT
public:
    // Guards every text box (line edits, plain and rich text edits, editable
    // combo boxes) of the window, which owns the guard.
    static void protect(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace quillcast
