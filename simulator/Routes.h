#pragma once

#include "State.h"

namespace httplib {
class Server;
}

namespace quillcast::sim {

// Installs the request handlers on a server: site 0 is the maker's site,
// 1..N the directory sites. The control endpoints live on every server.
void installRoutes(httplib::Server& server, State& state, int site);

} // namespace quillcast::sim
