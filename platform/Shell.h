#pragma once

#include <QString>

namespace quillcast {

// The desktop shell: opening addresses in the user's own web browser and
// starting other programs.
class Shell
{
public:
    virtual ~Shell() = default;
    // Hands the address to the desktop's open action; the outcome is not reported.
    virtual void openUrl(const QString& url) = 0;
    // Starts the program as a separate process without waiting for it;
    // false when it could not be started.
    virtual bool startProgram(const QString& path) = 0;
    // The full path of a program found on the search path, or empty.
    virtual QString findProgram(const QString& name) = 0;
};

} // namespace quillcast
