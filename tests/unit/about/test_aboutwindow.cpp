// The About window: loading, its texts, the links, closing, and a layout
// that keeps every text whole.
#include "about/AboutWindow.h"
#include "about/QuillIcon.h"
#include "platform/AppInfo.h"
#include "platform/Translations.h"
#include "support/FakeRegistry.h"
#include "support/FakeShell.h"
#include "support/FakeToolkit.h"
#include "translations/PseudoText.h"
#include "widgets/LinkLabel.h"
#include "widgets/Twips.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>
#include <QtTest>

using namespace quillcast;

namespace {

// The expected link addresses are built from this host, and the second instruction is searched for
// its name, so the settings and the checks cannot drift apart.
const QString MakerHost = QStringLiteral("http://maker.example");

// Sets the maker's host and leaves every other setting at its default.
Settings makerSettings()
{
    Settings settings;
    settings.makerHost = MakerHost;
    return settings;
}

// Closing a window that has WA_DeleteOnClose only posts its deletion. Sending the DeferredDelete
// events here, for all receivers, carries it out at once, so a test can see straight away whether
// the window is gone.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Each test, and each data row of a test, gets a window of its own over emptied fakes: init()
// builds it and cleanup() removes it. The window is built but neither loaded nor shown, so a test
// that needs the caption or the version calls load() itself. The tests act on the window through
// its public controls or through simulated input, then read what the fake shell and toolkit
// recorded.
class TestAboutWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void constructorLeavesLoadToCreator();
    void loadSetsCaptionTitleAndVersion();
    void versionText_data();
    void versionText();
    void fixedTexts_data();
    void fixedTexts();
    void secondInstructionAndNotice();
    void linkOpensAddress_data();
    void linkOpensAddress();
    void linkLooksLikeLink_data();
    void linkLooksLikeLink();
    void linkTakesParentFont();
    void closingDiscardsWindow_data();
    void closingDiscardsWindow();
    void dialogFrame();
    void placedInTwips();
    void layoutKeepsTextsWhole_data();
    void layoutKeepsTextsWhole();
    void iconIsDrawn();
    void clientAreaIsTheDesignSize();
    void instructionsLeaveAGapBetweenThem();
    void secondInstructionNamesTheWholeMakerAddress();
    void enterPressesOkAfterALink_data();
    void enterPressesOkAfterALink();
    void focusedLinkShowsAFocusMark();
    void providedByIsOneTranslatedSentence();

private:
    // The fakes are members, so they outlive the window that is handed them and can still be read
    // after it has closed.
    test::FakeRegistry m_registry;
    test::FakeShell m_shell;
    test::FakeToolkit m_toolkit;
    // Becomes null when the window deletes itself on closing. closingDiscardsWindow() relies on
    // that, and it keeps cleanup() from deleting the window twice.
    QPointer<AboutWindow> m_window;
};

// Qt Test calls this before every test function and every data row. The fakes are emptied before
// the window is built, so their records hold only what this window did, its constructor included.
void TestAboutWindow::init()
{
    m_registry = {};
    m_shell = {};
    m_toolkit = {};
    m_window = new AboutWindow(makerSettings(), m_toolkit, m_shell, m_registry);
}

// A window that has already deleted itself leaves a null pointer, and deleting null does nothing.
// Otherwise the window goes here, along with any deletion still posted for it.
void TestAboutWindow::cleanup()
{
    delete m_window;
}

// The constructor leaves the caption, title and version empty and the window hidden; filling them
// is the job of load(). This is why init() must not call load().
void TestAboutWindow::constructorLeavesLoadToCreator()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("AboutWindow"));
    QVERIFY(m_window->windowTitle().isEmpty());
    QVERIFY(m_window->versionLabel->text().isEmpty());
    QVERIFY(m_window->titleLabel->text().isEmpty());
    QVERIFY(!m_window->isVisible());
}

void TestAboutWindow::loadSetsCaptionTitleAndVersion()
{
    m_window->load();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("About Quillcast"));
    QCOMPARE(m_window->titleLabel->text(), QStringLiteral("Quillcast"));
    // The expected text comes from the same function the format test covers, so a new release
    // number needs no change here.
    QCOMPARE(m_window->versionLabel->text(),
             aboutVersionText(AppInfo::major, AppInfo::minor, AppInfo::revision));
    // Loading only fills in texts; showing the window is a separate step for the caller.
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_toolkit.shown.isEmpty());
}

