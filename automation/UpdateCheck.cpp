#include "automation/UpdateCheck.h"

namespace quillcast::UpdateCheck {

int joinedVersion(int major, int minor, int revision)
{
    return (QString::number(major) + QString::number(minor) + QString::number(revision)).toInt();
}

std::optional<int> markerNumber(const QString& text)
{
    // Only an optional sign and ASCII digits, with white space around them:
    // QString::toInt() would stop at a NUL character and take what came
    // before it for the whole text.
    const QString trimmed = text.trimmed();
    qsizetype digits = trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-'));
    if (digits == trimmed.size())
        return std::nullopt;
    for (; digits < trimmed.size(); ++digits) {
        const char16_t c = trimmed.at(digits).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int number = trimmed.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

} // namespace quillcast::UpdateCheck
