#pragma once

#include <string>

namespace quillcast::sim {

// The most directory sites one simulator serves. Each site needs its own
// loopback address; 127.0.0.0/8 has room for far more.
constexpr int kMaxSites = 4000;

// The loopback address of site `site` (0 is the maker): 127.0.0.(site+1)
// for the first 254 sites, then on through 127.0.1.1 .. 127.0.1.254,
// 127.0.2.1 and so on. Host parts 0 and 255 are never used.
std::string siteHost(int site);

// Where a moved site sends its visitors: its own address with the second
// part 1 (127.0.c.d becomes 127.1.c.d). Nothing listens there.
std::string movedHost(int site);

} // namespace quillcast::sim
