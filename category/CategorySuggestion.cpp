/*
 * Tries up to three sources against one drop-down list and returns at the first hit, so the
 * article's words are stemmed and scored only when no earlier choice is on the list.
 */
#include "category/CategorySuggestion.h"

#include "category/CategoryMatcher.h"
#include "category/OptionText.h"

namespace quillcast {

CategorySuggestion suggestCategory(const QList<CategoryOption>& options,
                                   const QString& previousHere, const QStringList& recentElsewhere,
                                   const QString& keywords, const QString& title,
                                   CategoryMatcher& matcher)
{
    // Placeholders are left out of this index, so an earlier choice of "Other" is not suggested
    // again.
    const OptionTextIndex byText(options);
    // Index 0 is a real option; a blank text gives -1 and falls through.
    if (const int here = byText.find(previousHere); here >= 0)
        return {here, CategorySuggestion::ChosenHereBefore};
    for (const QString& text : recentElsewhere) {
        if (const int elsewhere = byText.find(text); elsewhere >= 0)
            return {elsewhere, CategorySuggestion::ChosenElsewhere};
    }
    if (const int matched = matcher.bestCategoryFor(options, keywords, title); matched >= 0)
        return {matched, CategorySuggestion::Matched};
    return {};
}

CategorySuggestion suggestCategory(const QList<CategoryOption>& options,
                                   const QString& previousHere, const QStringList& recentElsewhere,
                                   const QString& keywords, const QString& title)
{
    // Built on each call, even when an earlier choice settles the answer.
    CategoryMatcher matcher;
    return suggestCategory(options, previousHere, recentElsewhere, keywords, title, matcher);
}

} // namespace quillcast
