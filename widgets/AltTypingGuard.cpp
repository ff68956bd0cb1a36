#include "widgets/AltTypingGuard.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace quillcast {

void AltTypingGuard::protect(QWidget* window)
{
    auto* guard = new AltTypingGuard(window);
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        box->installEventFilter(guard);
    // Multi-line boxes receive their keys on the box, not on the viewport.
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        box->installEventFilter(guard);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        box->installEventFilter(guard);
}

bool AltTypingGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // AltGr reports no Alt modifier, so characters typed with it pass.
        if (key->modifiers().testFlag(Qt::AltModifier) && !key->text().isEmpty())
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quillcast
