#pragma once

#include <QIcon>
#include <QPixmap>

namespace quillcast {

// The program's picture, a quill pen, drawn at size by size pixels.
QPixmap quillPixmap(int size);

// The same picture at the usual icon sizes, for window icons.
QIcon quillIcon();

} // namespace quillcast
