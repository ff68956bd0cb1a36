#include "platform/Accessibility.h"

#include <QLabel>
#include <QWidget>

namespace quillcast {

QString spokenCaption(const QString& caption)
{
    QString spoken;
    spoken.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            spoken += caption.at(++i); // "&&" is one ampersand, "&x" is x
            continue;
        }
        spoken += c;
    }
    spoken = spoken.simplified();
    while (spoken.endsWith(QLatin1Char(':')))
        spoken.chop(1);
    return spoken.trimmed();
}

void nameAfterCaption(QLabel* caption, QWidget* box)
{
    caption->setBuddy(box);
    box->setAccessibleName(spokenCaption(caption->text()));
}

void enablePageAccessibility()
{
    // Read once by Qt WebEngine when its context starts; any value counts.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace quillcast
