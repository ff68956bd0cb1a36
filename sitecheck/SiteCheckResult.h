#pragma once

#include "journal/SiteState.h"

#include <QMetaType>
#include <QString>

namespace quillcast {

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

} // namespace quillcast

Q_DECLARE_METATYPE(quillcast::SiteCheckResult)
