#include "widgets/Accessibility.h"

#include "widgets/CaptionButton.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QSet>
#include <QWidget>

namespace quillcast {

namespace {

constexpr char kWindowRoleProperty[] = "quillcastWindowRole";

// The classes of the windows given a role. Qt asks the factory about every
// object it meets, among them objects of libraries' own hidden classes, so
// the object itself is looked at only once its class is known to be ours.
QSet<QString>& windowClasses()
{
    static QSet<QString> classes;
    return classes;
}

QAccessibleInterface* windowAccessible(const QString& className, QObject* object)
{
    if (!object || !windowClasses().contains(className))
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
    windowClasses().insert(QLatin1String(window->metaObject()->className()));
    window->setProperty(kWindowRoleProperty, int(role));
}

void enablePageAccessibility()
{
    // Read once by Qt WebEngine when its context starts; any value counts.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
}

} // namespace quillcast