// The numbers are written out instead of taken from AppInfo, so these rows test the format alone:
// 1, 2 and 2 give "Version 1.2.2".
void TestAboutWindow::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("this release") << 1 << 2 << 2 << QStringLiteral("Version 1.2.2");
    QTest::newRow("zeros") << 3 << 0 << 0 << QStringLiteral("Version 3.0.0");
    // Guards against digit grouping and cut-off parts: 3001 must stay "3001", with no thousands
    // separator.
    QTest::newRow("several digits") << 10 << 205 << 3001 << QStringLiteral("Version 10.205.3001");
}

void TestAboutWindow::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(aboutVersionText(major, minor, revision), text);
}

void TestAboutWindow::fixedTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("providedByLabel") << "providedByLabel"
                                     << "Provided free of charge by";
    QTest::newRow("softwareLink") << "softwareLink"
                                  << "Hollowby";
    QTest::newRow("descriptionLabel")
        << "descriptionLabel"
        << QStringLiteral("Quillcast is a semi-autonomous tool to help authors submit articles to "
                          "article directories using the Article Dashboard\u00A9 script. The AD "
                          "site list is obtained from the");
    QTest::newRow("directoryLink") << "directoryLink"
                                   << "Hollowby Web Directory";
    QTest::newRow("instructionsCaption") << "instructionsCaption"
                                         << "Instructions:";
    QTest::newRow("step1Label") << "step1Label"
                                << "1. Click the Configure Article button and add paste the "
                                   "appropriate bits of your article in their respective fields.";
    QTest::newRow("step3Label")
        << "step3Label"
        << "3. Now that you have the list of AD sites and your article details pasted in the "
           "aproppriate pages, click the Next Site button. Login (or create an account if you "
           "don't have one), and go to the article submission page. When the software detects "
           "an Article Submission page, it will automagically paste your data in the "
           "appropriate fields.";
    QTest::newRow("step4Label")
        << "step4Label"
        << "4. It is your responsibility to select the Appropriate Pen Name and Category for "
           "your article. Please review all the information before clicking the web page's "
           "Submit button.";
    QTest::newRow("creditRequestLabel")
        << "creditRequestLabel"
        << "If you like the software and feel it is a valuable tool, please leave the "
           "\"Submitted by Quillcast\" link in the resource box or at the very least link to the "
           "tool from your web site.";
    QTest::newRow("privacyLabel") << "privacyLabel"
                                  << "Privacy Notice: Your privacy is important. No identifying "
                                     "information is automatically transmitted by this program "
                                     "without your consent.";
    QTest::newRow("makerHomeLink") << "makerHomeLink"
                                   << "Hollowby";
    QTest::newRow("okButton") << "okButton"
                              << "OK";
    // QPushButton::text() returns the ampersand that marks the shortcut letter, so it belongs to
    // the expected text.
    QTest::newRow("systemInfoButton") << "systemInfoButton"
                                      << "&System Info...";
}

// Runs without load(), which shows that these texts are already set by the constructor.
void TestAboutWindow::fixedTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* widget = m_window->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // findChild() searches the whole tree below the window, so the parent is compared to make sure
    // that the control sits directly in it.
    QCOMPARE(widget->parentWidget(), m_window.data());
    // The links are labels too, so this branch covers them as well as the plain texts.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    else
        QFAIL("neither a label nor a button");
}

void TestAboutWindow::secondInstructionAndNotice()
{
    const QString text = m_window->step2Label->text();
    QCOMPARE(m_window->step2Label->objectName(), QStringLiteral("step2Label"));
    QVERIFY(text.startsWith(QStringLiteral("2. ")));
    for (const QString& part :
         {QStringLiteral("Refresh List"), QStringLiteral("maker.example"),
          QStringLiteral("Contact section"), QStringLiteral("forum"), QStringLiteral("30 days")})
        QVERIFY2(text.contains(part), qPrintable(part));

    QCOMPARE(m_window->copyrightLabel->objectName(), QStringLiteral("copyrightLabel"));
    QVERIFY(!m_window->copyrightLabel->text().trimmed().isEmpty());
}

