#pragma once

namespace quillcast {

// Hands the free pages of every heap back to the system. The C library
// keeps memory that a thread has freed for its later use, and that thread
// may never allocate again: after a one-off burst of work, such as reading a
// full site list while the program starts, the pages would stay resident
// for the whole run. Does nothing where the C library has no such call.
void returnFreeMemoryToSystem();

} // namespace quillcast
