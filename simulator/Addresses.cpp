/*
 * Maps site numbers to loopback addresses, which differ only in the second part between siteHost
 * and movedHost.
 */
#include "Addresses.h"

namespace quillcast::sim {

namespace {

constexpr int kHostsPerBlock = 254;

std::string loopback(int second, int site)
{
    // Site 300 gives third 1 and fourth 47.
    const int third = site / kHostsPerBlock;
    const int fourth = site % kHostsPerBlock + 1;
    return "127." + std::to_string(second) + "." + std::to_string(third) + "." +
           std::to_string(fourth);
}

} // namespace

std::string siteHost(int site)
{
    return loopback(0, site);
}

std::string movedHost(int site)
{
    return loopback(1, site);
}

} // namespace quillcast::sim
