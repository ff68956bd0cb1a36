#pragma once

#include "platform/Registry.h"

#include <QString>
#include <QStringList>

namespace quillcast {

class Shell;
class Toolkit;

// Size of the buffer a registry value is read into; longer values cannot be
// read.
inline constexpr int KeyValueBufferSize = 1024;

enum class KeyValueRead
{
    Read,    // keyVal holds the value (or kept its text, for types not interpreted)
    NotRead, // the key or the value is missing or too long; keyVal is empty
    Failed,  // the value holds no bytes at all; keyVal is empty
};

// Reads the value valueName of the key keyName below root into keyVal. A
// string value (with or without its terminating NUL) becomes its text; a
// 32-bit number becomes "&h" and its hexadecimal digits in upper case
// without leading zeros; any other type leaves keyVal as it was. The key is
// closed again whatever happens.
KeyValueRead readKeyValue(Registry& registry, Registry::Root root, const QString& keyName,
                          const QString& valueName, QString& keyVal);

// readKeyValue as a yes or no: true when the value was read.
bool getKeyValue(Registry& registry, Registry::Root root, const QString& keyName,
                 const QString& valueName, QString& keyVal);

// Where the system-information tool is registered.
inline const QString SysInfoPathKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString SysInfoPathValue = QStringLiteral("PATH");
inline const QString SysInfoFolderKey =
    QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString SysInfoFolderValue = QStringLiteral("MSINFO");
inline const QString SysInfoProgramName = QStringLiteral("MSINFO32.EXE");

inline const QString SysInfoUnavailable =
    QStringLiteral("System Information Is Unavailable At This Time");

// The desktop programs that show system information, in order of preference,
// used when the registry names none.
QStringList desktopSysInfoPrograms();

// Starts the system-information tool: the program named by the registry's
// PATH value, else MSINFO32.EXE in the folder named by its MSINFO value, else
// the first desktop system-information program installed. When none is
// found, a registry value is empty or the program does not start, tells the
// user with a message box instead.
void startSysInfo(Registry& registry, Shell& shell, Toolkit& toolkit);

} // namespace quillcast
