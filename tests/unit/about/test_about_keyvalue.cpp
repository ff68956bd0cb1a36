// Reading one registry value as text: types, the trailing NUL, the buffer
// limit, missing keys and values, and that the key is always closed.
#include "about/AboutWindow.h"
#include "about/SysInfo.h"
#include "platform/AppInfo.h"
#include "platform/LinuxRegistry.h"
#include "support/FakeRegistry.h"
#include "support/FakeShell.h"
#include "support/FakeToolkit.h"

#include <QtTest>

using namespace quillcast;
using quillcast::test::FakeRegistry;

namespace {

// The names most tests ask for; the others use the SysInfo constants under the same root.
const auto Root = Registry::Root::LocalMachine;
const QString KeyName = QStringLiteral("SOFTWARE\\Vendor\\Tool");
const QString ValueName = QStringLiteral("Where");

// Takes int values so that bytes above 0x7F can be written plainly, and keeps zeros, which a C
// string literal would end at.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

} // namespace

// Checks readKeyValue() and its yes-or-no form getKeyValue() against a registry that records
// opens, queries and closes. A table covers the value types and sizes; the single tests cover the
// window, the matching of names and the Linux registry.
class TestAboutKeyValue : public QObject
{
    Q_OBJECT
private slots:
    void readsValue_data();
    void readsValue();
    void missingKeyOpensNothing();
    void windowReadsThroughItsRegistry();
    void namesMatchIgnoringCase();
    void linuxRegistryIsEmpty();
};

void TestAboutKeyValue::readsValue_data()
{
    QTest::addColumn<bool>("keyExists");
    QTest::addColumn<bool>("valueExists");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QByteArray>("data");
    // The caller's text before the call. Comparing it with "after" shows whether a read replaced
    // it, kept it or cleared it.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("expected"); // KeyValueRead
    QTest::addColumn<QString>("after");

    // In the rows below, only Read can leave text behind; NotRead and Failed both clear it.
    const auto read = int(KeyValueRead::Read);
    const auto notRead = int(KeyValueRead::NotRead);
    const auto failed = int(KeyValueRead::Failed);
    const quint32 sz = Registry::TypeString;
    const quint32 dword = Registry::TypeDWord;
    const QString old = QStringLiteral("old text");

    // The NUL is appended separately because the QByteArray constructor stops at the literal's own
    // terminator.
    QTest::newRow("string with its NUL")
        << true << true << sz << (QByteArray("C:\\Tools\\msinfo32.exe") + '\0') << old << read
        << QStringLiteral("C:\\Tools\\msinfo32.exe");
    QTest::newRow("string without NUL")
        << true << true << sz << QByteArray("C:\\Tools\\msinfo32.exe") << old << read
        << QStringLiteral("C:\\Tools\\msinfo32.exe");
    // The explicit length of 4 keeps both NULs in the data. One goes as the terminator and the
    // other stays as the third character.
    QTest::newRow("only one NUL is dropped") << true << true << sz << QByteArray("ab\0\0", 4) << old
                                             << read << (QStringLiteral("ab") + QChar(0));
    QTest::newRow("string of just a NUL is empty text")
        << true << true << sz << QByteArray(1, '\0') << old << read << QString();
    QTest::newRow("non-ASCII string")
        << true << true << sz
        << (QStringLiteral("C:\\Programme\\\u00DCbersicht").toLocal8Bit() + '\0') << old << read
        << QStringLiteral("C:\\Programme\\\u00DCbersicht");
    // 0x05 + 0x01 * 256 = 261, which is 105 in hexadecimal.
    QTest::newRow("number 261") << true << true << dword << bytes({0x05, 0x01, 0, 0}) << old << read
                                << QStringLiteral("&h105");
    QTest::newRow("number 0") << true << true << dword << bytes({0, 0, 0, 0}) << old << read
                              << QStringLiteral("&h0");
    // The last byte is the highest, giving 0x0A0B0C0D; the text has no leading zero, hence seven
    // digits.
    QTest::newRow("number bytes least significant first")
        << true << true << dword << bytes({0x0D, 0x0C, 0x0B, 0x0A}) << old << read
        << QStringLiteral("&hA0B0C0D");
    // The top bit is set, so the number must be formatted as unsigned.
    QTest::newRow("largest number") << true << true << dword << bytes({0xFF, 0xFF, 0xFF, 0xFF})
                                    << old << read << QStringLiteral("&hFFFFFFFF");
    // A type that is neither string nor number still counts as read, but the caller's text is left
    // alone.
    QTest::newRow("binary keeps the text")
        << true << true << quint32(3) << bytes({1, 2, 3}) << old << read << old;
    // Shows that the variable is neither expanded nor copied as a plain string.
    QTest::newRow("expandable string keeps the text")
        << true << true << quint32(2) << QByteArray("%SystemRoot%") << QStringLiteral("kept")
        << read << QStringLiteral("kept");
    QTest::newRow("missing key") << false << false << sz << QByteArray("x") << old << notRead
                                 << QString();
    // Here the key does open, so unlike the row above this one also demands a query and a close.
    QTest::newRow("missing value")
        << true << false << sz << QByteArray("x") << old << notRead << QString();
    // 1023 letters and the NUL make exactly 1024 bytes, the most that fits.
    QTest::newRow("1024 bytes fill the buffer")
        << true << true << sz << (QByteArray(1023, 'a') + '\0') << old << read
        << QString(1023, QLatin1Char('a'));
    // One byte more makes the fake answer MoreData, provided it was offered a buffer of 1024. No
    // shortened text may come back.
    QTest::newRow("1025 bytes are too long")
        << true << true << sz << (QByteArray(1024, 'a') + '\0') << old << notRead << QString();
    // The size limit applies before the type matters: 2000 bytes are refused even though a number
    // needs only four.
    QTest::newRow("long number value")
        << true << true << dword << QByteArray(2000, '\1') << old << notRead << QString();
    // The fake answers Ok with no bytes at all. That is a failure, unlike the string of just a
    // NUL, which reads as empty text.
    QTest::newRow("empty string value")
        << true << true << sz << QByteArray() << old << failed << QString();
    QTest::newRow("empty value of another type")
        << true << true << quint32(3) << QByteArray() << old << failed << QString();
}

