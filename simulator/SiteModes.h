#pragma once

#include "State.h"

#include <map>
#include <string>
#include <string_view>

namespace quillcast::sim {

// The mode names of --site-mode, one per line, for the usage text.
extern const char* const kSiteModeHelp;

// Reads one --site-mode value, "LIST=MODE", where LIST names sites as
// numbers and ranges separated by commas ("3", "2,5", "10-20,40"), each
// between 1 and kMaxSites. Adds the sites to `modes`; a later value for a
// site replaces an earlier one. On a bad value returns false with `error`
// saying why and leaves `modes` as it was.
bool parseSiteModes(std::string_view text, std::map<int, SiteMode>& modes, std::string& error);

} // namespace quillcast::sim
