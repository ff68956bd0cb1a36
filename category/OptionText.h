#pragma once

#include "category/CategoryOption.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quillcast {

// An option's text as the texts of two sites' lists are compared: case
// folded, without the indentation a sub-category carries at its start
// (spaces, non-breaking ones too, dashes, "»", ">", "|", dots,
// underscores, bullets, tree lines), with "&" written as the word "and"
// and inner spaces collapsed to one. "Health & Fitness",
// "  health and   fitness" and "\u00a0\u00a0-- Health & Fitness" give
// the same text. Words are otherwise kept as they are: "Art" and "Arts"
// are different options.
QString comparableOptionText(QStringView text);

// Whether an option only prompts for a choice or names a catch-all, and
// so is never suggested: it has no value (the form would send no
// category), or its text has no word that is not a placeholder word
// ("Select", "-- Choose a Category --", "Please select one", "Other",
// "General", "None", an empty text).
bool isPlaceholderOption(const CategoryOption& option);
// The same when the words of its text (foldedWords) are at hand.
bool isPlaceholderOption(const CategoryOption& option, const QStringList& words);

// The index of the first option that is not a placeholder and whose
// comparable text is that of `text`; -1 when there is none, or when
// `text` is blank.
int optionWithText(const QList<CategoryOption>& options, QStringView text);

// optionWithText for many texts over one list: the list's texts are made
// comparable once, not once for each text looked up.
class OptionTextIndex
{
public:
    explicit OptionTextIndex(const QList<CategoryOption>& options);
    int find(QStringView text) const;

private:
    QHash<QString, int> m_first;
};

} // namespace quillcast