// Crosses three links with three ways of opening them, nine rows in all, named like "makerHomeLink
// by click".
void TestAboutWindow::linkOpensAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("how");
    // Enter is not among them: it presses OK (enterPressesOkAfterALink).
    const QStringList ways = {QStringLiteral("click"), QStringLiteral("space"),
                              QStringLiteral("handler")};
    // The home link opens the bare host; the other two add a path to it.
    const QList<QPair<QString, QString>> links = {
        {QStringLiteral("makerHomeLink"), MakerHost},
        {QStringLiteral("directoryLink"), MakerHost + QStringLiteral("/directory/index.php?c=473")},
        {QStringLiteral("softwareLink"), MakerHost + QStringLiteral("/software.html")},
    };
    for (const auto& [name, address] : links) {
        for (const QString& how : ways)
            QTest::addRow("%s by %s", qPrintable(name), qPrintable(how)) << name << address << how;
    }
}

// Whatever the way, the shell must be asked for exactly one address, and the window must stay
// open. The "handler" rows call the window's method directly, without going through the link.
void TestAboutWindow::linkOpensAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, how);

    m_window->load();
    m_window->show();
    auto* link = m_window->findChild<LinkLabel*>(name);
    QVERIFY(link);
    if (how == QLatin1String("click")) {
        QTest::mouseClick(link, Qt::LeftButton);
    } else if (how == QLatin1String("space")) {
        QTest::keyClick(link, Qt::Key_Space);
    } else if (name == QLatin1String("makerHomeLink")) {
        m_window->openMakerHome();
    } else if (name == QLatin1String("directoryLink")) {
        m_window->openDirectory();
    } else {
        m_window->openSoftwarePage();
    }
    // If opening the link had closed the window, this would delete it and clear m_window, so the
    // check below would notice. That check also ends the test on failure, before the link is used
    // again.
    processDeletes();

    QCOMPARE(m_shell.opened, QStringList{address});
    QVERIFY(m_shell.started.isEmpty());
    QVERIFY(m_toolkit.shown.isEmpty());
    QVERIFY2(m_window && m_window->isVisible(), "opening a link closed the window");

    // A right click or a press that ends outside the link opens nothing.
    QTest::mouseClick(link, Qt::RightButton);
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    // The one address is still that of the first opening, so neither the right click nor the press
    // released at (-5, -5) added another.
    QCOMPARE(m_shell.opened.size(), 1);
}

// The plain labels are the counter-examples: they must have none of the marks of a link.
void TestAboutWindow::linkLooksLikeLink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isLink");
    for (const char* name : {"makerHomeLink", "directoryLink", "softwareLink"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char* name :
         {"providedByLabel", "descriptionLabel", "copyrightLabel", "instructionsCaption"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

// Each property is compared with isLink, so one body proves that links have all of these marks and
// that plain labels have none.
void TestAboutWindow::linkLooksLikeLink()
{
    QFETCH(QString, name);
    QFETCH(bool, isLink);
    auto* label = m_window->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->font().underline(), isLink);
    QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::blue), isLink);
    QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, isLink);
    // The link must be reachable with the Tab key, whereas an ordinary QLabel takes no focus.
    QCOMPARE(bool(label->focusPolicy() & Qt::TabFocus), isLink);
    QCOMPARE(qobject_cast<LinkLabel*>(label) != nullptr, isLink);
}

// The underline is the link's own, while size and family come from the parent. QFont::family()
// gives the requested name, so the test does not depend on that font being installed.
void TestAboutWindow::linkTakesParentFont()
{
    QWidget parent;
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(15);
    parent.setFont(font);
    LinkLabel link(QStringLiteral("somewhere"), &parent);
    QVERIFY(link.font().underline());
    QCOMPARE(link.font().pointSize(), 15);
    QCOMPARE(link.font().family(), font.family());
}

// Escape, Enter and Return count as presses of OK, so they must emit its clicked signal. The close
// box shuts the window without it.
void TestAboutWindow::closingDiscardsWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pressesOk");
    QTest::newRow("OK button") << "ok" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Return") << "return" << true;
    QTest::newRow("close box") << "close" << false;
}

