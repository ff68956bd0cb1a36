#include "automation/UpdateCheck.h"

namespace quillcast::UpdateCheck {

int joinedVersion(int major, int minor, int revision)
{
    return (QString::number(major) + QString::number(minor) + QString::number(revision)).toInt();
}

std::optional<int> markerNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace quillcast::UpdateCheck
