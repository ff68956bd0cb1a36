#include "platform/RandomPassword.h"

#include <QSet>
#include <QtTest>

using namespace quillcast;

class TestRandomPassword : public QObject
{
    Q_OBJECT

private slots:
    void lengthAndAlphabet_data();
    void lengthAndAlphabet();
    void everyLetterAndDigitIsDrawnAndNothingElse();
};

void TestRandomPassword::lengthAndAlphabet_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("default") << kSitePasswordLength;
    QTest::newRow("16") << 16;
    QTest::newRow("64") << 64;
}

void TestRandomPassword::lengthAndAlphabet()
{
    QFETCH(int, length);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString password =
            length == kSitePasswordLength ? randomPassword() : randomPassword(length);
        QCOMPARE(password.size(), length);
        for (const QChar c : password)
            QVERIFY2(c.isDigit() || (c.toLatin1() >= 'A' && c.toLatin1() <= 'Z') ||
                         (c.toLatin1() >= 'a' && c.toLatin1() <= 'z'),
                     qPrintable(password));
        seen.insert(password);
    }
    QCOMPARE(seen.size(), 200);
    QVERIFY(kSitePasswordLength >= 16);
}

void TestRandomPassword::everyLetterAndDigitIsDrawnAndNothingElse()
{
    QSet<QChar> drawn;
    for (int i = 0; i < 500; ++i) {
        for (const QChar c : randomPassword())
            drawn.insert(c);
    }
    QSet<QChar> expected;
    for (char c = 'A'; c <= 'Z'; ++c)
        expected.insert(QLatin1Char(c));
    for (char c = 'a'; c <= 'z'; ++c)
        expected.insert(QLatin1Char(c));
    for (char c = '0'; c <= '9'; ++c)
        expected.insert(QLatin1Char(c));
    QCOMPARE(drawn, expected);
}

QTEST_GUILESS_MAIN(TestRandomPassword)
#include "test_randompassword.moc"
