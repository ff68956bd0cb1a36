#pragma once

#include <QUtf8StringView>
#include <span>

namespace quillcast {

// One row of the country list: the text shown (in English, UTF-8; shown
// translated in the "quillcast::Countries" context) and the identifier that
// the directory script's sign-up form expects for that country.
struct Country
{
    QUtf8StringView text;
    int identifier;
};

inline constexpr int kCountryCount = 178;

// The fixed country list in row order: three common countries first, then
// the rest alphabetically. "St Vincent & The Grenadines" appears twice with
// two identifiers, as the directory script lists it.
std::span<const Country, kCountryCount> countryTable();

} // namespace quillcast
