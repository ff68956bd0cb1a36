// Which option of a category list the article's keywords and title name,
// and the order in which the author's earlier choices come before that.
#include "category/CategoryMatcher.h"
#include "category/CategorySuggestion.h"

#include <QTest>

using namespace quillcast;

Q_DECLARE_METATYPE(quillcast::CategoryOption)

namespace {

// The value of the option at index, "" for none: the tables name the
// expected option by its site id, which tells duplicates apart.
QString valueAt(const QList<CategoryOption>& options, int index)
{
    return index >= 0 ? options[index].value : QString();
}

} // namespace

class TestCategoryMatcher : public QObject
{
    Q_OBJECT

private slots:
    void matches_data()
    {
        QTest::addColumn<QList<CategoryOption>>("options");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("chosen");

        using Options = QList<CategoryOption>;
        QTest::newRow("placeholders first are passed over") << Options{{"", "Select a Category"},
                                                                       {"0", "-- Choose One --"},
                                                                       {"1", "Arts"},
                                                                       {"2", "Dogs"}}
                                                            << "dogs, puppies"
                                                            << ""
                                                            << "2";
        QTest::newRow("a catch-all is never chosen, even named in the keywords")
            << Options{{"5", "Other"}, {"6", "General"}, {"7", "Health"}} << "other, general"
            << "General Other Things"
            << "";
        QTest::newRow("an option without a value is never chosen")
            << Options{{"", "Dogs"}, {"2", "Dog Training"}} << "dogs"
            << ""
            << "2";
        QTest::newRow("a catch-all word in a real option names nothing")
            << Options{{"1", "Sports"}, {"2", "Other Sports"}} << "sports, other"
            << ""
            << "1";
        QTest::newRow("stemming: gardening names Garden")
            << Options{{"1", "Pets"}, {"2", "Garden"}} << "gardening"
            << ""
            << "2";
        QTest::newRow("stemming: dogs names Dog") << Options{{"1", "Cats"}, {"2", "Dog"}} << "dogs"
                                                  << ""
                                                  << "2";
        QTest::newRow("one word of a multi-word category is enough in the keywords")
            << Options{{"1", "Arts"}, {"2", "Computers and Technology"}} << "new technologies"
            << ""
            << "2";
        QTest::newRow("keywords outweigh the title")
            << Options{{"1", "Garden"}, {"2", "Dogs"}} << "dog training"
            << "Gardening for Beginners"
            << "2";
        QTest::newRow("the title alone can choose") << Options{{"1", "Arts"}, {"2", "Dogs"}} << ""
                                                    << "Why My Dog Ate the Sofa"
                                                    << "2";
        QTest::newRow("a word in more keyword phrases weighs more")
            << Options{{"1", "Cats"}, {"2", "Dogs"}} << "dog food, dog training, cats"
            << ""
            << "2";
        QTest::newRow("a keyword phrase repeating a word counts it once")
            << Options{{"1", "Dogs"}, {"2", "Cats"}} << "dog dog dog, cats, cat food"
            << ""
            << "2";
        QTest::newRow("a title repeating a word counts it once")
            << Options{{"1", "Cats"}, {"2", "Dogs"}} << "cats"
            << "Dogs, Dogs, Dogs and More Dogs"
            << "1";
        QTest::newRow("a long name is not favoured for its length")
            << Options{{"1", "Home and Garden"}, {"2", "Garden"}} << "garden"
            << ""
            << "2";
        QTest::newRow("naming two words of a category beats naming one")
            << Options{{"1", "Dogs"}, {"2", "Dog Training"}} << "dog training"
            << ""
            << "2";
        QTest::newRow("below the minimum: one title word of a two-word category")
            << Options{{"1", "Arts"}, {"2", "Computers and Technology"}} << ""
            << "Choosing a Computer"
            << "";
        QTest::newRow("nothing named") << Options{{"1", "Arts"}, {"2", "Dogs"}} << "bread, baking"
                                       << "Sourdough at Home"
                                       << "";
        QTest::newRow("stop words never match")
            << Options{{"1", "The Arts"}, {"2", "How To"}} << "the secrets of the trade, how to"
            << "The Best of the Web"
            << "";
        QTest::newRow("ties: the first in page order")
            << Options{{"1", "Dogs"}, {"2", "Cats"}} << "cats, dogs"
            << ""
            << "1";
        QTest::newRow("duplicates: the first")
            << Options{{"3", "Arts"}, {"4", "Dogs"}, {"5", "Dogs"}} << "dogs"
            << ""
            << "4";
        QTest::newRow("indented sub-categories")
            << Options{{"10", "Pets"}, {"11", "\u00a0\u00a0-- Dogs"}, {"12", "\u00a0\u00a0-- Cats"}}
            << "cat care, kittens"
            << ""
            << "12";
        QTest::newRow("& and \"and\" name nothing")
            << Options{{"1", "Arts & Crafts"}, {"2", "Rock and Roll"}} << "and, &"
            << ""
            << "";
        QTest::newRow("letters of any script")
            << Options{{"1", "Arts"}, {"2", "Здоровье и фитнес"}} << "ЗДОРОВЬЕ"
            << ""
            << "2";
        QTest::newRow("case folding that changes a word's length")
            << Options{{"1", "Arts"}, {"2", "Straße und Verkehr"}} << "STRASSE"
            << ""
            << "2";
        QTest::newRow("possessives") << Options{{"1", "Men"}, {"2", "Women's Health"}} << "women"
                                     << ""
                                     << "2";
        QTest::newRow("semicolons and lines separate phrases too")
            << Options{{"1", "Cats"}, {"2", "Dogs"}} << "dog food;\ndog toys\ncats"
            << ""
            << "2";
        QTest::newRow("no options") << Options{} << "dogs"
                                    << "Dogs"
                                    << "";
    }
    void matches()
    {
        QFETCH(QList<CategoryOption>, options);
        QFETCH(QString, keywords);
        QFETCH(QString, title);
        QFETCH(QString, chosen);
        QCOMPARE(valueAt(options, bestCategoryFor(options, keywords, title)), chosen);
    }

