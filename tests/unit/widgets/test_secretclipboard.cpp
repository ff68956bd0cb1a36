// The clipboard that forgets: a secret goes on the clipboard with the hint
// clipboard managers read, and leaves it after the delay or when the owner
// goes, unless the author copied something else meanwhile.

#include "widgets/SecretClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quillcast;
using namespace std::chrono_literals;

namespace {

const QString kSecret = QStringLiteral("k3YpZ9sQ1wLx7Vb2");

QString clipboardText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    return data && data->hasText() ? data->text() : QString();
}

// A delay long enough that no test's steps outlast it by accident, short
// enough that waiting for it is quick.
constexpr auto kShortDelay = 200ms;

} // namespace

class TestSecretClipboard : public QObject
{
    Q_OBJECT

private slots:
    void init() { QGuiApplication::clipboard()->clear(QClipboard::Clipboard); }

    void theDefaultDelayIsThirtySeconds()
    {
        const SecretClipboard clipboard;
        QCOMPARE(clipboard.delay(), 30s);
    }

    void aCopyHoldsTheTextAndTheHint()
    {
        SecretClipboard clipboard(1h);
        clipboard.copy(kSecret);
        const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(data);
        QCOMPARE(data->text(), kSecret);
        QVERIFY(data->hasFormat(QStringLiteral("x-kde-passwordManagerHint")));
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArray("secret"));
        QVERIFY(clipboard.holdsSecret());
    }

    void theSecretIsClearedAfterTheDelay()
    {
        SecretClipboard clipboard(kShortDelay);
        QSignalSpy cleared(&clipboard, &SecretClipboard::cleared);
        QSignalSpy expired(&clipboard, &SecretClipboard::expired);
        clipboard.copy(kSecret);
        QCOMPARE(clipboardText(), kSecret);
        QTRY_COMPARE(cleared.size(), 1);
        QCOMPARE(expired.size(), 1);
        QCOMPARE(clipboardText(), QString());
        QVERIFY(!clipboard.holdsSecret());
    }

    void whatWasCopiedSinceIsLeftAlone_data()
    {
        QTest::addColumn<QString>("copiedSince");
        QTest::newRow("other text") << QStringLiteral("a line of the article");
        // Text that holds the secret but is more than it is the author's.
        QTest::newRow("text with the secret in it") << kSecret + QStringLiteral(" ");
    }

    void whatWasCopiedSinceIsLeftAlone()
    {
        QFETCH(QString, copiedSince);
        SecretClipboard clipboard(kShortDelay);
        QSignalSpy cleared(&clipboard, &SecretClipboard::cleared);
        QSignalSpy expired(&clipboard, &SecretClipboard::expired);
        clipboard.copy(kSecret);
        QGuiApplication::clipboard()->setText(copiedSince, QClipboard::Clipboard);
        QTRY_COMPARE(expired.size(), 1);
        QCOMPARE(cleared.size(), 0);
        QCOMPARE(clipboardText(), copiedSince);
    }

    void aSecondCopyStartsTheDelayAgain()
    {
        SecretClipboard clipboard(kShortDelay);
        QSignalSpy expired(&clipboard, &SecretClipboard::expired);
        QSignalSpy cleared(&clipboard, &SecretClipboard::cleared);
        clipboard.copy(QStringLiteral("firstPassword1"));
        clipboard.copy(kSecret);
        QTRY_COMPARE(expired.size(), 1);
        // One delay for both copies: the first one's timer was replaced.
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(clipboardText(), QString());
    }

    void goingClearsTheSecret()
    {
        auto clipboard = std::make_unique<SecretClipboard>(1h);
        clipboard->copy(kSecret);
        QCOMPARE(clipboardText(), kSecret);
        clipboard.reset();
        QCOMPARE(clipboardText(), QString());
    }

    void goingLeavesWhatWasCopiedSince()
    {
        auto clipboard = std::make_unique<SecretClipboard>(1h);
        clipboard->copy(kSecret);
        QGuiApplication::clipboard()->setText(QStringLiteral("mine"), QClipboard::Clipboard);
        clipboard.reset();
        QCOMPARE(clipboardText(), QStringLiteral("mine"));
    }
};

QTEST_MAIN(TestSecretClipboard)
#include "test_secretclipboard.moc"
