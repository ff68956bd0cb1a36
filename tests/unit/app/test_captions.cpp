// What the author reads: window captions exactly as given, and every
// label's and button's text whole inside its control, at a readable size.
#include "support/TestApp.h"

#include "article/ArticleChooser.h"
#include "article/ArticleVersionsDialog.h"
#include "records/RecordWindow.h"

#include "accounts/AccountsWindow.h"
#include "models/SitePasswords.h"

#include "about/AboutWindow.h"
#include "app/ApplicationIdentity.h"
#include "platform/Translations.h"
#include "widgets/CaptionButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/ReadableFace.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Turns a button's caption with mnemonic marks into the text the author sees: "Save && E&xit"
// becomes "Save & Exit". Measuring the raw caption would count ampersands that are not drawn.
QString plainCaption(const QString& caption)
{
    QString plain = caption;
    // Doubled ampersands are put aside as a control character first. If the single ones were
    // removed at once, the real ampersand would be lost with them.
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return plain;
}

// Why the text of a control does not show whole; empty when it does.
QString cutOff(const QFontMetricsF& metrics, const QString& text, const QRect& room, bool wraps)
{
    // Runs of spaces and line breaks become one space, so the text is measured as one flow,
    // without the breaks it was written with.
    const QString plain = text.simplified();
    if (plain.isEmpty())
        return {};
    // Text that does not wrap needs its whole width. Wrapped text needs only its longest word to
    // fit, since a line can break between words but not within one.
    if (!wraps) {
        if (metrics.horizontalAdvance(plain) > room.width())
            return QStringLiteral("%1 px wide in %2")
                .arg(metrics.horizontalAdvance(plain))
                .arg(room.width());
    } else {
        for (const QString& word : plain.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (metrics.horizontalAdvance(word) > room.width())
                return QStringLiteral("word \"%1\" %2 px wide in %3")
                    .arg(word)
                    .arg(metrics.horizontalAdvance(word))
                    .arg(room.width());
        }
    }
    // The height of 100000 stands for no limit: the text wraps at the room's width and the result
    // tells the height it would need. The half pixel allows for metrics with fractions against a
    // room in whole pixels, so 26.4 in 26 passes and 26.6 does not.
    const QRectF needed = metrics.boundingRect(
        QRectF(0, 0, room.width(), 100000), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, plain);
    if (needed.height() > room.height() + 0.5)
        return QStringLiteral("%1 px high in %2").arg(needed.height()).arg(room.height());
    return {};
}

// A face made smaller than can be read, to fit a long text in.
QString tooSmall(const QWidget* control)
{
    const qreal points = control->font().pointSizeF();
    if (points <= 0 || points >= kReadablePoints - 0.01)
        return {};
    return QStringLiteral("shrunk to %1 pt").arg(points);
}

QStringList cutOffTexts(QWidget* window)
{
    QStringList problems;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        const bool text =
            (qobject_cast<QLabel*>(control) && !static_cast<QLabel*>(control)->text().isEmpty()) ||
            qobject_cast<QAbstractButton*>(control);
        if (text && control->isVisibleTo(window) && !tooSmall(control).isEmpty())
            problems << control->objectName() + ": " + tooSmall(control);
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (qobject_cast<CaptionButton*>(label->parentWidget()) || label->text().isEmpty() ||
            !label->pixmap().isNull())
            continue;
        // A caption's access-key mark is drawn as the key's underline.
        const QString shown = label->buddy() ? plainCaption(label->text()) : label->text();
        QString why =
            cutOff(QFontMetricsF(label->font()), shown, label->contentsRect(), label->wordWrap());
        // A text cut short to fit shows whole only in its tooltip.
        if (why.isEmpty() && label->text().endsWith(QChar(0x2026)) &&
            label->toolTip().startsWith(label->text().chopped(1)))
            why = QStringLiteral("cut to \"%1\"").arg(label->text());
        if (!why.isEmpty())
            problems << label->objectName() + ": " + why;
    }
    for (CaptionButton* button : window->findChildren<CaptionButton*>()) {
        auto* inner = button->findChild<QLabel*>();
        QString why = cutOff(QFontMetricsF(inner->font()), plainCaption(button->caption()),
                             inner->geometry(), true);
        // As the label lays out its rich text: no line wider than the label.
        QTextDocument document;
        document.setDocumentMargin(0);
        document.setDefaultFont(inner->font());
        document.setHtml(inner->text());
        document.setTextWidth(inner->contentsRect().width());
        if (why.isEmpty() && document.idealWidth() > inner->contentsRect().width())
            why = QStringLiteral("a line %1 px wide in %2")
                      .arg(document.idealWidth())
                      .arg(inner->contentsRect().width());
        if (why.isEmpty() && document.size().height() > inner->contentsRect().height())
            why = QStringLiteral("%1 px high in %2")
                      .arg(document.size().height())
                      .arg(inner->contentsRect().height());
        if (!why.isEmpty())
            problems << button->objectName() + ": " + why;
    }
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        // Beside its mark, on one line unless the box wraps its caption.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        const QFontMetricsF metrics(box->font());
        const QString why = cutOff(metrics, plainCaption(box->text()), room,
                                   box->property("wrapsCaption").toBool());
        if (!why.isEmpty())
            problems << box->objectName() + ": " + why;
    }
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (qobject_cast<CaptionButton*>(button))
            continue;
        // Room inside the button's frame and its text margins.
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin) +
                           2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
        const QString why = cutOff(QFontMetricsF(button->font()), plainCaption(button->text()),
                                   button->rect().adjusted(0, 0, -margin, 0), false);
        if (!why.isEmpty())
            problems << button->objectName() + ": " + why;
    }
    return problems;
}

} // namespace

