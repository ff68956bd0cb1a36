// The update marker: its number, or nothing. A number is read only from
// text that is, spaces aside, an optional sign and decimal digits whose
// value fits, and it is that value.

#include "FuzzSupport.h"
#include "automation/UpdateCheck.h"

#include <charconv>

using namespace quillcast;
using namespace quillcast::fuzz;

namespace {

// The marker's number by a second route: ASCII digits after an optional
// sign, read with std::from_chars.
std::optional<int> expectedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    QByteArray digits;
    for (const QChar c : trimmed) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        digits += static_cast<char>(c.unicode());
    }
    const bool plus = digits.startsWith('+');
    const char* begin = digits.constData() + (plus ? 1 : 0);
    const char* end = digits.constData() + digits.size();
    if (begin == end || *begin == '+' || (plus && *begin == '-'))
        return std::nullopt;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(bytesOf(data, size));
    const std::optional<int> marker = UpdateCheck::markerNumber(text);
    FUZZ_CHECK(marker == expectedNumber(text));
    if (marker)
        FUZZ_CHECK(UpdateCheck::markerNumber(QString::number(*marker)) == marker);
    return 0;
}
