/*
 * Holds the stored name and the shown text of each state in one table, which is searched by state
 * or by name. A new state needs a row here, or it will be described and stored as dead.
 */
#include "sitecheck/SiteCheckResult.h"

namespace quillcast {

namespace {

struct StateText
{
    SiteState state;
    const char* name;
    const char* description;
};

const StateText kStates[] = {
    {SiteState::Alive, "alive", "Alive"},
    {SiteState::NotDirectory, "not-directory", "Not a directory"},
    {SiteState::Moved, "moved", "Moved"},
    {SiteState::Dead, "dead", "Dead"},
};

const StateText& textOf(SiteState state)
{
    for (const StateText& text : kStates) {
        if (text.state == state)
            return text;
    }
    // The fallback is taken by position, so the Dead row has to stay fourth.
    return kStates[3];
}

} // namespace

QString describeCheck(const SiteCheckResult& result)
{
    const QString description = QString::fromLatin1(textOf(result.state).description);
    // A detail is shown only for Moved and Dead; without one, "Moved" stands alone.
    if (result.detail.isEmpty())
        return description;
    switch (result.state) {
    case SiteState::Moved:
        return description + QStringLiteral(" to ") + result.detail;
    case SiteState::Dead:
        return description + QStringLiteral(": ") + result.detail;
    case SiteState::Alive:
    case SiteState::NotDirectory:
        break;
    }
    return description;
}

QString siteStateName(SiteState state)
{
    return QString::fromLatin1(textOf(state).name);
}

std::optional<SiteState> siteStateFromName(const QString& name)
{
    for (const StateText& text : kStates) {
        // The match is exact, so "Alive" is not found while "alive" is.
        if (name == QLatin1String(text.name))
            return text.state;
    }
    return std::nullopt;
}

} // namespace quillcast