class TestCaptions : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this slot once before the first test, so identity and translations are in place
    // before any TestApp builds its windows.
    void initTestCase()
    {
        setApplicationIdentity();
        // As the program does: run with LANGUAGE=en_XA, every text below is
        // the pseudo-locale's, longer than the English.
        installTranslations();
    }

    void translationAskedForIsInEffect()
    {
        // The pseudo-locale run is worth something only when its texts are
        // the ones laid out.
        const bool pseudo = qEnvironmentVariable("LANGUAGE").startsWith(QLatin1String("en_XA"));
        TestApp t;
        MainWindow& f = t.start();
        // The pseudo-locale's texts start with "[". Comparing with pseudo checks both ways: the
        // mark must be there when that language was asked for and must be missing otherwise. One
        // button from each of two windows is looked at.
        QCOMPARE(f.nextSiteButton->caption().startsWith(QLatin1Char('[')), pseudo);
        QCOMPARE(t.registrationWindow().saveButton->text().startsWith(QLatin1Char('[')), pseudo);
    }

    // Qt returns the application name as the display name while none is set, so equality of the
    // two is how the test sees that none was set.
    void noDisplayNameIsAddedToCaptions()
    {
        // Qt adds " — <display name>" to every caption on X11 and Wayland
        // once a display name is set; none is set, so captions stay exact.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("quillcast"));
    }

    void windowCaptionsAreExact()
    {
        TestApp t;
        MainWindow& f = t.start();
        // In English (no translation installed) these are the texts as given.
        QCOMPARE(f.windowTitle(),
                 QCoreApplication::translate("quillcast::MainWindow",
                                             "Quillcast - Article Dashboard Semi-Autonomous "
                                             "Article Submission Application"));
        f.onTitleChange(QStringLiteral("Site 1 - Login"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Site 1 - Login"));
        QCOMPARE(t.articleEditor().windowTitle(),
                 QCoreApplication::translate("quillcast::ArticleEditor", "Configure Quillcast"));
        QCOMPARE(t.registrationWindow().windowTitle(),
                 QCoreApplication::translate("quillcast::RegistrationWindow",
                                             "Article Directory Registration Details"));
        QCOMPARE(t.aboutWindow().windowTitle(),
                 QCoreApplication::translate("quillcast::AboutWindow", "About %1")
                     .arg(QStringLiteral("Quillcast")));
    }

    void everyCaptionShowsWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("count"); // shown in the position and total labels
        for (const char* window :
             {"MainWindow", "ArticleEditor", "RegistrationWindow", "AboutWindow", "RecordWindow",
              "ArticleVersionsDialog", "AccountsWindow"}) {
            for (const char* count : {"1893", "12350", "32767"})
                QTest::addRow("%s %s", window, count) << window << count;
        }
    }
    void everyCaptionShowsWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, count);
        TestApp t;
        std::unique_ptr<SitePasswords> accounts;
        std::unique_ptr<AccountsWindow> accountsWindow;
        MainWindow& f = t.start();
        f.currentLabel->setText(count);
        f.totalLabel->setText(count);
        t.articleEditor().totalLabel->setText(count);
        for (QLabel* counter :
             {t.articleEditor().titleLengthLabel, t.articleEditor().summaryLengthLabel,
              t.articleEditor().bodyLengthLabel, t.articleEditor().resourceLengthLabel,
              t.articleEditor().keywordsLengthLabel})
            counter->setText(count);
        QWidget* w = &f;
        if (window == "ArticleEditor")
            w = &t.articleEditor();
        else if (window == "RegistrationWindow")
            w = &t.registrationWindow();
        else if (window == "AboutWindow")
            w = &t.aboutWindow();
        else if (window == "AccountsWindow") {
            // Over a store that lines were set aside from, with one entry.
            QFile file(t.path(SitePasswords::fileName()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("no entry on this line\r\n");
            file.close();
            accounts = std::make_unique<SitePasswords>(t.dir.path(), t.secrets, false);
            accounts->load();
            QVERIFY(accounts->passwordForSignup(QStringLiteral("http://one.test/signup.php"),
                                                QStringLiteral("author@mail.test")));
            accountsWindow = std::make_unique<AccountsWindow>(*accounts, t.toolkit);
            w = accountsWindow.get();
        } else if (window != "MainWindow") {
            // Opened from the editor's Articles menu, as the author does.
            ArticleEditor& editor = t.articleEditor();
            editor.show();
            QAction* action = window == "RecordWindow" ? editor.articleChooser->recordAction
                                                       : editor.articleChooser->versionsAction;
            action->trigger();
            w = window == "RecordWindow"
                    ? static_cast<QWidget*>(editor.findChild<RecordWindow*>())
                    : static_cast<QWidget*>(editor.findChild<ArticleVersionsDialog*>());
            QVERIFY(w);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QStringList problems = cutOffTexts(w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("\n"))));
    }
};

QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
