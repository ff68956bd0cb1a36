#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillcast {

// The words of a text, case folded, in order: runs of letters, digits and
// combining marks in any script. An apostrophe between two letters stays
// in its word as U+0027 ("women's", "don't"), so that the stemmer can take
// a possessive off; every other character separates words.
QStringList foldedWords(QStringView text);

// Whether a case-folded word only ever helps to prompt for a choice or to
// name a catch-all ("select", "choose", "category", "other", "general",
// "none", ...): an option made of such words alone names no subject.
bool isPlaceholderWord(const QString& foldedWord);

} // namespace quillcast
