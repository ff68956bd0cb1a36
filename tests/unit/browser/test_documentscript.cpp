/*
 * Checks the script text that documentScriptSource builds from a DocumentScript, and the addresses
 * that WebEngineBrowser refuses. The script tests cut the JSON argument back out of the source
 * with dataOf and read it as Qt JSON, so nothing is run and no page is loaded. The address test is
 * a plain table over a static function.
 */
#include "browser/WebEngineBrowser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quillcast;

namespace {

// The data part of a script's source: the JSON array after the runner.
QJsonObject dataOf(const QString& source)
{
    // The match starts at the brace that ends the runner, so open + 3 is the opening bracket of
    // the array. The length leaves off the last four characters of the source, which follow the
    // JSON.
    const qsizetype open = source.lastIndexOf(QStringLiteral("})(["));
    const QString json = source.mid(open + 3, source.size() - (open + 3) - 4);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
    // An empty object makes the callers' checks fail, since a missing key reads as undefined and
    // not as null.
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return {};
    return doc.array().at(0).toObject();
}

} // namespace

class TestDocumentScript : public QObject
{
    Q_OBJECT

private slots:
    void valuesTravelAsJsonData_data()
    {
        QTest::addColumn<QString>("value");
        // Pasted unescaped into a script, this value would end its string and the call, then run
        // code of its own.
        QTest::newRow("quotes") << QStringLiteral("\"]); alert(1); //");
        // The text holds a literal backslash followed by u0041, which must come back as those six
        // characters and not as the letter A.
        QTest::newRow("backslashes") << QStringLiteral("C:\\path\\\\ \\u0041");
        QTest::newRow("script end") << QStringLiteral("</script><script>alert(1)</script>");
        QTest::newRow("line breaks") << QStringLiteral("a\r\nb\nc\u2028d\u2029e");
        QTest::newRow("non-Latin") << QString::fromUtf8("Жизнь 日本 ‘’ €");
    }
    void valuesTravelAsJsonData()
    {
        QFETCH(QString, value);
        DocumentScript script;
        script.steps = {DocumentStep::setText("f_arttitle", value),
                        DocumentStep::setNumber("f_country_id", 168), DocumentStep::click("B7")};
        script.allowedSites = QStringList{"Site.test:8080"};
        const QString source = documentScriptSource(script);
        const QJsonObject data = dataOf(source);
        const QJsonArray steps = data.value("steps").toArray();
        QCOMPARE(steps.size(), 3);
        QCOMPARE(steps.at(0).toObject().value("v").toString(), value);
        QCOMPARE(steps.at(1).toObject().value("v").toInt(), 168);
        QCOMPARE(steps.at(2).toObject().value("k").toString(), QStringLiteral("click"));
        // The host was given as Site.test:8080, so it is lowered in case and keeps its port.
        QCOMPARE(data.value("sites").toArray().at(0).toString(), QStringLiteral("site.test:8080"));
        // The value appears nowhere outside the data.
        QCOMPARE(source.count(QStringLiteral("alert(1)")), value.contains("alert(1)") ? 1 : 0);
    }

    // An unset site list gives null, while a list that is set but empty gives an empty array, so
    // the script can tell the two apart.
    void noHostRuleMeansNull()
    {
        DocumentScript script;
        script.steps = {DocumentStep::click("x")};
        QVERIFY(dataOf(documentScriptSource(script)).value("sites").isNull());
        script.allowedSites = QStringList{};
        QVERIFY(dataOf(documentScriptSource(script)).value("sites").isArray());
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("refused");
        QTest::newRow("http") << "http://site.test/" << false;
        QTest::newRow("no scheme") << "site.test/login.php" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << true;
        QTest::newRow("capitals and blanks") << "  JavaScript:alert(1)" << true;
        // URL parsers drop tabs and line breaks inside an address, so this would still be read as
        // the javascript scheme.
        QTest::newRow("tab inside") << "java\tscript:alert(1)" << true;
        QTest::newRow("newline inside") << "javas\ncript:alert(1)" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("blank") << "   " << true;
    }
    void refusedAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, refused);
        QCOMPARE(WebEngineBrowser::isRefusedAddress(address), refused);
    }
};

QTEST_GUILESS_MAIN(TestDocumentScript)
#include "test_documentscript.moc"
