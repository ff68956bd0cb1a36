#pragma once

namespace quillcast {

// Names the program to Qt: its name, version and desktop entry. No display
// name is set: Qt would add it to every window caption and message box
// title, which must read exactly as the program sets them.
void setApplicationIdentity();

} // namespace quillcast
