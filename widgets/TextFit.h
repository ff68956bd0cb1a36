#pragma once

class QWidget;

namespace quillcast {

// Makes every label and push button text of `window` show whole in the room
// the window's fixed layout gives it, as a long language needs in a layout
// drawn for English: where a text is cut, its control's face is made
// smaller, down to 60 % of its own size. A text that fits keeps its face, so
// the English windows stay as they are.
void fitTexts(QWidget* window);

} // namespace quillcast