void TestAboutWindow::closingDiscardsWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, pressesOk);
    m_window->load();
    m_window->show();
    QVERIFY(m_window->isVisible());
    // The spy keeps its own record, so the count can still be read after the button has been
    // destroyed with the window.
    QSignalSpy okPressed(m_window->okButton, &QPushButton::clicked);

    if (how == QLatin1String("ok"))
        QTest::mouseClick(m_window->okButton, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(m_window, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(m_window, Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == QLatin1String("return"))
        QTest::keyClick(m_window, Qt::Key_Return);
    else
        QVERIFY(m_window->close());

    // The window may already be gone at this point, so it is only asked for its visibility while
    // it exists.
    if (m_window)
        QVERIFY(!m_window->isVisible());
    // Hiding is not enough: once the posted deletions have run, the window itself must no longer
    // exist.
    processDeletes();
    QVERIFY2(!m_window, "the closed window was kept");
    QCOMPARE(okPressed.size(), pressesOk ? 1 : 0);
    QVERIFY(m_shell.opened.isEmpty());
    QVERIFY(m_shell.started.isEmpty());
    QVERIFY(m_toolkit.shown.isEmpty());
}

// The window is a fixed-size, non-modal tool window that deletes itself on closing.
void TestAboutWindow::dialogFrame()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->windowType(), Qt::Tool); // kept out of the task bar
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!m_window->isModal());
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(m_window->okButton->isDefault());
    QVERIFY(!m_window->systemInfoButton->isDefault());
    // The ampersand before the S in the button's text makes Alt+S its shortcut.
    QCOMPARE(QKeySequence::mnemonic(m_window->systemInfoButton->text()),
             QKeySequence(Qt::ALT | Qt::Key_S));
}

// A twip is 1/1440 inch. The expected values go through twips() as well, so both sides are rounded
// the same way.
void TestAboutWindow::placedInTwips()
{
    // Controls whose size does not depend on the font sit exactly where
    // the design puts them.
    AboutWindow& w = *m_window;
    QCOMPARE(w.iconLabel->geometry(), twipsRect(0, 0, 540, 540));
    QCOMPARE(w.okButton->geometry().left(), twips(4245));
    QCOMPARE(w.okButton->size(), QSize(twips(1260), twips(345)));
    // Both buttons end at the same right edge: 4245 + 1260 and 4260 + 1245 are both 5505 twips.
    QCOMPARE(w.systemInfoButton->geometry().left(), twips(4260));
    QCOMPARE(w.systemInfoButton->size(), QSize(twips(1245), twips(345)));
    QCOMPARE(w.descriptionLabel->x(), twips(120));
    QCOMPARE(w.descriptionLabel->width(), twips(5460));
    QCOMPARE(w.privacyLabel->width(), twips(4095));
    QCOMPARE(w.width(), twips(5730));
    // Only a lower limit, because the window grows when its texts need more room;
    // clientAreaIsTheDesignSize() checks the exact size.
    QVERIFY(w.height() >= twips(7665));
    QCOMPARE(w.separators[2]->x(), 0);
    // The third separator starts at the left edge and must stop before the System Info button.
    QVERIFY(w.separators[2]->geometry().right() < w.systemInfoButton->x());
    QVERIFY(w.systemInfoButton->y() >= w.okButton->geometry().bottom());
}

void TestAboutWindow::layoutKeepsTextsWhole_data()
{
    QTest::addColumn<qreal>("pointSize"); // 0: the window's own font
    QTest::newRow("window font") << 0.0;
    QTest::newRow("large font") << 14.0;
}

