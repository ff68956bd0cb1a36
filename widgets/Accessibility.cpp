#include "widgets/Accessibility.h"

#include "widgets/CaptionButton.h"

#include <QLabel>
#include <QWidget>

namespace quillcast {

QString spokenCaption(const QString& caption)
{
    QString spoken = shownCaption(caption).simplified();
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
