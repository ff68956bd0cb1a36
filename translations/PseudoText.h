#pragma once

#include <QString>

namespace quillcast {

// The pseudo-locale's version of a text: every letter accented, every word
// about 40 % longer and the whole between brackets, so that a cut text and a
// text that skipped translation both show at a glance. Placeholders (%1,
// %n, %L1), mnemonics (&N, &&), entities, markup tags and line breaks stay
// as they are, so the text still works where the program uses it.
QString pseudoText(const QString& text);

} // namespace quillcast