// Checks the finished geometry rather than the drawing, so the window is never shown. With the
// large font it must also have laid itself out again as soon as the font was set.
void TestAboutWindow::layoutKeepsTextsWhole()
{
    QFETCH(qreal, pointSize);
    AboutWindow& w = *m_window;
    w.load();
    const int designHeight = twips(7665);
    if (pointSize > 0) {
        QFont font = w.font();
        font.setPointSizeF(pointSize);
        w.setFont(font);
        QVERIFY2(w.height() > designHeight, "the window did not grow with its texts");
    }
    const QRect client = w.rect();

    // Each text with the link that continues it. The list serves twice: these pairs may overlap,
    // and each link must start beside its text.
    const QList<std::pair<QLabel*, QLabel*>> links = {{w.providedByLabel, w.softwareLink},
                                                      {w.descriptionLabel, w.directoryLink},
                                                      {w.copyrightLabel, w.makerHomeLink}};
    QList<QWidget*> controls;
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QLabel derives from QFrame, so testing for a frame alone would drop the labels too.
        // Labels and buttons go into the list, and only bare frames are left as separators.
        if (!qobject_cast<QFrame*>(child) || qobject_cast<QLabel*>(child))
            controls.append(child);
        else
            QVERIFY(client.contains(child->geometry())); // a separator line
    }

    for (QWidget* control : controls) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // A wrapped text needs a height that depends on the label's actual width; for a single
            // line the size hint is enough.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            QVERIFY2(label->height() >= needed, qPrintable(label->objectName()));
            // A wrapped label may be narrower than its size hint, and the icon label holds a
            // picture, so neither is held to the width of a text.
            if (!label->wordWrap() && label != w.iconLabel)
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName()));
        }
    }

    // No two controls overlap, except a link with the text it continues.
    auto pairedLink = [&](QWidget* a, QWidget* b) {
        // The pair may arrive in either order, depending on the order of the window's children.
        for (const auto& [text, link] : links) {
            if ((a == text && b == link) || (a == link && b == text))
                return true;
        }
        return false;
    };
    for (int i = 0; i < controls.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (int j = i + 1; j < controls.size(); ++j) {
            if (pairedLink(controls[i], controls[j]))
                continue;
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QStringLiteral(" overlaps ") +
                                controls[j]->objectName()));
        }
    }

    // Each link follows its text on the text's last line (or just below it).
    for (const auto& [text, link] : links) {
        const QString name = link->objectName();
        QVERIFY2(link->geometry().top() >= text->geometry().top(), qPrintable(name));
        QVERIFY2(link->geometry().top() <= text->geometry().bottom(), qPrintable(name));
        // The link is no larger than its text, so clicks on the empty space beside it do not open
        // it.
        QCOMPARE(link->size(), link->sizeHint());
    }
    // A single-line text's link stands right of the text itself.
    QVERIFY(w.softwareLink->x() >
            w.providedByLabel->x() +
                w.providedByLabel->fontMetrics().horizontalAdvance(w.providedByLabel->text()));
    QVERIFY(w.makerHomeLink->x() >
            w.copyrightLabel->x() +
                w.copyrightLabel->fontMetrics().horizontalAdvance(w.copyrightLabel->text()));
}

// The label is checked for the size of its picture, and the drawing itself is judged on a fresh
// 32-pixel pixmap. Of its 1024 pixels, more than 32 and fewer than 512 must be at least partly
// opaque.
void TestAboutWindow::iconIsDrawn()
{
    const QPixmap shown = m_window->iconLabel->pixmap();
    QCOMPARE(shown.size(), QSize(32, 32));
    const QImage image = quillPixmap(32).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    // A picture, neither empty nor a filled square.
    QVERIFY(opaque > 32);
    QVERIFY(opaque < 32 * 32 / 2);
}

// With the default font the texts must fit the design, so the window may not grow at all. size()
// leaves out the window frame, so this is the client area.
void TestAboutWindow::clientAreaIsTheDesignSize()
{
    m_window->load();
    m_window->show();
    QCOMPARE(m_window->size(), QSize(twips(5730), twips(7665)));
}

// The gap is measured from where the wrapped text ends, not from the label's lower edge. Five
// labels give four gaps, each at least 4 pixels.
void TestAboutWindow::instructionsLeaveAGapBetweenThem()
{
    AboutWindow& w = *m_window;
    w.load();
    const QList<QLabel*> steps = {w.step1Label, w.step2Label, w.step3Label, w.step4Label,
                                  w.creditRequestLabel};
    for (qsizetype i = 0; i + 1 < steps.size(); ++i) {
        const int textBottom = steps[i]->y() + steps[i]->heightForWidth(steps[i]->width());
        QVERIFY2(steps[i + 1]->y() - textBottom >= 4, qPrintable(steps[i]->objectName()));
    }
}

