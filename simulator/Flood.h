#pragma once

#include <atomic>

namespace quillcast::sim {

// Serves a header-flood site on a socket that is already bound and
// listening: every connection gets a status line and then one header line
// that never ends, written as fast as the client takes it, until the
// client hangs up or `stopping` is set. Returns once `stopping` is set and
// every connection is closed. Takes no notice of what the client asks.
void floodHeaders(int listeningSocket, const std::atomic<bool>& stopping);

} // namespace quillcast::sim
