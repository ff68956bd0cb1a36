#pragma once

#include "platform/Shell.h"

#include <QMap>
#include <QStringList>

namespace quillcast::test {

class FakeShell : public Shell
{
public:
    QStringList opened;
    QStringList started;
    QMap<QString, QString> programs; // name -> path found on the search path
    QStringList startable;           // paths that start; others fail

    void openUrl(const QString& url) override { opened.append(url); }
    bool startProgram(const QString& path) override
    {
        started.append(path);
        return startable.contains(path);
    }
    QString findProgram(const QString& name) override { return programs.value(name); }
};

} // namespace quillcast::test
