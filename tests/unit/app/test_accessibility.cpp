// What a screen reader finds in the four windows: names, roles and the
// position as one text, read through Qt's accessibility interfaces.
#include "support/TestApp.h"

#include "about/AboutWindow.h"
#include "app/ApplicationIdentity.h"
#include "platform/Translations.h"
#include "support/Files.h"
#include "translations/PseudoText.h"
#include "widgets/Accessibility.h"
#include "widgets/LinkLabel.h"
#include "widgets/Twips.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

using namespace quillcast;
using namespace quillcast::test;

namespace {

// Qt creates the interface on first request and keeps it in its own cache, so callers must not
// delete it. It can be null for an object that has none.
QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// A missing interface and a missing name both give an empty string, so a check for a non-empty
// name catches either.
QString nameOf(QObject* object)
{
    QAccessibleInterface* iface = accessible(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QWidget* windowNamed(TestApp& t, const QString& name)
{
    if (name == QLatin1String("MainWindow"))
        return &t.mainWindow();
    if (name == QLatin1String("ArticleEditor"))
        return &t.articleEditor();
    if (name == QLatin1String("RegistrationWindow"))
        return &t.registrationWindow();
    return &t.aboutWindow();
}

// The controls Tab can reach in the window, as a screen reader meets them.
QList<QWidget*> focusable(QWidget* window)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // isVisibleTo() asks whether the control would show if the window did, so only controls
        // hidden on their own account are dropped. Nested top-level windows are not part of this
        // window's Tab order.
        if (w->isWindow() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window))
            continue;
        // Parts that stand for their owner (a combo box's own line edit, a
        // scroll area's viewport) take the owner's focus.
        if (w->focusProxy() || (w->parentWidget() && w->parentWidget()->focusProxy() == w))
            continue;
        controls.append(w);
    }
    return controls;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so each TestApp is created with the identity already set.
    void initTestCase() { setApplicationIdentity(); }

