#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quillcast {

// What a check found out about one site-list entry. The journal stores it
// by name; the site checker, which links no journal, finds it out, so the
// names live here, in a header of their own that needs Qt Core alone.
enum class SiteState
{
    Alive,        // it answers with a page that links to the directory script's pages
    NotDirectory, // it answers, but with a page that is no directory
    Moved,        // it sends its visitors to another site
    Dead,         // no usable answer
};

struct SiteStateName
{
    SiteState state;
    const char* name;
};

// The name each state is stored under, the same across versions.
inline constexpr SiteStateName kSiteStateNames[] = {
    {SiteState::Alive, "alive"},
    {SiteState::NotDirectory, "not-directory"},
    {SiteState::Moved, "moved"},
    {SiteState::Dead, "dead"},
};

// A short name for a state that stays the same across versions, for
// storing results: "alive", "not-directory", "moved", "dead".
inline QString siteStateName(SiteState state)
{
    for (const SiteStateName& entry : kSiteStateNames) {
        if (entry.state == state)
            return QString::fromLatin1(entry.name);
    }
    return {};
}

// The state a stored name stands for; nothing for a name it does not know
// (none at all for a site never checked).
inline std::optional<SiteState> siteStateFromName(QStringView name)
{
    for (const SiteStateName& entry : kSiteStateNames) {
        if (name == QLatin1String(entry.name))
            return entry.state;
    }
    return std::nullopt;
}

} // namespace quillcast
