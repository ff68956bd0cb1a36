#include "category/CategoryMatcher.h"

#include "category/OptionText.h"
#include "category/Words.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <libstemmer.h>

namespace quillcast {

namespace {

bool isStopWord(const QString& foldedWord)
{
    // English function words, and the few words titles use to draw readers
    // ("best", "tips", "ways"): they say how a title is put, not what it is
    // about, and would otherwise match "The Arts" or "Arts and Crafts" to
    // any article at all.
    static const QSet<QString> words = [] {
        const char* const list[] = {
            "a",          "about",   "above",   "after",      "again",     "against", "all",
            "also",       "am",      "an",      "and",        "any",       "are",     "as",
            "at",         "be",      "because", "been",       "before",    "being",   "below",
            "best",       "between", "both",    "but",        "by",        "can",     "could",
            "did",        "do",      "does",    "doing",      "don't",     "down",    "during",
            "each",       "even",    "ever",    "every",      "few",       "for",     "from",
            "further",    "get",     "gets",    "getting",    "had",       "has",     "have",
            "having",     "he",      "her",     "here",       "hers",      "herself", "him",
            "himself",    "his",     "how",     "i",          "if",        "in",      "into",
            "is",         "isn't",   "it",      "it's",       "its",       "itself",  "just",
            "let",        "many",    "may",     "me",         "might",     "more",    "most",
            "much",       "must",    "my",      "myself",     "need",      "needs",   "no",
            "nor",        "not",     "now",     "of",         "off",       "on",      "once",
            "only",       "or",      "our",     "ours",       "ourselves", "out",     "over",
            "own",        "really",  "s",       "same",       "she",       "should",  "so",
            "some",       "still",   "such",    "t",          "than",      "that",    "the",
            "their",      "theirs",  "them",    "themselves", "then",      "there",   "these",
            "they",       "things",  "this",    "those",      "through",   "tips",    "to",
            "too",        "top",     "under",   "until",      "up",        "very",    "was",
            "way",        "ways",    "we",      "were",       "what",      "when",    "where",
            "which",      "while",   "who",     "whom",       "why",       "will",    "with",
            "without",    "would",   "you",     "you're",     "your",      "yours",   "yourself",
            "yourselves",
        };
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words.contains(foldedWord);
}

// Keyword phrases are usually separated by commas; some authors use
// semicolons or put one phrase a line.
const QRegularExpression& phraseSeparator()
{
    static const QRegularExpression separator(QStringLiteral("[,;\\n\\r]"));
    return separator;
}

// The stems of one call's words, each distinct word stemmed once: a long
// keyword list repeats its words, and a list of options repeats its
// parents' words in every child.
class StemCache
{
public:
    explicit StemCache(sb_stemmer* stemmer) : m_stemmer(stemmer) {}

    // The stems of those of `words` (case folded) that name something, in
    // order, repeats included.
    template <typename Visit> void forEachStem(const QStringList& words, Visit visit)
    {
        for (const QString& word : words) {
            auto found = m_stems.constFind(word);
            if (found == m_stems.cend())
                found = m_stems.insert(word, stemOf(word));
            if (!found->isEmpty())
                visit(*found);
        }
    }

private:
    // Empty for a word that names nothing.
    QString stemOf(const QString& word) const
    {
        if (isStopWord(word) || isPlaceholderWord(word))
            return QString();
        if (!m_stemmer)
            return word;
        const QByteArray utf8 = word.toUtf8();
        const sb_symbol* stem = sb_stemmer_stem(
            m_stemmer, reinterpret_cast<const sb_symbol*>(utf8.constData()), int(utf8.size()));
        if (!stem)
            return word;
        return QString::fromUtf8(reinterpret_cast<const char*>(stem), sb_stemmer_length(m_stemmer));
    }

    sb_stemmer* m_stemmer;
    QHash<QString, QString> m_stems;
};

struct StemWeight
{
    double weight = 0;
    // The last keyword phrase counted, so that a phrase repeating a word
    // counts it once.
    qsizetype lastPhrase = -1;
};

} // namespace

void CategoryMatcher::StemmerDeleter::operator()(sb_stemmer* stemmer) const
{
    sb_stemmer_delete(stemmer);
}

CategoryMatcher::CategoryMatcher() : m_stemmer(sb_stemmer_new("english", "UTF_8")) {}

CategoryMatcher::~CategoryMatcher() = default;

int CategoryMatcher::bestCategoryFor(const QList<CategoryOption>& options, const QString& keywords,
                                     const QString& title)
{
    StemCache stems(m_stemmer.get());

    QHash<QString, StemWeight> article;
    // Folded once as a whole rather than phrase by phrase: a long keyword
    // list has many short phrases.
    const QString foldedKeywords = caseFolded(keywords);
    const QList<QStringView> phrases =
        QStringView(foldedKeywords).split(phraseSeparator(), Qt::SkipEmptyParts);
    for (qsizetype phrase = 0; phrase < phrases.size(); ++phrase) {
        stems.forEachStem(wordsOfFolded(phrases[phrase]), [&](const QString& stem) {
            StemWeight& entry = article[stem];
            if (entry.lastPhrase != phrase) {
                entry.lastPhrase = phrase;
                entry.weight += kKeywordWeight;
            }
        });
    }
    // The title counts once for each stem however often it repeats it; the
    // title is one phrase of its own.
    stems.forEachStem(foldedWords(title), [&](const QString& stem) {
        StemWeight& entry = article[stem];
        if (entry.lastPhrase != phrases.size()) {
            entry.lastPhrase = phrases.size();
            entry.weight += kTitleWeight;
        }
    });
    if (article.isEmpty())
        return -1;

    int best = -1;
    double bestScore = kMinimumScore;
    QVarLengthArray<QString, 8> optionStems;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QStringList words = foldedWords(options[i].text);
        if (isPlaceholderOption(options[i], words))
            continue;
        optionStems.clear();
        double sum = 0;
        stems.forEachStem(words, [&](const QString& stem) {
            if (std::find(optionStems.cbegin(), optionStems.cend(), stem) != optionStems.cend())
                return;
            optionStems.append(stem);
            const auto found = article.constFind(stem);
            if (found != article.cend())
                sum += found->weight;
        });
        if (optionStems.isEmpty())
            continue;
        const double score = sum / std::sqrt(double(optionStems.size()));
        // Strictly above the best so far: of equal scores the first in page
        // order stays.
        if (score > bestScore || (best < 0 && score >= kMinimumScore)) {
            best = int(i);
            bestScore = score;
        }
    }
    return best;
}

int bestCategoryFor(const QList<CategoryOption>& options, const QString& keywords,
                    const QString& title)
{
    CategoryMatcher matcher;
    return matcher.bestCategoryFor(options, keywords, title);
}

} // namespace quillcast
