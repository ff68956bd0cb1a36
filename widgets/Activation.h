#pragma once

class QWidget;

namespace quillcast {

// Gives the window the keyboard back after a wait (a modal progress dialog
// that went) that may have left no window active.
void reclaimActivation(QWidget* target);

} // namespace quillcast
