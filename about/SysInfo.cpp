/*
 * Looks up the program that shows system information and starts it. Registry values are read into
 * text, and the result of each read decides whether the search stops, goes on to the next place or
 * ends in a message. startSysInfo drives this: registry first, then the desktop programs, then one
 * start attempt.
 */
#include "about/SysInfo.h"

#include "platform/AppInfo.h"
#include "platform/Shell.h"
#include "platform/Toolkit.h"

#include <QFileInfo>

namespace quillcast {

KeyValueRead readKeyValue(Registry& registry, Registry::Root root, const QString& keyName,
                          const QString& valueName, QString& keyVal)
{
    const std::optional<Registry::Key> key = registry.openKey(root, keyName);
    if (!key) {
        keyVal.clear();
        return KeyValueRead::NotRead;
    }

    const Registry::Value value = registry.queryValue(*key, valueName, KeyValueBufferSize);
    if (value.status != Registry::Status::Ok) {
        keyVal.clear();
        // Once openKey has succeeded, each way out has to close the key itself.
        registry.closeKey(*key);
        return KeyValueRead::NotRead;
    }

    QByteArray bytes = value.data.left(KeyValueBufferSize);
    // Tested before the NUL is cut off, so a value of one lone NUL counts as Read with empty text,
    // not as Failed.
    if (bytes.isEmpty()) {
        keyVal.clear();
        registry.closeKey(*key);
        return KeyValueRead::Failed;
    }
    // This runs for numbers too. It costs them nothing, because the last byte is the highest one
    // and a zero there adds nothing.
    if (bytes.endsWith('\0'))
        bytes.chop(1);

    switch (value.type) {
    case Registry::TypeString:
        keyVal = QString::fromLocal8Bit(bytes);
        break;
    case Registry::TypeDWord: {
        quint32 number = 0;
        // The lowest byte comes first, so the loop runs from the end: 2A 01 00 00 loses its last
        // zero above, then gives 0x12A and the text "&h12A". The qMin keeps to four bytes and
        // copes with fewer.
        for (qsizetype i = qMin<qsizetype>(bytes.size(), 4) - 1; i >= 0; --i)
            number = (number << 8) | static_cast<quint8>(bytes.at(i));
        keyVal = QStringLiteral("&h") + QString::number(number, 16).toUpper();
        break;
    }
    default:
        break;
    }

    registry.closeKey(*key);
    return KeyValueRead::Read;
}

bool getKeyValue(Registry& registry, Registry::Root root, const QString& keyName,
                 const QString& valueName, QString& keyVal)
{
    return readKeyValue(registry, root, keyName, valueName, keyVal) == KeyValueRead::Read;
}

QStringList desktopSysInfoPrograms()
{
#ifdef Q_OS_LINUX
    return {QStringLiteral("hardinfo"), QStringLiteral("kinfocenter"),
            QStringLiteral("gnome-system-monitor")};
#else
    return {};
#endif
}

namespace {

void tellUnavailable(Toolkit& toolkit)
{
    Toolkit::Message message;
    message.prompt = SysInfoUnavailable;
    message.title = AppInfo::title();
    message.buttons = Toolkit::Buttons::Ok;
    toolkit.messageBox(message);
}

enum class Lookup
{
    Found,
    NotFound,
    Failed
};

// Finds the registered tool: Found puts its path into toolPath, NotFound
// when the registry names none, Failed when a value could not be read,
// which ends the search.
Lookup registeredSysInfo(Registry& registry, QString& toolPath)
{
    const auto root = Registry::Root::LocalMachine;
    switch (readKeyValue(registry, root, SysInfoPathKey, SysInfoPathValue, toolPath)) {
    case KeyValueRead::Read:
        return Lookup::Found; // started as it stands, without testing that it exists
    case KeyValueRead::Failed:
        return Lookup::Failed;
    case KeyValueRead::NotRead:
        break;
    }

    switch (readKeyValue(registry, root, SysInfoFolderKey, SysInfoFolderValue, toolPath)) {
    case KeyValueRead::Read:
        break;
    case KeyValueRead::Failed:
        return Lookup::Failed;
    case KeyValueRead::NotRead:
        return Lookup::NotFound;
    }

    // The value names the folder that holds the program.
    const QString program = toolPath + QLatin1Char('/') + SysInfoProgramName;
    // A folder value that points to no such file lets the search go on to the desktop programs.
    if (!QFileInfo(program).isFile())
        return Lookup::NotFound;
    toolPath = program;
    return Lookup::Found;
}

} // namespace

void startSysInfo(Registry& registry, Shell& shell, Toolkit& toolkit)
{
    QString toolPath;
    switch (registeredSysInfo(registry, toolPath)) {
    case Lookup::Found:
        break;
    case Lookup::Failed:
        tellUnavailable(toolkit);
        return;
    case Lookup::NotFound: {
        // The failed lookup can leave the folder's name in toolPath, which would be started as a
        // program if the list below is empty.
        toolPath.clear();
        const QStringList programs = desktopSysInfoPrograms();
        for (const QString& name : programs) {
            toolPath = shell.findProgram(name);
            if (!toolPath.isEmpty())
                break;
        }
        break;
    }
    }

    // The path is also empty when PATH was read but gave no text; the desktop programs are not
    // tried then.
    if (toolPath.isEmpty() || !shell.startProgram(toolPath))
        tellUnavailable(toolkit);
}

} // namespace quillcast
