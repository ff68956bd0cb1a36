#pragma once

#include "platform/AppInfo.h"

#include <QStringList>
#include <optional>

class QCommandLineParser;

namespace quillcast {

// The options of one run. `error` is set when the command line cannot be
// used; `exitNow` when --help or --version has been answered.
struct CommandLine
{
    Settings settings;
    QString error;
    bool exitNow = false;
};

// Parses the arguments (argv[0] first). The data folder defaults to the
// program's own folder when it is writable, else the per-user data folder.
CommandLine parseCommandLine(const QStringList& arguments, QCommandLineParser& parser);

// A maker host as the program uses it: http or https, a host and perhaps a
// port, nothing else, no trailing slash; nothing when unusable.
std::optional<QString> normalizedMakerHost(const QString& text);

// The page Home or Search may load: an http or https address (typed as
// the address box takes it), or a page built into the program (qrc:, the
// start page); none for anything else (a javascript:, file: or data:
// address).
std::optional<QString> pageAddress(const QString& text);

// The data folder used when none is given.
QString defaultDataDir();

} // namespace quillcast
