#include "widgets/Accessibility.h"

#include "widgets/CaptionButton.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QWidget>

namespace quillcast {

namespace {

constexpr char kWindowRoleProperty[] = "quillcastWindowRole";

QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    // Asked once per class of the object's ancestry; answering for the most
    // derived class is enough.
    if (!object || !object->isWidgetType() ||
        className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    const QVariant role = object->property(kWindowRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object),
                                 role.toInt() == int(WindowRole::Dialog) ? QAccessible::Dialog
                                                                         : QAccessible::Window);
}

} // namespace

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

void setAccessibleWindowRole(QWidget* window, WindowRole role)
{
    static const bool installed = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    window->setProperty(kWindowRoleProperty, int(role));
}

void enablePageAccessibility()
{
    // Read once by Qt WebEngine when its context starts; any value counts.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace quillcast
