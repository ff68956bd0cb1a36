#pragma once

#include "category/CategoryOption.h"

#include <QList>
#include <QString>

#include <memory>

struct sb_stemmer;

namespace quillcast {

// Picks the category option that the article's keywords and title name
// best, by the stems of their words (Snowball's English stemmer, so that
// "gardening" names "Garden" and "dogs" names "Dog").
//
// Words are case folded; English stop words ("the", "and", "how", ...) and
// placeholder words ("category", "other", "general", ...) are dropped on
// both sides, as they name no subject. Each stem the article uses gets a
// weight:
//
//   kKeywordWeight for each keyword phrase that contains it (phrases are
//   separated by commas, semicolons or line breaks), plus kTitleWeight
//   when the title contains it. A phrase or title repeating a word counts
//   it once, so that stuffing a word in does not outweigh naming it in
//   several phrases.
//
// An option's score is the sum of the weights of its distinct stems,
// divided by the square root of how many distinct stems it has. Dividing
// keeps a long name from winning merely by having more words to hit, while
// the square root (rather than the count itself) still lets an option the
// article names in two of its words beat one named in a single word:
// keyword "dog training" puts "Dog Training" (6 / sqrt 2 = 4.2) ahead of
// "Dogs" (3), and keyword "garden" puts "Garden" (3) ahead of "Home and
// Garden" (3 / sqrt 2 = 2.1).
//
// The highest score at or above kMinimumScore wins; of equal scores the
// first in page order. Placeholder options (see isPlaceholderOption) are
// never chosen.
//
// A matcher holds a stemmer, which is not thread-safe: use one matcher per
// thread. Making one costs far less than a match (bench/bench_category).
class CategoryMatcher
{
public:
    // The keywords are the author's own short statement of the subject, the
    // words the directories index the article by; a title's words are often
    // there to draw the reader ("7 Secrets", "Why It Matters"). A keyword
    // therefore counts three times a title word: the keywords win whenever
    // they and the title name different categories of the same length,
    // even when the title names both words of a two-word one
    // (2 / sqrt 2 = 1.4 against 3 / sqrt 2 = 2.1).
    static constexpr double kKeywordWeight = 3.0;
    static constexpr double kTitleWeight = 1.0;
    // One keyword phrase naming any one word of a category of up to nine
    // words is enough, as is a title naming the whole of a one-word
    // category or two words of one of up to four. A single title word
    // naming one word of a longer category (1 / sqrt 2 = 0.7) is too
    // little to pick on: a title's words are weak evidence and a wrong
    // category can get the article refused, where no suggestion only
    // leaves the choice to the author.
    static constexpr double kMinimumScore = 1.0;

    CategoryMatcher();
    ~CategoryMatcher();
    CategoryMatcher(const CategoryMatcher&) = delete;
    CategoryMatcher& operator=(const CategoryMatcher&) = delete;

    // The index of the option the keywords and title name best, or -1
    // when none reaches kMinimumScore.
    int bestCategoryFor(const QList<CategoryOption>& options, const QString& keywords,
                        const QString& title);

private:
    struct StemmerDeleter
    {
        void operator()(sb_stemmer* stemmer) const;
    };
    // Null only when the stemmer could not be made; words are then
    // compared unstemmed.
    std::unique_ptr<sb_stemmer, StemmerDeleter> m_stemmer;
};

// The same with a matcher of its own, for a caller on any thread.
int bestCategoryFor(const QList<CategoryOption>& options, const QString& keywords,
                    const QString& title);

} // namespace quillcast
