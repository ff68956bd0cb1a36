#pragma once

#include <QString>

class QWidget;

namespace quillcast {

class SessionState;

// Gives a window that has not been shown yet the geometry it had when the
// last run left it (kept on the screen), and keeps its size, position and
// state in `state` from then on, as it is moved, resized, maximised or
// closed. A window with no kept geometry keeps its own.
void keepGeometry(QWidget* window, SessionState& state, const QString& name);

} // namespace quillcast
