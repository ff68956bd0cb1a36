#include "models/Countries.h"

#include <QSet>
#include <QtTest>

using namespace quillcast;

namespace {

// The text as an alphabetical key: accents dropped, letter case ignored.
QString sortKey(QAnyStringView text)
{
    QString key;
    for (const QChar c : text.toString().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            key += c.toCaseFolded();
    }
    return key;
}

} // namespace

class TestCountries : public QObject
{
    Q_OBJECT

private slots:
    void rows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("identifier");

        QTest::newRow("first") << 0 << "United States of America" << 170;
        QTest::newRow("second") << 1 << "United Kingdom" << 169;
        QTest::newRow("Canada") << 2 << "Canada" << 36;
        QTest::newRow("first alphabetical") << 3 << "Afghanistan" << 1;
        QTest::newRow("Cape Verde") << 38 << "Cape Verde" << 37;
        QTest::newRow("Hong Kong") << 87 << "Hong Kong" << 171;
        QTest::newRow("Israel") << 95 << "Israel" << 175;
        QTest::newRow("accented") << 163 << QString::fromUtf8("Réunion") << 159;
        QTest::newRow("South Africa") << 170 << "South Africa" << 178;
        QTest::newRow("St Vincent, first") << 173 << "St Vincent & The Grenadines" << 176;
        QTest::newRow("St Vincent, second") << 174 << "St Vincent & The Grenadines" << 177;
        QTest::newRow("last") << 177 << "United Arab Emirates" << 168;
    }

    void rows()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, identifier);
        const Country& country = countryTable()[std::size_t(row)];
        QCOMPARE(country.text.toString(), text);
        QCOMPARE(country.identifier, identifier);
    }

    // The directory script numbers its countries 1 to 178; each number
    // belongs to exactly one row.
    void identifiersAreOneTo178()
    {
        QSet<int> seen;
        for (const Country& country : countryTable()) {
            QVERIFY2(country.identifier >= 1 && country.identifier <= kCountryCount,
                     qPrintable(country.text.toString()));
            seen.insert(country.identifier);
        }
        QCOMPARE(seen.size(), kCountryCount);
    }

    void restIsAlphabetical()
    {
        const auto table = countryTable();
        for (std::size_t row = 4; row < table.size(); ++row) {
            QVERIFY2(sortKey(table[row - 1].text) <= sortKey(table[row].text),
                     qPrintable(table[row].text.toString()));
        }
    }

    void textsAreDistinctButOne()
    {
        QSet<QString> texts;
        for (const Country& country : countryTable())
            texts.insert(country.text.toString());
        QCOMPARE(texts.size(), kCountryCount - 1); // St Vincent stands twice
    }
};

QTEST_GUILESS_MAIN(TestCountries)
#include "test_countries.moc"
