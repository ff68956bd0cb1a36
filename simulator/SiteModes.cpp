#include "SiteModes.h"

#include "Addresses.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

namespace quillcast::sim {

const char* const kSiteModeHelp =
    "  refuse  nothing listens on the site's address (connection refused)\n"
    "  silent  connections are accepted and never answered\n"
    "  404     every page answers 404 Not Found\n"
    "  503     every page answers 503 Service Unavailable\n"
    "  plain   every page is an ordinary page without the script's links\n"
    "  moved   every page redirects (301) to the same path on 127.1.c.d, the site's\n"
    "          address with 1 as its second part; nothing listens there\n"
    "  hop     \"/\" redirects to /welcome.php, which redirects to the member page\n"
    "  loop    every page redirects to itself\n"
    "  huge    every page is 8 MiB of text with the script's links only at its end\n"
    "  vast    every page is 2 GiB of text (Content-Length given), sent at full speed\n"
    "  header-flood  every connection gets \"HTTP/1.1 200 OK\" and then a header line\n"
    "          that never ends, sent at full speed until the client hangs up\n"
    "  post-500   an article post is answered with 500 Internal Server Error\n"
    "  post-drop  an article post has its connection closed without an answer\n"
    "  post-204   an article post is answered with 204 No Content, and the article\n"
    "             page sends its form again whenever a field changes\n"
    "  refuse-text  an article post is answered with a page without a form that says,\n"
    "             inside other text, that the article was submitted before\n"
    "  post-again  an article post is answered (200) with the article page again, and\n"
    "             the article page sends its form again whenever a field changes\n";

namespace {

const std::pair<const char*, SiteMode> kModeNames[] = {
    {"refuse", SiteMode::Refuse},
    {"silent", SiteMode::Silent},
    {"404", SiteMode::NotFound},
    {"503", SiteMode::Unavailable},
    {"plain", SiteMode::Plain},
    {"moved", SiteMode::Moved},
    {"hop", SiteMode::Hop},
    {"loop", SiteMode::Loop},
    {"huge", SiteMode::Huge},
    {"vast", SiteMode::Vast},
    {"header-flood", SiteMode::HeaderFlood},
    {"post-500", SiteMode::PostError},
    {"post-drop", SiteMode::PostDrop},
    {"post-204", SiteMode::PostNoPage},
    {"refuse-text", SiteMode::RefuseText},
    {"post-again", SiteMode::PostAgain},
};

// Accepts only a whole decimal number in range: "3x" stops before the end, empty text and overflow
// set an error, and "0" fails the range check. `site` may have been written even when the result
// is false.
bool parseSite(std::string_view text, int& site)
{
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, site);
    return error == std::errc() && stop == end && site >= 1 && site <= kMaxSites;
}

} // namespace

bool parseSiteModes(std::string_view text, std::map<int, SiteMode>& modes, std::string& error)
{
    const size_t equals = text.rfind('=');
    if (equals == std::string_view::npos) {
        error = "expected LIST=MODE";
        return false;
    }
    const std::string_view modeName = text.substr(equals + 1);
    const auto* mode = std::find_if(std::begin(kModeNames), std::end(kModeNames),
                                    [&](const auto& entry) { return modeName == entry.first; });
    if (mode == std::end(kModeNames)) {
        error = "unknown site mode \"" + std::string(modeName) + "\"";
        return false;
    }

    // Ranges are collected first, so that "2,5-x=404" fails at its second item without having set
    // site 2.
    std::vector<std::pair<int, int>> ranges;
    std::string_view list = text.substr(0, equals);
    while (true) {
        const size_t comma = list.find(',');
        // Without a comma this takes the rest of the list. An empty list or a trailing comma gives
        // an empty item, which parseSite() rejects.
        const std::string_view item = list.substr(0, comma);
        const size_t dash = item.find('-');
        int first = 0;
        int last = 0;
        // A single number is parsed into both ends, so "7" becomes the range 7 to 7. A range
        // splits at its first dash: "1-2-3" leaves "2-3" as the upper end, which is no number, and
        // "5-3" fails the order check.
        const bool valid = dash == std::string_view::npos
                               ? parseSite(item, first) && parseSite(item, last)
                               : parseSite(item.substr(0, dash), first) &&
                                     parseSite(item.substr(dash + 1), last) && first <= last;
        if (!valid) {
            error = "bad site or range \"" + std::string(item) + "\" (sites are 1 to " +
                    std::to_string(kMaxSites) + ")";
            return false;
        }
        ranges.emplace_back(first, last);
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
    // Overlapping ranges do no harm, since all of them get the same mode.
    for (const auto& [first, last] : ranges) {
        for (int site = first; site <= last; ++site)
            modes[site] = mode->second;
    }
    return true;
}

} // namespace quillcast::sim