void TestAboutKeyValue::readsValue()
{
    QFETCH(bool, keyExists);
    QFETCH(bool, valueExists);
    QFETCH(quint32, type);
    QFETCH(QByteArray, data);
    QFETCH(QString, before);
    QFETCH(int, expected);
    QFETCH(QString, after);

    FakeRegistry registry;
    if (keyExists)
        registry.addKey(Root, KeyName);
    if (valueExists)
        registry.setValue(Root, KeyName, ValueName, type, data);

    QString keyVal = before;
    QCOMPARE(int(readKeyValue(registry, Root, KeyName, ValueName, keyVal)), expected);
    QCOMPARE(keyVal, after);
    // The records are checked before the second read below, which adds its own entries to them.
    QCOMPARE(registry.openRequests, QStringList{KeyName});
    QVERIFY2(registry.open.isEmpty(), "the key was left open");
    // A key that never opened gives no handle, so there must be no close either.
    QCOMPARE(registry.closed.size(), keyExists ? 1 : 0);
    QCOMPARE(registry.badCloses, 0);
    // The fake notes a query before looking the value up, so a missing value is listed as well.
    if (keyExists)
        QCOMPARE(registry.queries, QStringList{KeyName + QLatin1Char('\\') + ValueName});

    // The yes-or-no form answers true exactly when the value was read.
    QString again = before;
    // NotRead and Failed both become false here, so this form cannot tell them apart.
    QCOMPARE(getKeyValue(registry, Root, KeyName, ValueName, again),
             expected == int(KeyValueRead::Read));
    QCOMPARE(again, after);
    QVERIFY(registry.open.isEmpty());
}

// The value name does exist, but under another key, so a read that ignored the key name would find
// it. With no handle given out, nothing may be queried or closed.
void TestAboutKeyValue::missingKeyOpensNothing()
{
    FakeRegistry registry;
    registry.setString(Root, QStringLiteral("SOFTWARE\\Other"), ValueName, QStringLiteral("x"));
    QString keyVal = QStringLiteral("old");
    QVERIFY(!getKeyValue(registry, Root, KeyName, ValueName, keyVal));
    QVERIFY(keyVal.isEmpty());
    QVERIFY(registry.queries.isEmpty());
    QVERIFY(registry.closed.isEmpty());
}

// Reads through the window's own method, to show that it uses the registry passed to its
// constructor.
void TestAboutKeyValue::windowReadsThroughItsRegistry()
{
    FakeRegistry registry;
    test::FakeShell shell;
    test::FakeToolkit toolkit;
    registry.setValue(Root, KeyName, ValueName, Registry::TypeDWord, bytes({0x05, 0x01, 0, 0}));
    AboutWindow window(Settings{}, toolkit, shell, registry);

    QString keyVal;
    QVERIFY(window.registryValue(Root, KeyName, ValueName, keyVal));
    QCOMPARE(keyVal, QStringLiteral("&h105"));
    // keyVal still holds "&h105" from the read before, so finding it empty proves that the failed
    // read cleared it.
    QVERIFY(!window.registryValue(Root, KeyName, QStringLiteral("Missing"), keyVal));
    QVERIFY(keyVal.isEmpty());
    QVERIFY(registry.open.isEmpty());
    // A failed read must stay silent: the window shows no message box for it.
    QVERIFY(toolkit.shown.isEmpty());
}

// The value is stored under lower-case names and asked for by the program's own constants; the
// fake lowers both sides before comparing.
void TestAboutKeyValue::namesMatchIgnoringCase()
{
    FakeRegistry registry;
    registry.setString(Root, QStringLiteral("software\\microsoft\\shared tools\\msinfo"),
                       QStringLiteral("path"), QStringLiteral("/opt/msinfo32"));
    QString keyVal;
    QVERIFY(getKeyValue(registry, Root, SysInfoPathKey, SysInfoPathValue, keyVal));
    QCOMPARE(keyVal, QStringLiteral("/opt/msinfo32"));
}

// Runs against the real Linux implementation, where both lookups for system information must fail
// and clear the text.
void TestAboutKeyValue::linuxRegistryIsEmpty()
{
    LinuxRegistry registry;
    QString keyVal = QStringLiteral("old");
    QVERIFY(!getKeyValue(registry, Root, SysInfoPathKey, SysInfoPathValue, keyVal));
    QVERIFY(keyVal.isEmpty());
    // Set again so that the second check cannot pass on the text cleared by the first read.
    keyVal = QStringLiteral("old");
    QVERIFY(!getKeyValue(registry, Root, SysInfoFolderKey, SysInfoFolderValue, keyVal));
    QVERIFY(keyVal.isEmpty());
}

// Supplies main() with an application object, which the window test needs. The moc include after
// it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestAboutKeyValue)
#include "test_about_keyvalue.moc"