    // One matcher over many calls keeps nothing of one call in the next.
    void matcherReused()
    {
        CategoryMatcher matcher;
        const QList<CategoryOption> options = {{"1", "Cats"}, {"2", "Dogs"}};
        QCOMPARE(valueAt(options, matcher.bestCategoryFor(options, "dogs", "")), "2");
        QCOMPARE(valueAt(options, matcher.bestCategoryFor(options, "cats", "")), "1");
        QCOMPARE(valueAt(options, matcher.bestCategoryFor(options, "", "")), "");
    }

    void suggestions_data()
    {
        QTest::addColumn<QString>("previousHere");
        QTest::addColumn<QStringList>("recentElsewhere");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("source");

        // The keywords name Dogs throughout, so that a row shows which of
        // the earlier choices comes first.
        QTest::newRow("chosen here before beats elsewhere and a match")
            << "Arts" << QStringList{"Cats"} << "dogs"
            << "1" << int(CategorySuggestion::ChosenHereBefore);
        QTest::newRow("chosen here before, compared as option texts are")
            << "arts   AND crafts" << QStringList{"Cats"} << "dogs"
            << "4" << int(CategorySuggestion::ChosenHereBefore);
        QTest::newRow("chosen elsewhere beats a match")
            << "" << QStringList{"Cats"} << "dogs"
            << "3" << int(CategorySuggestion::ChosenElsewhere);
        QTest::newRow("a choice here no longer listed falls through")
            << "Horses" << QStringList{"Cats"} << "dogs"
            << "3" << int(CategorySuggestion::ChosenElsewhere);
        QTest::newRow("a placeholder chosen here before falls through")
            << "Select a Category" << QStringList{"Cats"} << "dogs"
            << "3" << int(CategorySuggestion::ChosenElsewhere);
        QTest::newRow("the most recent elsewhere that is listed, not the first in the list")
            << "" << QStringList{"Birds", "\u00bb Cats", "Arts"} << "dogs"
            << "3" << int(CategorySuggestion::ChosenElsewhere);
        QTest::newRow("nothing listed from before: the match")
            << "Horses" << QStringList{"Birds", "Other"} << "dogs"
            << "2" << int(CategorySuggestion::Matched);
        QTest::newRow("nothing at all") << "" << QStringList{} << "sourdough"
                                        << "" << int(CategorySuggestion::None);
    }
    void suggestions()
    {
        QFETCH(QString, previousHere);
        QFETCH(QStringList, recentElsewhere);
        QFETCH(QString, keywords);
        QFETCH(QString, chosen);
        QFETCH(int, source);
        const QList<CategoryOption> options = {
            {"", "Select a Category"}, {"1", "Arts"}, {"2", "Dogs"}, {"3", "Cats"},
            {"4", "Arts & Crafts"},    {"9", "Other"}};
        const CategorySuggestion suggestion =
            suggestCategory(options, previousHere, recentElsewhere, keywords, "A Title");
        QCOMPARE(valueAt(options, suggestion.index), chosen);
        QCOMPARE(int(suggestion.source), source);
    }
};

QTEST_GUILESS_MAIN(TestCategoryMatcher)
#include "test_categorymatcher.moc"
