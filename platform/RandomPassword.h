#pragma once

#include <QString>

namespace quillcast {

// A new password of `length` letters and digits (A-Z, a-z, 0-9), each
// drawn evenly from libsodium's random bytes. Directory sites refuse many
// symbols in passwords; 20 such characters still carry 119 bits.
inline constexpr int kSitePasswordLength = 20;
QString randomPassword(int length = kSitePasswordLength);

} // namespace quillcast
