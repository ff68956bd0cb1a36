#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillcast {

// A text with letter case taken out, for comparing: like full Unicode case
// folding, "Straße" and "STRASSE" both give "strasse" and "ﬁ" gives "fi".
// QString::toCaseFolded alone folds one character to one and keeps "ß";
// upper-casing first applies the mappings that change a text's length.
QString caseFolded(QStringView text);

// The words of a text, case folded, in order: runs of letters, digits and
// combining marks in any script. An apostrophe between two letters stays
// in its word as U+0027 ("women's", "don't"), so that the stemmer can take
// a possessive off; every other character separates words.
QStringList foldedWords(QStringView text);
// The same for a text already case folded (caseFolded).
QStringList wordsOfFolded(QStringView folded);

// Whether a case-folded word only ever helps to prompt for a choice or to
// name a catch-all ("select", "choose", "category", "other", "general",
// "none", ...): an option made of such words alone names no subject.
bool isPlaceholderWord(const QString& foldedWord);

} // namespace quillcast
