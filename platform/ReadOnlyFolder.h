#pragma once

#include <QString>

namespace quillcast {

// What the author is told of a data folder Quillcast cannot write to: once
// at start, and again for each save that it refuses.
QString readOnlyFolderMessage(const QString& dataDir);

} // namespace quillcast
