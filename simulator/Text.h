#pragma once

#include <map>
#include <string>
#include <string_view>

namespace quillcast::sim {

// Decodes %XX escapes (and '+' as a space when plusAsSpace is set). Bad
// escapes are kept as they are.
std::string urlDecode(std::string_view text, bool plusAsSpace);

// Splits "a=1&b=2" into decoded names and values; a later value replaces an
// earlier one with the same name.
std::map<std::string, std::string> parseUrlEncoded(std::string_view text);

// The decoded value of one query parameter, or empty when it is absent.
std::string queryValue(std::string_view query, const std::string& name);

// A JSON string literal, quotes included. Bytes that are not valid UTF-8
// become U+FFFD so that the output is always valid JSON.
std::string jsonString(std::string_view text);

} // namespace quillcast::sim
