#pragma once

#include <QJsonObject>
#include <QString>
#include <QWebEngineScript>

namespace quillcast {

// The address of the start page built into the program.
QString startPageUrl();

// The start page's texts in the author's language, keyed by the id of the
// element that shows each: {"text": sentence with %1..., "names": [...]},
// where each %N stands for a button's name, shown in bold. The sentence and
// the names are plain text; nothing in them is read as markup.
QJsonObject startPageTexts();

// The script that writes startPageTexts() into the start page as it is
// made, before it shows. It acts on the start page alone; the texts travel
// as JSON data beside the script, never as its source.
QWebEngineScript startPageScript();

} // namespace quillcast
