#pragma once

#include <functional>

namespace quillcast {

// Runs `work` on a thread of its own and returns once it is done. The
// calling thread's event loop turns meanwhile, so the windows repaint and
// the browser goes on; keys and clicks wait until the work is done, so that
// nothing the user does can start while the caller waits.
void runAside(const std::function<void()>& work);

} // namespace quillcast
