#pragma once

#include <QString>
#include <optional>

namespace quillcast::UpdateCheck {

// The version as one number: the three numbers' decimal texts joined
// (1.2.2 gives 122, 1.10.0 gives 1100).
int joinedVersion(int major, int minor, int revision);
// The marker file's number; nothing when its text is no decimal integer.
std::optional<int> markerNumber(const QString& text);

} // namespace quillcast::UpdateCheck
