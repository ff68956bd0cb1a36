#pragma once

class QWidget;

namespace quillcast {

// Makes every label and push button text of `window` show whole in the room
// the window's fixed layout gives it, as a long language needs in a layout
// drawn for English: where a text is cut, its control's face is made
// smaller, but not below a readable size (smallestReadable()); a label
// that still does not fit wraps, or grows into the free room beside it. A
// text that fits keeps its face, so the English windows stay as they are.
void fitTexts(QWidget* window);

} // namespace quillcast
