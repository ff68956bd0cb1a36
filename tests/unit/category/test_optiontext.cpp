// How the texts of category options are compared between sites, and which
// options are placeholders that are never suggested.
#include "category/OptionText.h"

#include <QTest>

using namespace quillcast;

Q_DECLARE_METATYPE(quillcast::CategoryOption)

class TestOptionText : public QObject
{
    Q_OBJECT

private slots:
    void comparableTexts_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case, outer and inner spaces, & and \"and\"")
            << "Health & Fitness"
            << "  health and   fitness" << true;
        QTest::newRow("indented with non-breaking spaces and dashes")
            << "Health & Fitness"
            << "\u00a0\u00a0-- Health & Fitness" << true;
        QTest::newRow("& without spaces") << "Arts&Crafts"
                                          << "Arts and Crafts" << true;
        QTest::newRow("indented with »") << "» Dogs"
                                         << "Dogs" << true;
        QTest::newRow("indented with > and |") << "| > Dogs"
                                               << "Dogs" << true;
        QTest::newRow("indented with dots and underscores") << "..__Dogs"
                                                            << "dogs" << true;
        QTest::newRow("indented with an em dash and a tree line") << "\u2514\u2014 Dogs"
                                                                  << "Dogs" << true;
        QTest::newRow("non-breaking spaces inside") << "Home\u00a0\u00a0and Garden"
                                                    << "Home & Garden" << true;
        QTest::newRow("case folding beyond lower case") << "Straße"
                                                        << "STRASSE" << true;
        QTest::newRow("a dash inside the name is kept") << "Self-Help"
                                                        << "Self Help" << false;
        QTest::newRow("a shorter name is another option") << "Health"
                                                          << "Health & Fitness" << false;
        QTest::newRow("no stemming between options") << "Art"
                                                     << "Arts" << false;
        QTest::newRow("\"and\" inside a word is no &") << "Brand Design"
                                                       << "Br& Design" << false;
    }
    void comparableTexts()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(comparableOptionText(a) == comparableOptionText(b), same);
    }

    void placeholders_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("placeholder");
        for (const char* text :
             {"Select", "Select a Category", "Choose", "Choose Category", "-- Select --", "Other",
              "General", "None", "Please select", "Please choose one", "- SELECT ONE -",
              "Choose a sub-category...", "\u00a0\u00a0-- Other", "[ No Category ]", "N/A", ""})
            QTest::newRow(text) << "5" << QString::fromUtf8(text) << true;
        QTest::newRow("no value") << ""
                                  << "Health" << true;
        QTest::newRow("a blank value") << " "
                                       << "Health" << true;
        for (const char* text : {"Health", "General Health", "Other Sports", "Natural Selection",
                                 "Choosing a Career", "Categories of Law"})
            QTest::newRow(text) << "5" << QString::fromUtf8(text) << false;
        QTest::newRow("value 0 with a subject") << "0"
                                                << "Arts" << false;
    }
    void placeholders()
    {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(bool, placeholder);
        QCOMPARE(isPlaceholderOption({value, text}), placeholder);
    }

    // The option found by its text, given by its value ("" for none).
    void optionsWithText_data()
    {
        QTest::addColumn<QList<CategoryOption>>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        const QList<CategoryOption> pets = {{"", "Select a Category"},
                                            {"10", "Pets"},
                                            {"11", "\u00a0\u00a0-- Dogs"},
                                            {"12", "\u00a0\u00a0-- Cats"},
                                            {"20", "Health & Fitness"},
                                            {"21", "Health and Fitness"},
                                            {"30", "Other"}};
        QTest::newRow("an indented option by its bare text") << pets << "Cats"
                                                             << "12";
        QTest::newRow("duplicates: the first") << pets << "health AND fitness"
                                               << "20";
        QTest::newRow("a placeholder is not found by its text") << pets << "Select a Category"
                                                                << "";
        QTest::newRow("nor is a catch-all") << pets << "Other"
                                            << "";
        QTest::newRow("an option not in the list") << pets << "Horses"
                                                   << "";
        QTest::newRow("a blank text") << pets << "  "
                                      << "";
        QTest::newRow("an option without a value is skipped")
            << QList<CategoryOption>{{"", "Dogs"}, {"7", "Dogs"}} << "Dogs"
            << "7";
    }
    void optionsWithText()
    {
        QFETCH(QList<CategoryOption>, options);
        QFETCH(QString, text);
        QFETCH(QString, found);
        const int index = optionWithText(options, text);
        QCOMPARE(index >= 0 ? options[index].value : QString(), found);
        // The index built once for many look-ups finds the same.
        QCOMPARE(OptionTextIndex(options).find(text), index);
    }
};

QTEST_GUILESS_MAIN(TestOptionText)
#include "test_optiontext.moc"
