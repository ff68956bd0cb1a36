// bench_category [--runs 200]
//
// Times suggesting a category for an article on a site whose drop-down has
// 500 options (placeholders first, parents and indented children, "&" in
// many names), as the program would for each site it steps to:
//  - a typical article: a dozen keyword phrases and a title;
//  - 2,000 words of keywords and title, far past what an author writes,
//    most of them distinct, so that stemming each word once shows;
//  - each of those with a new matcher (and so a new stemmer) per call, as
//    the free function does, against one matcher kept over all calls;
//  - the whole suggestion when nothing chosen before is in the list: 20
//    earlier texts looked up, then the match.
// Each row checks once, outside the timing, that a category was found.
// Prints figures, asserts nothing.

#include "BenchStats.h"

#include "category/CategoryMatcher.h"
#include "category/CategorySuggestion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <random>

using namespace quillcast;

namespace {

constexpr int kOptions = 500;
constexpr int kLongInputWords = 2000;

double msSince(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

const char* const kSubjects[] = {"Arts",        "Business",       "Computers",   "Technology",
                                 "Health",      "Fitness",        "Home",        "Garden",
                                 "Pets",        "Dogs",           "Cats",        "Travel",
                                 "Leisure",     "Food",           "Drink",       "Recipes",
                                 "Finance",     "Insurance",      "Loans",       "Marketing",
                                 "Internet",    "Writing",        "Speaking",    "Education",
                                 "Careers",     "Family",         "Parenting",   "Relationships",
                                 "Sports",      "Golf",           "Fishing",     "Hunting",
                                 "Music",       "Movies",         "Television",  "Law",
                                 "Politics",    "Religion",       "Science",     "Medicine",
                                 "Nutrition",   "Beauty",         "Fashion",     "Jewelry",
                                 "Automotive",  "Boating",        "Aviation",    "Gaming",
                                 "Hobbies",     "Crafts",         "Photography", "Real Estate",
                                 "Mortgage",    "Software",       "Hardware",    "Networking",
                                 "Security",    "Shopping",       "Weddings",    "Women",
                                 "Men",         "Seniors",        "Teens",       "Self Improvement",
                                 "Motivation",  "Spirituality",   "Environment", "Energy",
                                 "Gadgets",     "Communications", "Mobile",      "Advertising",
                                 "Copywriting", "Blogging",       "Email",       "Affiliate"};

// Words that look like a language's: syllables with the endings the
// stemmer takes off, so that many distinct words share a stem.
QString madeUpWord(std::mt19937& random)
{
    static const char* const kSyllables[] = {"ka", "lor", "min", "ve", "tas", "po", "rin",
                                             "su", "dal", "cho", "ne", "bri", "go", "ta"};
    static const char* const kEndings[] = {"",    "s",    "ing", "ed",   "er",
                                           "ers", "ness", "ly",  "ation"};
    QString word;
    const int syllables = 2 + int(random() % 3);
    for (int i = 0; i < syllables; ++i)
        word += QLatin1String(kSyllables[random() % std::size(kSyllables)]);
    return word + QLatin1String(kEndings[random() % std::size(kEndings)]);
}

QString subject(std::mt19937& random)
{
    return QString::fromLatin1(kSubjects[random() % std::size(kSubjects)]);
}

// Placeholders first, then parents with a few indented children each, the
// way an article directory lists them.
QList<CategoryOption> categoryOptions(std::mt19937& random)
{
    QList<CategoryOption> options = {{"", "-- Select a Category --"}};
    int id = 1;
    while (options.size() < kOptions - 1) {
        const QString parent = subject(random) + QLatin1String(" & ") + subject(random);
        options.append({QString::number(id++), parent});
        const int children = 2 + int(random() % 6);
        for (int i = 0; i < children && options.size() < kOptions - 1; ++i) {
            QString child = QStringLiteral("\u00a0\u00a0-- ") + subject(random);
            if (random() % 2)
                child += QLatin1Char(' ') + madeUpWord(random);
            options.append({QString::number(id++), child});
        }
    }
    options.append({QString::number(id), QStringLiteral("Other")});
    return options;
}

// `words` words in keyword phrases of one to four words, one word in ten
// a category's, the rest made up.
QString keywordPhrases(std::mt19937& random, int words)
{
    QStringList phrases;
    while (words > 0) {
        QStringList phrase;
        const int length = std::min(words, 1 + int(random() % 4));
        for (int i = 0; i < length; ++i)
            phrase.append(random() % 10 ? madeUpWord(random) : subject(random).toLower());
        phrases.append(phrase.join(QLatin1Char(' ')));
        words -= length;
    }
    return phrases.join(QLatin1String(", "));
}

QString titleWords(std::mt19937& random, int words)
{
    QStringList title = {QStringLiteral("How")};
    for (int i = 1; i < words; ++i)
        title.append(i % 5 == 2 ? QStringLiteral("the") : madeUpWord(random));
    return title.join(QLatin1Char(' '));
}

void row(const char* what, int runs, const std::function<int()>& call)
{
    if (call() < 0)
        std::printf("(%s found nothing)\n", what);
    for (int i = 0; i < 5; ++i)
        call();
    std::vector<double> samples;
    samples.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        const int found = call();
        samples.push_back(msSince(clock));
        if (found < -1)
            std::printf("impossible\n"); // keeps the call from being dropped
    }
    bench::printRow(what, bench::summarize(samples));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs a row."),
                                        QStringLiteral("n"), QStringLiteral("200"));
    parser.addOption(runsOption);
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());

    std::mt19937 random(500u);
    const QList<CategoryOption> options = categoryOptions(random);
    const QString typicalKeywords = keywordPhrases(random, 30) + QLatin1String(", dog training");
    const QString typicalTitle = titleWords(random, 10);
    const QString longKeywords = keywordPhrases(random, kLongInputWords - 100);
    const QString longTitle = titleWords(random, 100);
    QStringList elsewhere;
    for (int i = 0; i < 20; ++i)
        elsewhere.append(madeUpWord(random) + QLatin1String(" & ") + madeUpWord(random));

    std::printf("%d options; typical: %lld keyword chars, %lld title chars; long: %d words\n",
                int(options.size()), qlonglong(typicalKeywords.size()),
                qlonglong(typicalTitle.size()), kLongInputWords);
    bench::printHeader();

    CategoryMatcher matcher;
    row("typical article, one matcher", runs,
        [&] { return matcher.bestCategoryFor(options, typicalKeywords, typicalTitle); });
    row("typical article, matcher per call", runs,
        [&] { return bestCategoryFor(options, typicalKeywords, typicalTitle); });
    row("2,000 words, one matcher", runs,
        [&] { return matcher.bestCategoryFor(options, longKeywords, longTitle); });
    row("2,000 words, matcher per call", runs,
        [&] { return bestCategoryFor(options, longKeywords, longTitle); });
    row("suggestion, 20 earlier texts, 2,000 words", runs, [&] {
        return suggestCategory(options, QStringLiteral("Gone"), elsewhere, longKeywords, longTitle,
                               matcher)
            .index;
    });
    row("making a matcher (the stemmer)", runs, [] {
        CategoryMatcher made;
        return 0;
    });
    return 0;
}
