#include "support/Files.h"
#include "support/TestApp.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// U+2029 and the two characters a text document marks its frames with.
const QString kParagraph(QChar(0x2029));
const QString kFrameStart(QChar(0xFDD0));
const QString kFrameEnd(QChar(0xFDD1));

// Every character a program may keep for its own use between U+FDD0 and
// U+FDEF, from `first` on.
QString nonCharactersFrom(char16_t first)
{
    QString all;
    for (char16_t c = first; c <= 0xFDEF; ++c)
        all += QChar(c);
    return all;
}

// A text past what a box takes at once, made of `unit` followed by CR LF
// again and again: lines short enough to be joined, when the unit holds no
// line separator.
QString longText(const QString& unit, QString* expected, const QString& expectedUnit)
{
    const qsizetype times = MultiLineBox::kLoadAtOnce / (unit.size() + 2) + 2000;
    *expected = QString(expectedUnit + "\r\n").repeated(times);
    return QString(unit + "\r\n").repeated(times);
}

} // namespace

// Whatever characters the author's text holds come out of a text box as
// they went in; only line breaks of every kind come out as CR LF.
class TestExactText : public QObject
{
    Q_OBJECT

private slots:
    void everyCharacterComesBackOut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph separator") << "a" + kParagraph + "b"
                                             << "a" + kParagraph + "b";
        QTest::newRow("frame start mark") << "a" + kFrameStart + "b"
                                          << "a" + kFrameStart + "b";
        QTest::newRow("frame end mark") << "a" + kFrameEnd + "b"
                                        << "a" + kFrameEnd + "b";
        QTest::newRow("at both ends")
            << kParagraph + "x" + kFrameEnd << kParagraph + "x" + kFrameEnd;
        QTest::newRow("with line breaks, a line separator and NUL")
            << "1" + kParagraph + "\r\n2\n" + kFrameStart + "\r3" + QChar(0x2028) + kFrameEnd +
                   QChar(0) + kParagraph
            << "1" + kParagraph + "\r\n2\r\n" + kFrameStart + "\r\n3" + QChar(0x2028) + kFrameEnd +
                   QChar(0) + kParagraph;
        const QString standIns = nonCharactersFrom(0xFDD2);
        QTest::newRow("every other non-character already there")
            << standIns + kParagraph + kFrameStart + "\n" + kFrameEnd + standIns
            << standIns + kParagraph + kFrameStart + "\r\n" + kFrameEnd + standIns;
        QTest::newRow("private use characters too")
            << standIns + QChar(0xE000) + QChar(0xE001) + kParagraph + QChar(0xE002) + kFrameStart +
                   kFrameEnd
            << standIns + QChar(0xE000) + QChar(0xE001) + kParagraph + QChar(0xE002) + kFrameStart +
                   kFrameEnd;
    }
    void everyCharacterComesBackOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MultiLineBox box;
        box.setText(text);
        QVERIFY(!box.isLoading());
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.textLength(), expected.size());
        // Edited since, it is read from the document again.
        box.moveCursor(QTextCursor::End);
        box.insertPlainText(QStringLiteral("."));
        QCOMPARE(box.text(), expected + ".");
        QCOMPARE(box.textLength(), expected.size() + 1);
    }

    // The same characters in a text long enough to go in on a thread, with
    // lines short enough to be joined when it has no line separator.
    void everyCharacterOfALongTextComesBackOut_data() { everyCharacterComesBackOut_data(); }
    void everyCharacterOfALongTextComesBackOut()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString unitExpected = expected;
        const QString whole = longText(text, &expected, unitExpected);
        MultiLineBox box;
        box.show();
        box.setText(whole);
        QVERIFY(box.isLoading());
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.textLength(), expected.size());
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        if (!text.contains(QChar(0x2028)))
            QVERIFY2(box.document()->blockCount() < whole.count(QLatin1Char('\n')) / 4,
                     "the lines were not joined");
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.textLength(), expected.size());
        // Typing at the end counts at once, and the text is read again.
        box.moveCursor(QTextCursor::End);
        QTest::keyClicks(&box, "ab");
        QCOMPARE(box.textLength(), expected.size() + 2);
        QCOMPARE(box.textAside(), expected + "ab");
        QCOMPARE(box.text(), expected + "ab");
    }

    // Save & Close writes the exact characters to the files, and a restart
    // reads them back; the title and keywords keep theirs as well.
    void saveWritesEveryCharacter_data() { everyCharacterComesBackOut_data(); }
    void saveWritesEveryCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString expectedUnit = expected;
        for (const bool isLong : {false, true}) {
            QString expectedBody = expectedUnit;
            const QString body = isLong ? longText(text, &expectedBody, expectedUnit) : text;
            // A line of the text without its line breaks, for the single-line boxes.
            QString line = text;
            line.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
            TestApp t;
            t.start();
            ArticleEditor& f = t.articleEditor();
            f.titleEdit->setText(line);
            f.summaryEdit->setText(text);
            f.bodyEdit->setText(body);
            f.keywordsEdit->setText(line);
            QTRY_VERIFY_WITH_TIMEOUT(!f.bodyEdit->isLoading(), 60000);
            QCOMPARE(f.bodyLengthLabel->text(), QString::number(expectedBody.size()));
            QCOMPARE(f.summaryLengthLabel->text(), QString::number(expectedUnit.size()));
            QCOMPARE(f.titleLengthLabel->text(), QString::number(line.size()));
            QVERIFY(f.saveAndClose());
            QCOMPARE(bytesOf(t.path("title.dll")), line.toUtf8() + "\r\n");
            QCOMPARE(bytesOf(t.path("summary.dll")), expectedUnit.toUtf8() + "\r\n");
            QCOMPARE(bytesOf(t.path("body.dll")), expectedBody.toUtf8() + "\r\n");
            QCOMPARE(bytesOf(t.path("keywords.dll")), line.toUtf8() + "\r\n");

            t.app.reset();
            t.start();
            ArticleEditor& g = t.articleEditor();
            QTRY_VERIFY_WITH_TIMEOUT(!g.bodyEdit->isLoading(), 60000);
            QCOMPARE(g.titleEdit->text(), line);
            QCOMPARE(g.summaryEdit->text(), expectedUnit);
            QCOMPARE(g.bodyEdit->text(), expectedBody);
            QCOMPARE(g.keywordsEdit->text(), line);
        }
    }

    // What the author pastes, types or drops goes in as it is, the box's
    // own stand-ins for such characters among it too; text copied out of
    // the box is the author's.
    void pastedTextKeepsEveryCharacter_data()
    {
        QTest::addColumn<QString>("text");   // in the box, the cursor at its end
        QTest::addColumn<QString>("pasted"); // as plain text
        QTest::addColumn<QString>("expected");
        QTest::newRow("a paragraph separator") << "a\r\nb" << kParagraph + "c"
                                               << "a\r\nb" + kParagraph + "c";
        QTest::newRow("frame marks and a line break")
            << "a" << kFrameStart + "\n" + kFrameEnd << "a" + kFrameStart + "\r\n" + kFrameEnd;
        const QString standIns = nonCharactersFrom(0xFDD2);
        QTest::newRow("every other non-character, into a text with a paragraph separator")
            << "x" + kParagraph + "y\r\nz" << standIns + kFrameEnd
            << "x" + kParagraph + "y\r\nz" + standIns + kFrameEnd;
        QTest::newRow("every other non-character, into an empty box") << "" << standIns << standIns;
    }
    void pastedTextKeepsEveryCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        QFETCH(QString, expected);
        MultiLineBox box;
        box.setText(text);
        box.moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();
        QCOMPARE(box.text(), expected);
        QCOMPARE(box.textLength(), expected.size());
        box.insertPlainText(QStringLiteral("!"));
        QCOMPARE(box.text(), expected + "!");

        // Copied whole and pasted after itself: each line break is an LF on
        // the clipboard, every other character itself.
        box.selectAll();
        box.copy();
        QString copied = expected + "!";
        QCOMPARE(QGuiApplication::clipboard()->text(), copied.replace("\r\n", "\n"));
        box.moveCursor(QTextCursor::End);
        box.paste();
        QCOMPARE(box.text(), expected + "!" + expected + "!");
        QCOMPARE(box.textLength(), 2 * (expected.size() + 1));
    }

    // Pasted at the end of a long text whose short lines were joined, a
    // line separator of the author's stays one, and the box's stand-ins
    // among the pasted text come back as themselves.
    void pastedIntoAJoinedLongText_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("a line separator") << QString(QChar(0x2028));
        QTest::newRow("marks and a line break") << kParagraph + "\r\n" + kFrameStart + kFrameEnd;
        QTest::newRow("every other non-character") << nonCharactersFrom(0xFDD2) + kParagraph;
    }
    void pastedIntoAJoinedLongText()
    {
        QFETCH(QString, pasted);
        QString expected;
        const QString whole = longText(QStringLiteral("a short line"), &expected, "a short line");
        MultiLineBox box;
        box.setText(whole);
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QVERIFY2(box.document()->blockCount() < whole.count(QLatin1Char('\n')) / 4,
                 "the lines were not joined");
        box.moveCursor(QTextCursor::End);
        QGuiApplication::clipboard()->setText(pasted);
        box.paste();
        QTRY_VERIFY_WITH_TIMEOUT(!box.isLoading(), 60000);
        QCOMPARE(box.text(), expected + pasted);
        QCOMPARE(box.textLength(), expected.size() + pasted.size());
    }

    void aTypedParagraphSeparatorIsKept()
    {
        MultiLineBox box;
        box.setText(QStringLiteral("ab"));
        box.moveCursor(QTextCursor::End);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, kParagraph);
        QCoreApplication::sendEvent(&box, &press);
        QTest::keyClicks(&box, "c");
        QCOMPARE(box.text(), "ab" + kParagraph + "c");
        QCOMPARE(box.textLength(), 4);
    }
};

QTEST_MAIN(TestExactText)
#include "test_exacttext.moc"
