#include "sitecheck/SiteCheckResult.h"

namespace quillcast {

namespace {

// What the author reads of each state; the stored names are the journal's.
const char* descriptionOf(SiteState state)
{
    switch (state) {
    case SiteState::Alive:
        return "Alive";
    case SiteState::NotDirectory:
        return "Not a directory";
    case SiteState::Moved:
        return "Moved";
    case SiteState::Dead:
        break;
    }
    return "Dead";
}

} // namespace

QString describeCheck(const SiteCheckResult& result)
{
    const QString description = QString::fromLatin1(descriptionOf(result.state));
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

} // namespace quillcast
