#pragma once

namespace quillcast {

// The Windows virtual-key codes the site list reports its key releases in,
// each named once: the code a handler compares is the code the list sent.
namespace windows_keys {

inline constexpr int kNone = 0; // a key that has no code here
inline constexpr int kReturn = 13;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kDelete = 46;
// The digits and the letters are their own characters: '0'..'9', 'A'..'Z'.
inline constexpr int kDigit0 = 48;
inline constexpr int kLetterA = 65;
inline constexpr int kLetterZ = 90;
// The keypad's digits, from its 0 on, and its decimal point.
inline constexpr int kKeypad0 = 96;
inline constexpr int kKeypadDecimal = 110;
inline constexpr int kComma = 188;
inline constexpr int kPeriod = 190;

} // namespace windows_keys
} // namespace quillcast
