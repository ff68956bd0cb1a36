#pragma once

namespace quillcast {

// Registers the program's built-in resources (start page, icons); the
// resources live in a static library, so they need registering once.
void initResources();

} // namespace quillcast
