/*
 * Feeds texts to UpdateCheck::markerNumber row by row and checks which give an int and which give
 * an empty optional. A text has to be one whole number that fits an int, apart from blanks and
 * line ends around it.
 */
#include "automation/UpdateCheck.h"

#include <QTest>

using namespace quillcast;

class TestUpdateCheck : public QObject
{
    Q_OBJECT

private slots:
    void markerIsANumberOrNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<int>("number");
        QTest::newRow("digits") << "123" << true << 123;
        QTest::newRow("line end and spaces") << "  130\r\n" << true << 130;
        QTest::newRow("plus sign") << "+7" << true << 7;
        QTest::newRow("minus sign") << "-12" << true << -12;
        QTest::newRow("largest int") << "2147483647" << true << 2147483647;
        QTest::newRow("beyond int") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "+" << false << 0;
        QTest::newRow("dotted version") << "1.2.3" << false << 0;
        QTest::newRow("page text") << "<html>404</html>" << false << 0;
        // The explicit length 8 keeps the three NULs, which a plain C string would lose.
        QTest::newRow("NUL after the number")
            << QString::fromLatin1("130\r\n\0\0\0", 8) << false << 0;
        // The octal escape takes three digits, so this is four characters: 1, 3, NUL, 0.
        QTest::newRow("NUL inside the number") << QString::fromLatin1("13\0000", 4) << false << 0;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２") << false << 0;
    }
    void markerIsANumberOrNothing()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(int, number);
        const std::optional<int> marker = UpdateCheck::markerNumber(text);
        QCOMPARE(marker.has_value(), isNumber);
        // Refused rows hold no value to dereference, so their 0 is not compared.
        if (isNumber)
            QCOMPARE(*marker, number);
    }
};

QTEST_GUILESS_MAIN(TestUpdateCheck)
#include "test_updatecheck.moc"