    // A caption is cleaned of what is only meant for the eye. In "&Save && Close" the single
    // ampersand marks the access key and goes, while the doubled one stands for a real ampersand
    // and stays as one. A final colon is dropped and a run of spaces becomes a single space.
    void spokenCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("spoken");
        QTest::newRow("colon") << "Article Title:"
                               << "Article Title";
        QTest::newRow("access key and colon") << "&Go:"
                                              << "Go";
        QTest::newRow("double ampersand") << "&Save && Close"
                                          << "Save & Close";
        QTest::newRow("spaces inside") << "&Previous       Site"
                                       << "Previous Site";
        QTest::newRow("nothing to drop") << "Country"
                                         << "Country";
    }
    void spokenCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, spoken);
        QCOMPARE(spokenCaption(caption), spoken);
    }

    void everyFocusableControlHasAName_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"MainWindow", "ArticleEditor", "RegistrationWindow", "AboutWindow"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    // Goes through whatever the window holds, so a newly added control without a name fails here
    // without needing a row of its own.
    void everyFocusableControlHasAName()
    {
        QFETCH(QString, window);
        TestApp t;
        t.start();
        QWidget* w = windowNamed(t, window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<QWidget*> controls = focusable(w);
        // Without a lower bound, an empty list would pass the loop below unnoticed.
        QVERIFY(controls.size() >= 4);
        for (QWidget* control : controls) {
            const QString name = nameOf(control);
            QVERIFY2(!name.trimmed().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(!name.endsWith(QLatin1Char(':')), qPrintable(name));
            // An ampersand is accepted only if the name also has one with spaces around it. "Save
            // & Close" passes, while a leftover access key as in "&Go" fails.
            QVERIFY2(!name.contains(QLatin1Char('&')) || name.contains(QLatin1String(" & ")),
                     qPrintable(name));
        }
    }

    void everyFocusableControlSaysWhatItDoes_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"MainWindow", "ArticleEditor"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyFocusableControlSaysWhatItDoes()
    {
        QFETCH(QString, window);
        TestApp t;
        t.start();
        QWidget* w = windowNamed(t, window);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QList<QWidget*> controls = focusable(w);
        QVERIFY(controls.size() >= 4);
        for (QWidget* control : controls) {
            const QString description = accessible(control)->text(QAccessible::Description);
            QVERIFY2(!description.trimmed().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(description != nameOf(control), qPrintable(control->objectName()));
        }
    }

    // Next Site's description names the key that steps to the next site
    // without a submission, as the window binds it.
    void nextSiteNamesItsShortcut()
    {
        TestApp t;
        MainWindow& f = t.start();
        auto* shortcut = f.findChild<QShortcut*>(QStringLiteral("nextUnsubmittedShortcut"));
        QVERIFY(shortcut);
        const QString keys = shortcut->key().toString(QKeySequence::NativeText);
        QVERIFY(!keys.isEmpty());
        QVERIFY2(accessible(f.nextSiteButton)->text(QAccessible::Description).contains(keys),
                 qPrintable(accessible(f.nextSiteButton)->text(QAccessible::Description)));
    }

    // A screen reader announces a window by its role: the main window is the
    // program's frame, the windows that end in Save & Close or OK are dialogs.
    void windowsReadAsWindowsAndDialogs_data()
    {
        QTest::addColumn<QString>("window");
        // Roles travel as int, which the test data can carry without registering the enum as a
        // type.
        QTest::addColumn<int>("role");
        QTest::newRow("main window") << "MainWindow" << int(QAccessible::Window);
        QTest::newRow("article editor") << "ArticleEditor" << int(QAccessible::Dialog);
        QTest::newRow("registration window") << "RegistrationWindow" << int(QAccessible::Dialog);
        QTest::newRow("About window") << "AboutWindow" << int(QAccessible::Dialog);
    }
    // The window is not shown by this test, since role and name can be read from a hidden one. The
    // name must equal the title the user sees.
    void windowsReadAsWindowsAndDialogs()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        TestApp t;
        t.start();
        QWidget* w = windowNamed(t, window);
        QAccessibleInterface* iface = accessible(w);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), w->windowTitle());
        // The windows' own controls keep the roles Qt gives them.
        QCOMPARE(accessible(w->findChild<QPushButton*>())->role(), QAccessible::Button);
    }

    // Two columns may be empty. An empty name means that any non-empty name will do, and an empty
    // caption means that no label relation is checked.
    void controlsAreNamedAsTheirCaptionsSay_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("caption"); // the label a reader ties it to
        // An int constant lets the many text rows pass the role without a cast.
        const int text = QAccessible::EditableText;
        QTest::newRow("Go") << "MainWindow"
                            << "goButton"
                            << "Go" << int(QAccessible::Button) << QString();
        QTest::newRow("address") << "MainWindow"
                                 << "addressEdit"
                                 << "Address" << text << QString();
        QTest::newRow("report link") << "MainWindow"
                                     << "reportSiteLink"
                                     << "Click here to report a bad site or add a new one"
                                     << int(QAccessible::Link) << QString();
        QTest::newRow("site list") << "ArticleEditor"
                                   << "siteList"
                                   << "Article Dashboards sites list" << int(QAccessible::List)
                                   << QString(); // Qt gives lists no relations
        QTest::newRow("title") << "ArticleEditor"
                               << "titleEdit"
                               << "Article Title" << text << "titleCaption";
        QTest::newRow("summary") << "ArticleEditor"
                                 << "summaryEdit"
                                 << "Article Summary" << text << "summaryCaption";
        QTest::newRow("body") << "ArticleEditor"
                              << "bodyEdit"
                              << "Article Body" << text << "bodyCaption";
        QTest::newRow("resource") << "ArticleEditor"
                                  << "resourceEdit"
                                  << "Resource Box" << text << "resourceCaption";
        QTest::newRow("credit") << "ArticleEditor"
                                << "creditEdit"
                                << "Added after it" << text << "creditCaption";
        QTest::newRow("keywords") << "ArticleEditor"
                                  << "keywordsEdit"
                                  << "Keywords" << text << "keywordsCaption";
        QTest::newRow("e-mail") << "RegistrationWindow"
                                << "emailEdit"
                                << "Email Address" << text << "emailCaption";
        // The name is left open because it follows the chosen country. What is fixed is the
        // caption label tied to the box.
        QTest::newRow("country") << "RegistrationWindow"
                                 << "countryCombo" << QString() << int(QAccessible::ComboBox)
                                 << "countryCaption";
        QTest::newRow("icon") << "AboutWindow"
                              << "iconLabel"
                              << "Quillcast" << int(QAccessible::Graphic) << QString();
        // The links' names are not pinned here, only that they have one and read as links.
        for (const char* link : {"softwareLink", "directoryLink", "makerHomeLink"})
            QTest::newRow(link) << "AboutWindow" << link << QString() << int(QAccessible::Link)
                                << QString();
    }
    void controlsAreNamedAsTheirCaptionsSay()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        QFETCH(QString, caption);
        TestApp t;
        t.start();
        // Searched by object name and as a plain QWidget, so renaming a control in its window
        // breaks the row at the check below.
        QWidget* w = windowNamed(t, window)->findChild<QWidget*>(control);
        QVERIFY(w);
        QAccessibleInterface* iface = accessible(w);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        if (!name.isEmpty())
            QCOMPARE(iface->text(QAccessible::Name), name);
        else
            QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        if (!caption.isEmpty()) {
            // A combo box says its choice as its name; its caption comes
            // through the labelled-by relation, as for every box.
            auto* label = windowNamed(t, window)->findChild<QLabel*>(caption);
            QVERIFY(label);
            // A control may have several related labels in any order, and one match is enough. The
            // label is compared as an object and not by its text, so another label with the same
            // words would not count.
            bool labelled = false;
            for (const auto& [other, relation] : iface->relations(QAccessible::Label))
                labelled = labelled || other->object() == label;
            QVERIFY(labelled);
        }
    }

    void linksAreTabStopsThatOpenByTheirAction_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("link");
        QTest::newRow("report link") << "MainWindow"
                                     << "reportSiteLink";
        QTest::newRow("software") << "AboutWindow"
                                  << "softwareLink";
        QTest::newRow("directory") << "AboutWindow"
                                   << "directoryLink";
        QTest::newRow("maker's home") << "AboutWindow"
                                      << "makerHomeLink";
    }
    // Someone using a screen reader can't click, so the link has to be reachable by Tab, report
    // itself as a link, and offer a press action that does the same as a click.
    void linksAreTabStopsThatOpenByTheirAction()
    {
        QFETCH(QString, window);
        QFETCH(QString, link);
        TestApp t;
        t.start();
        // The search is by type as well as name, so an ordinary label under that name is not
        // accepted.
        auto* l = windowNamed(t, window)->findChild<LinkLabel*>(link);
        QVERIFY(l);
        QVERIFY(l->focusPolicy() & Qt::TabFocus);
        QAccessibleInterface* iface = accessible(l);
        // These two flags are what the reader is told: that the control can take the focus, and
        // that it is a link.
        QVERIFY(iface->state().focusable);
        QVERIFY(iface->state().linked);
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The spy has to be in place before the action runs. The count is read straight afterwards
        // with no waiting, so the action must emit clicked() before it returns, and exactly once.
        QSignalSpy clicked(l, &LinkLabel::clicked);
        // The main window's link opens a page in the browser: the fake's.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicked.size(), 1);
    }

    // The position is drawn by separate labels, which would be read as loose numbers. The box
    // around them carries the whole sentence and has to follow each move.
    void thePositionReadsAsOneText()
    {
        TestApp t;
        // The list is written before start(), so the application finds it when it comes up. It is
        // plain text with one address per line, here three of them.
        QVERIFY(writeBytes(t.path("ADConfig.dll"),
                           "http://a.test/\r\nhttp://b.test/\r\nhttp://c.test/\r\n"));
        MainWindow& f = t.start();
        f.show();
        // The total may arrive a little after start(), so the check is repeated until it holds or
        // times out. The steps below need the full list.
        QTRY_COMPARE(f.totalLabel->text(), QStringLiteral("3"));
        // Before the first move the position is 0. Two calls of nextSite() then make it 2 of 3.
        QCOMPARE(nameOf(f.positionBox), QStringLiteral("Site 0 of 3"));
        f.nextSite();
        f.nextSite();
        QCOMPARE(nameOf(f.positionBox), QStringLiteral("Site 2 of 3"));
        // The labels stay where they were drawn before.
        QCOMPARE(f.currentLabel->mapTo(&f, QPoint(0, 0)), twipsRect(360, 0, 1, 1).topLeft());
        // mapTo() gives the place in the main window, whatever widget the label sits in. Only the
        // top left corner is compared, so the width and height of 1 have no meaning.
        QCOMPARE(f.ofCaption->mapTo(&f, QPoint(0, 0)), twipsRect(0, 240, 1, 1).topLeft());
        // The box's name comes in addition to the visible labels and must not replace them.
        QVERIFY(f.currentLabel->isVisible() && f.totalLabel->isVisible());
    }

    // In another language the position is still one sentence, translated
    // whole with its numbers inside, and the two rows on screen are its
    // two halves.
    void thePositionIsOneTranslatedSentence()
    {
        const auto uninstall = qScopeGuard([] {
            for (QTranslator* translator : qApp->findChildren<QTranslator*>())
                delete translator; // uninstalls it
        });
        QVERIFY(!installTranslations({QStringLiteral("en_XA")}).isEmpty());
        TestApp t;
        QVERIFY(writeBytes(t.path("ADConfig.dll"), "http://a.test/\r\nhttp://b.test/\r\n"));
        MainWindow& f = t.start();
        f.show();
        QTRY_COMPARE(f.totalLabel->text(), QStringLiteral("2"));
        f.nextSite();
        const QString sentence = pseudoText(QStringLiteral("Site %1 of %2"));
        QCOMPARE(nameOf(f.positionBox), sentence.arg(QStringLiteral("1"), QStringLiteral("2")));
        QCOMPARE(f.siteCaption->text(), sentence.left(sentence.indexOf("%1")).trimmed());
        QVERIFY(!f.ofCaption->text().isEmpty());
        QVERIFY(sentence.contains(f.ofCaption->text()));
    }

    // The name stays the bare number on screen, and the description says what it counts. "Twelve
    // chars" has 6 + 1 + 5 = 12 characters, with the space counted.
    void lengthNumbersSayWhatTheyCount()
    {
        TestApp t;
        t.start();
        ArticleEditor& e = t.articleEditor();
        // The length must be up to date as soon as the text is set, since nothing waits for events
        // before it is read.
        e.titleEdit->setText(QStringLiteral("Twelve chars"));
        QAccessibleInterface* iface = accessible(e.titleLengthLabel);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("12"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Length Article Title"));
    }

    // The sample line has a tag, quotes and a lone ampersand. All must reach the description
    // unchanged, neither stripped as markup nor treated as an access key, so the user hears
    // exactly what will be added to the article.
    void theCreditLineIsDescribedAsWritten()
    {
        TestApp t;
        t.start();
        ArticleEditor& e = t.articleEditor();
        const QString line = QStringLiteral("Submitted with <a href=\"http://m.test/\">Q</a> & co");
        e.setCreditLine(line);
        QCOMPARE(accessible(e.creditEdit)->text(QAccessible::Description), line);
        // The credit line goes into the description only. The name stays the caption's text.
        QCOMPARE(accessible(e.creditEdit)->text(QAccessible::Name),
                 QStringLiteral("Added after it"));
    }
};

// Builds the QApplication that the windows and their accessible interfaces depend on.
QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
