#pragma once

#include "category/CategoryOption.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quillcast {

class CategoryMatcher;

// The option suggested for a site's category drop-down, and why.
struct CategorySuggestion
{
    enum Source
    {
        None,             // nothing to suggest: index is -1
        ChosenHereBefore, // the author chose this option at this site before
        ChosenElsewhere,  // the author chose an option of this text at another site
        Matched,          // the article's keywords and title name it
    };
    int index = -1;
    Source source = None;
};

// What the author did before counts first, as it is the author's own
// choice: the option whose text compares equal (comparableOptionText) to
// `previousHere`, the option text chosen at this same site last time
// (empty for none), looked up again as the site's list may have changed;
// else the first of `recentElsewhere`, the option texts chosen at other
// sites, most recent first, that this list has an option for; else the
// option the keywords and title name best (CategoryMatcher); else None.
// Placeholder options are never suggested.
CategorySuggestion suggestCategory(const QList<CategoryOption>& options,
                                   const QString& previousHere, const QStringList& recentElsewhere,
                                   const QString& keywords, const QString& title,
                                   CategoryMatcher& matcher);

// The same with a matcher of its own.
CategorySuggestion suggestCategory(const QList<CategoryOption>& options,
                                   const QString& previousHere, const QStringList& recentElsewhere,
                                   const QString& keywords, const QString& title);

} // namespace quillcast