// Uses a host with a scheme and a port, so an instruction that dropped either would fail. This
// window lives on the stack and must not be closed here, because WA_DeleteOnClose would then
// delete it.
void TestAboutWindow::secondInstructionNamesTheWholeMakerAddress()
{
    Settings settings;
    settings.makerHost = QStringLiteral("http://127.0.0.1:8473");
    AboutWindow window(settings, m_toolkit, m_shell, m_registry);
    QVERIFY(
        window.step2Label->text().contains(QStringLiteral("browsing to http://127.0.0.1:8473")));
}

// Three links, each reached in two ways, give six rows.
void TestAboutWindow::enterPressesOkAfterALink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("tabbed"); // reached by Tab rather than clicked
    for (const char* name : {"makerHomeLink", "directoryLink", "softwareLink"}) {
        QTest::addRow("%s clicked", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s tabbed to", name) << QString::fromLatin1(name) << true;
    }
}

// Enter belongs to OK even after a link was used: a clicked link does not take the focus, and a
// focused one must not treat Enter as a click.
void TestAboutWindow::enterPressesOkAfterALink()
{
    QFETCH(QString, name);
    QFETCH(bool, tabbed);
    m_window->load();
    m_window->show();
    m_window->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so the key
    // press below needs this wait.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    auto* link = m_window->findChild<LinkLabel*>(name);
    QSignalSpy okPressed(m_window->okButton, &QPushButton::clicked);
    if (tabbed) {
        // Sets the focus directly with the Tab reason, so the test does not depend on the tab
        // order.
        link->setFocus(Qt::TabFocusReason);
        QVERIFY(link->hasFocus());
    } else {
        QTest::mouseClick(link, Qt::LeftButton);
        QCOMPARE(m_shell.opened.size(), 1);
        QVERIFY(!link->hasFocus());
    }
    // Sent to whichever widget has the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(okPressed.size(), 1);
    // Enter opened nothing: the count is still 1 from the mouse click, or 0 when the link was only
    // focused.
    QCOMPARE(m_shell.opened.size(), tabbed ? 0 : 1);
}

void TestAboutWindow::focusedLinkShowsAFocusMark()
{
    m_window->load();
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    LinkLabel* link = m_window->directoryLink;
    // Moves the focus away first, so the first picture shows the link without it. Both pictures
    // are of the same widget, and only the focus changes between them.
    m_window->okButton->setFocus();
    const QImage plain = link->grab().toImage();
    link->setFocus(Qt::TabFocusReason);
    QVERIFY(link->hasFocus());
    const QImage marked = link->grab().toImage();
    QVERIFY(plain != marked);
}

// In another language the maker's line is still one sentence with the
// name inside: the text before the link is its first part, and screen
// readers get it whole.
void TestAboutWindow::providedByIsOneTranslatedSentence()
{
    // Set up before anything is installed, so the translators are removed even when a check ends
    // the test early. They would otherwise change the texts that later tests expect.
    const auto uninstall = qScopeGuard([] {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>())
            delete translator; // uninstalls it
    });
    QVERIFY(!installTranslations({QStringLiteral("en_XA")}).isEmpty());
    // The window from init() was built before the translation was installed, so a new one is
    // needed to get translated texts.
    AboutWindow w(makerSettings(), m_toolkit, m_shell, m_registry);
    w.load();
    const QString sentence = pseudoText(QStringLiteral("Provided free of charge by %1"));
    // The expected label is the part before the placeholder, without the space at its end.
    // Untranslated, "Provided free of charge by %1" would give "Provided free of charge by".
    QCOMPARE(w.providedByLabel->text(), sentence.left(sentence.indexOf("%1")).trimmed());
    QCOMPARE(w.providedByLabel->accessibleName(), sentence.arg(w.softwareLink->text()));
    // The name itself stays the same in every language.
    QCOMPARE(w.softwareLink->text(), QStringLiteral("Hollowby"));
}

// Creates the QApplication that widgets need and runs the private slots as tests. The generated
// moc file is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestAboutWindow)
#include "test_aboutwindow.moc"
