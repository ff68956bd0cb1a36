#pragma once

#include <QString>

namespace quillcast {

// A text that holds a count, in the author's language. The text carries %n
// for the count and is marked QT_TRANSLATE_N_NOOP(context, text), so that
// every language gives it in its own plural forms, as many as it has.
//
// English is the source language, yet its two forms ("1 site", "2 sites")
// live in its catalogue: when no installed catalogue has the text (LANGUAGE=C,
// or a language without a catalogue of its own), the form comes from the
// English catalogue built into the program.
QString countedText(const char* context, const char* text, qsizetype count);

} // namespace quillcast
