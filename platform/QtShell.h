/*
 * Implements Shell with Qt's desktop, process and search-path functions, without state of its own.
 */
#pragma once

#include "platform/Shell.h"

namespace quillcast {

class QtShell : public Shell
{
public:
    void openUrl(const QString& url) override;
    bool startProgram(const QString& path) override;
    QString findProgram(const QString& name) override;
};

} // namespace quillcast
