#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace quillcast {

// What a check found out about one site-list entry.
enum class SiteState
{
    Alive,        // it answers with a page that links to the directory script's pages
    NotDirectory, // it answers, but with a page that is no directory
    Moved,        // it sends its visitors to another site
    Dead,         // no usable answer
};

struct SiteCheckResult
{
    QString entry; // as it stands in the site list
    SiteState state = SiteState::Dead;
    // Moved: the new host, with its port when it is not the scheme's own
    // ("example.org", "127.0.0.5:8080"). Dead: the reason in a few plain
    // words ("connection refused", "HTTP 404"). Otherwise empty.
    QString detail;

    friend bool operator==(const SiteCheckResult&, const SiteCheckResult&) = default;
};

// The text that tells the author what a check found: "Alive", "Not a
// directory", "Moved to example.org", "Dead: connection refused".
QString describeCheck(const SiteCheckResult& result);

// A short name for a state that stays the same across versions, for
// storing results: "alive", "not-directory", "moved", "dead".
QString siteStateName(SiteState state);
// The state a stored name stands for; nothing for a name it does not know.
std::optional<SiteState> siteStateFromName(const QString& name);

} // namespace quillcast

Q_DECLARE_METATYPE(quillcast::SiteCheckResult)
