/*
 * Decodes URL-encoded text and writes JSON string literals. Queries and forms are split into pairs
 * first and decoded piece by piece, and a lookup of one query value goes through the same parser.
 * JSON output passes well-formed UTF-8 through unchanged and replaces or escapes the rest as
 * needed. The functions keep no state between calls.
 */
#include "Text.h"

#include <cstdio>

namespace quillcast::sim {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Length of the well-formed UTF-8 sequence starting at text[i], or 0.
size_t utf8SequenceLength(std::string_view text, size_t i)
{
    // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
    // checks.
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    // These bounds apply to the second byte only, where some leads allow less than 0x80 to 0xBF.
    // For example, E0 80 80 is refused because 0x80 is below 0xA0.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation bytes, so
    // none of them is a valid lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong
        if (lead == 0xED)
            high = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a truncated
    // sequence.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string urlDecode(std::string_view text, bool plusAsSpace)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // An escape counts only if two hex digits follow; "%2" at the end of the text and "%zz"
        // are copied literally.
        if (c == '+' && plusAsSpace) {
            result += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            // "%4A" gives 4 * 16 + 10 = 74, the letter J. The result isn't scanned again, so
            // "%2541" becomes "%41".
            result += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            result += c;
        }
    }
    return result;
}

// Pairs are split before decoding so that escaped separators stay data: "a=1%262" gives a the
// value "1&2".
std::map<std::string, std::string> parseUrlEncoded(std::string_view text)
{
    std::map<std::string, std::string> fields;
    size_t start = 0;
    // The last piece sets start to size + 1, which ends the loop. Empty pieces, as in "a&&b" or an
    // empty text, are skipped.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view pair = text.substr(start, end - start);
        if (!pair.empty()) {
            // Only the first equals sign separates, so "a=b=c" gives a the value "b=c". A name
            // without one gets an empty value, which queryValue() can't tell from an absent name.
            const size_t equals = pair.find('=');
            if (equals == std::string_view::npos)
                fields[urlDecode(pair, true)] = std::string();
            else
                fields[urlDecode(pair.substr(0, equals), true)] =
                    urlDecode(pair.substr(equals + 1), true);
        }
        start = end + 1;
    }
    return fields;
}

std::string queryValue(std::string_view query, const std::string& name)
{
    const auto fields = parseUrlEncoded(query);
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

std::string jsonString(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // The loop header has no increment because a UTF-8 sequence advances by its length and
    // everything else by one byte.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text, i);
            if (length == 0) {
                // Only the bad byte is skipped, so what follows is kept: C3 41 becomes U+FFFD and
                // then "A".
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
    return out;
}

} // namespace quillcast::sim
