// The About window: loading, its texts, the links, closing, and a layout
// that keeps every text whole.
#include "about/FrmAbout.h"
#include "about/QuillIcon.h"
#include "platform/AppInfo.h"
#include "platform/LinkLabel.h"
#include "platform/Twips.h"
#include "support/FakeRegistry.h"
#include "support/FakeShell.h"
#include "support/FakeToolkit.h"

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using namespace quillcast;

namespace {

// The .example top-level domain is reserved and leads nowhere real. The settings and the expected
// link addresses both use this constant, so a test passes only if the window builds its addresses
// from the settings it is given.
const QString MakerHost = QStringLiteral("http://maker.example");

// Only the maker's host is set. The other settings keep the values a default Settings has.
Settings makerSettings()
{
    Settings settings;
    settings.makerHost = MakerHost;
    return settings;
}

// WA_DeleteOnClose destroys a closed window through deleteLater, which waits for an event loop. A
// test function does not go back to that loop before its checks, so the pending deletions are
// delivered here. The null receiver means those of all objects.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// One object of this class serves the whole run, while init() and cleanup() give each test
// function, and each data row, a new window and emptied fakes. The tests act on the window through
// its public controls and handlers. They then read the fakes to learn what the window asked of the
// shell and the toolkit.
class TestFrmAbout : public QObject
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

private:
    test::FakeRegistry m_registry;
    test::FakeShell m_shell;
    test::FakeToolkit m_toolkit;
    // Becomes null by itself when the window is destroyed. The closing and link tests use this to
    // tell a window that is gone from one that is merely hidden.
    QPointer<FrmAbout> m_window;
};

void TestFrmAbout::init()
{
    m_registry = {};
    m_shell = {};
    m_toolkit = {};
    m_window = new FrmAbout(makerSettings(), m_toolkit, m_shell, m_registry);
}

// A window that has closed and been deleted leaves the pointer null, and deleting null does
// nothing. The same line therefore serves tests that destroy the window and tests that leave it
// open.
void TestFrmAbout::cleanup()
{
    delete m_window;
}

// Construction must leave the caption, title and version empty and the window hidden. They are
// filled when whoever creates the window calls Form_Load(), so the tests that need them make that
// call themselves.
void TestFrmAbout::constructorLeavesLoadToCreator()
{
    QCOMPARE(m_window->objectName(), QStringLiteral("frmAbout"));
    QVERIFY(m_window->windowTitle().isEmpty());
    QVERIFY(m_window->lblVersion->text().isEmpty());
    QVERIFY(m_window->lblTitle->text().isEmpty());
    QVERIFY(!m_window->isVisible());
}

// Loading fills in the texts but does not show the window, neither directly nor through the
// toolkit.
void TestFrmAbout::loadSetsCaptionTitleAndVersion()
{
    m_window->Form_Load();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("About Quillcast"));
    QCOMPARE(m_window->lblTitle->text(), QStringLiteral("Quillcast"));
    // The expected text is built from the AppInfo numbers, so a new release needs no change here.
    // The format itself is pinned by the literal rows of versionText().
    QCOMPARE(m_window->lblVersion->text(),
             aboutVersionText(AppInfo::major, AppInfo::minor, AppInfo::revision));
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_toolkit.shown.isEmpty());
}

// The rows hold the format to three plain numbers joined by dots. Zeros are kept, so 3, 0, 0 gives
// "Version 3.0.0" and not "Version 3", and long numbers get no grouping or padding, so 3001 stays
// "3001".
void TestFrmAbout::versionText_data()
{
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::newRow("this release") << 1 << 2 << 2 << QStringLiteral("Version 1.2.2");
    QTest::newRow("zeros") << 3 << 0 << 0 << QStringLiteral("Version 3.0.0");
    QTest::newRow("several digits") << 10 << 205 << 3001 << QStringLiteral("Version 10.205.3001");
}

void TestFrmAbout::versionText()
{
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(aboutVersionText(major, minor, revision), text);
}

// The texts are compared character for character, punctuation and spelling included. A change of
// wording in the window has to be made in its row too.
void TestFrmAbout::fixedTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("Label2") << "Label2"
                            << "Provided free of charge by";
    QTest::newRow("Label5") << "Label5"
                            << "Hollowby";
    QTest::newRow("lblDescription")
        << "lblDescription"
        << QStringLiteral("Quillcast is a semi-autonomous tool to help authors submit articles to "
                          "article directories using the Article Dashboard\u00A9 script. The AD "
                          "site list is obtained from the");
    QTest::newRow("Label4") << "Label4"
                            << "Hollowby Web Directory";
    QTest::newRow("Label6") << "Label6"
                            << "Instructions:";
    QTest::newRow("Label7") << "Label7"
                            << "1. Click the Configure Article button and add paste the "
                               "appropriate bits of your article in their respective fields.";
    QTest::newRow("Label8")
        << "Label8"
        << "3. Now that you have the list of AD sites and your article details pasted in the "
           "aproppriate pages, click the Next Site button. Login (or create an account if you "
           "don't have one), and go to the article submission page. When the software detects "
           "an Article Submission page, it will automagically paste your data in the "
           "appropriate fields.";
    QTest::newRow("Label10")
        << "Label10"
        << "4. It is your responsibility to select the Appropriate Pen Name and Category for "
           "your article. Please review all the information before clicking the web page's "
           "Submit button.";
    QTest::newRow("Label11")
        << "Label11"
        << "If you like the software and feel it is a valuable tool, please leave the "
           "\"Submitted by Quillcast\" link in the resource box or at the very least link to the "
           "tool from your web site.";
    QTest::newRow("Label1") << "Label1"
                            << "Privacy Notice: Your privacy is important. No identifying "
                               "information is automatically transmitted by this program "
                               "without your consent.";
    QTest::newRow("Label3") << "Label3"
                            << "Hollowby";
    QTest::newRow("cmdOK") << "cmdOK"
                           << "OK";
    // The ampersand belongs to the button's text and marks the access key. dialogFrame() checks
    // the shortcut that comes from it.
    QTest::newRow("cmdSysInfo") << "cmdSysInfo"
                                << "&System Info...";
}

// Form_Load() is not called here, so these texts must already be in place after construction,
// unlike the title and version.
void TestFrmAbout::fixedTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* widget = m_window->findChild<QWidget*>(name);
    QVERIFY2(widget, qPrintable(name));
    // findChild() also searches deeper levels. The controls must be direct children of the window,
    // because the layout test compares their geometries and looks at direct children only.
    QCOMPARE(widget->parentWidget(), m_window.data());
    // Link labels pass through this branch as well, since LinkLabel is a kind of QLabel.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        QCOMPARE(button->text(), text);
    else
        QFAIL("neither a label nor a button");
}

void TestFrmAbout::secondInstructionAndNotice()
{
    const QString text = m_window->Label9->text();
    QCOMPARE(m_window->Label9->objectName(), QStringLiteral("Label9"));
    QVERIFY(text.startsWith(QStringLiteral("2. ")));
    for (const QString& part :
         {QStringLiteral("Refresh List"), QStringLiteral("maker.example"),
          QStringLiteral("Contact section"), QStringLiteral("forum"), QStringLiteral("30 days")})
        QVERIFY2(text.contains(part), qPrintable(part));

    QCOMPARE(m_window->lblDisclaimer->objectName(), QStringLiteral("lblDisclaimer"));
    QVERIFY(!m_window->lblDisclaimer->text().trimmed().isEmpty());
}

// Three links times four ways give twelve rows, named like "Label4 by space". The way "handler"
// calls the click method directly, without any mouse or key event.
void TestFrmAbout::linkOpensAddress_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("how");
    const QStringList ways = {QStringLiteral("click"), QStringLiteral("space"),
                              QStringLiteral("enter"), QStringLiteral("handler")};
    const QList<QPair<QString, QString>> links = {
        {QStringLiteral("Label3"), MakerHost},
        {QStringLiteral("Label4"), MakerHost + QStringLiteral("/directory/index.php?c=473")},
        {QStringLiteral("Label5"), MakerHost + QStringLiteral("/software.html")},
    };
    for (const auto& [name, address] : links) {
        for (const QString& how : ways)
            QTest::addRow("%s by %s", qPrintable(name), qPrintable(how)) << name << address << how;
    }
}

void TestFrmAbout::linkOpensAddress()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, how);

    // The window is loaded and shown first, because the test later requires it to be still
    // visible.
    m_window->Form_Load();
    m_window->show();
    auto* link = m_window->findChild<LinkLabel*>(name);
    QVERIFY(link);
    if (how == QLatin1String("click")) {
        QTest::mouseClick(link, Qt::LeftButton);
    } else if (how == QLatin1String("space")) {
        QTest::keyClick(link, Qt::Key_Space);
    } else if (how == QLatin1String("enter")) {
        QTest::keyClick(link, Qt::Key_Return);
    } else if (name == QLatin1String("Label3")) {
        m_window->Label3_Click();
    } else if (name == QLatin1String("Label4")) {
        m_window->Label4_Click();
    } else {
        m_window->Label5_Click();
    }
    // If opening the link had closed the window, its deletion would only be pending here.
    // Delivering it now turns m_window null, so the visibility check below can't be fooled by a
    // window about to vanish.
    processDeletes();

    // The whole list is compared, so an address opened twice would fail just as a wrong one would.
    QCOMPARE(m_shell.opened, QStringList{address});
    QVERIFY(m_shell.started.isEmpty());
    QVERIFY(m_toolkit.shown.isEmpty());
    QVERIFY2(m_window && m_window->isVisible(), "opening a link closed the window");

    // A right click or a press that ends outside the link opens nothing.
    QTest::mouseClick(link, Qt::RightButton);
    // The press lands on the link, but the release at (-5, -5) lies outside its rectangle, so the
    // two together are no click.
    QTest::mousePress(link, Qt::LeftButton);
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(-5, -5));
    QCOMPARE(m_shell.opened.size(), 1);
}

// The false rows are the counter-check: ordinary labels must show none of the marks that set a
// link apart.
void TestFrmAbout::linkLooksLikeLink_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isLink");
    for (const char* name : {"Label3", "Label4", "Label5"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char* name : {"Label2", "lblDescription", "lblDisclaimer", "Label6"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

// Each trait is compared with isLink and not just required. In a false row an underlined, blue,
// hand-cursored or focusable label therefore fails.
void TestFrmAbout::linkLooksLikeLink()
{
    QFETCH(QString, name);
    QFETCH(bool, isLink);
    auto* label = m_window->findChild<QLabel*>(name);
    QVERIFY(label);
    QCOMPARE(label->font().underline(), isLink);
    QCOMPARE(label->palette().color(QPalette::WindowText) == QColor(Qt::blue), isLink);
    QCOMPARE(label->cursor().shape() == Qt::PointingHandCursor, isLink);
    // Focus policies are combinations of bits. The mask accepts any policy that includes Tab, such
    // as StrongFocus.
    QCOMPARE(bool(label->focusPolicy() & Qt::TabFocus), isLink);
    QCOMPARE(qobject_cast<LinkLabel*>(label) != nullptr, isLink);
}

// A link adds its underline to the font it inherits and must not replace the font. The parent's
// font is set before the link exists, so size and family have to come from there.
void TestFrmAbout::linkTakesParentFont()
{
    QWidget parent;
    // QFont reports the family that was asked for, so the comparison holds even where this font is
    // not installed.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(15);
    parent.setFont(font);
    LinkLabel link(QStringLiteral("somewhere"), &parent);
    QVERIFY(link.font().underline());
    QCOMPARE(link.font().pointSize(), 15);
    QCOMPARE(link.font().family(), font.family());
}

// Escape and both Enter keys have to work by pressing OK, which the second column records. The
// close box closes the window without pressing it.
void TestFrmAbout::closingDiscardsWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("pressesOk");
    QTest::newRow("OK button") << "ok" << true;
    QTest::newRow("Escape") << "escape" << true;
    QTest::newRow("Enter") << "enter" << true;
    QTest::newRow("Return") << "return" << true;
    QTest::newRow("close box") << "close" << false;
}

void TestFrmAbout::closingDiscardsWindow()
{
    QFETCH(QString, how);
    QFETCH(bool, pressesOk);
    m_window->Form_Load();
    m_window->show();
    QVERIFY(m_window->isVisible());
    // The spy must listen before the key or click. It keeps its own record, so the count can still
    // be read after the button has been destroyed with the window.
    QSignalSpy okPressed(m_window->cmdOK, &QPushButton::clicked);

    if (how == QLatin1String("ok"))
        QTest::mouseClick(m_window->cmdOK, Qt::LeftButton);
    else if (how == QLatin1String("escape"))
        QTest::keyClick(m_window, Qt::Key_Escape);
    else if (how == QLatin1String("enter"))
        QTest::keyClick(m_window, Qt::Key_Enter, Qt::KeypadModifier);
    else if (how == QLatin1String("return"))
        QTest::keyClick(m_window, Qt::Key_Return);
    else
        QVERIFY(m_window->close());

    // The window may be gone already or may only be waiting for deletion. If it still exists, it
    // must at least be hidden.
    if (m_window)
        QVERIFY(!m_window->isVisible());
    processDeletes();
    QVERIFY2(!m_window, "the closed window was kept");
    QCOMPARE(okPressed.size(), pressesOk ? 1 : 0);
    QVERIFY(m_shell.opened.isEmpty());
    QVERIFY(m_shell.started.isEmpty());
    QVERIFY(m_toolkit.shown.isEmpty());
}

// These properties are what closing relies on: delete on close destroys the window, and the
// default button answers Enter.
void TestFrmAbout::dialogFrame()
{
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(m_window->windowType(), Qt::Tool); // kept out of the task bar
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(!m_window->isModal());
    // Equal minimum and maximum sizes mean the user can't resize the window. It can still grow by
    // itself when its texts need more room.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QVERIFY(m_window->cmdOK->isDefault());
    QVERIFY(!m_window->cmdSysInfo->isDefault());
    QCOMPARE(QKeySequence::mnemonic(m_window->cmdSysInfo->text()),
             QKeySequence(Qt::ALT | Qt::Key_S));
}

// The numbers are design units converted by twips(). The two buttons share a right edge: 4245 +
// 1260 and 4260 + 1245 both come to 5505.
void TestFrmAbout::placedInTwips()
{
    // Controls whose size does not depend on the font sit exactly where
    // the design puts them.
    FrmAbout& w = *m_window;
    QCOMPARE(w.picIcon->geometry(), twipsRect(0, 0, 540, 540));
    QCOMPARE(w.cmdOK->geometry().left(), twips(4245));
    QCOMPARE(w.cmdOK->size(), QSize(twips(1260), twips(345)));
    QCOMPARE(w.cmdSysInfo->geometry().left(), twips(4260));
    QCOMPARE(w.cmdSysInfo->size(), QSize(twips(1245), twips(345)));
    QCOMPARE(w.lblDescription->x(), twips(120));
    QCOMPARE(w.lblDescription->width(), twips(5460));
    QCOMPARE(w.Label1->width(), twips(4095));
    QCOMPARE(w.width(), twips(5730));
    // The width is exact but the height is a lower bound, because the window gets taller when its
    // font makes the texts longer.
    QVERIFY(w.height() >= twips(7665));
    QCOMPARE(w.Line1[2]->x(), 0);
    // right() is the last column inside the rectangle, so the line ends before the button's first
    // column.
    QVERIFY(w.Line1[2]->geometry().right() < w.cmdSysInfo->x());
    QVERIFY(w.cmdSysInfo->y() >= w.cmdOK->geometry().bottom());
}

void TestFrmAbout::layoutKeepsTextsWhole_data()
{
    QTest::addColumn<qreal>("pointSize"); // 0: the window's own font
    QTest::newRow("window font") << 0.0;
    QTest::newRow("large font") << 14.0;
}

// The checks go from the single control to the whole: each control lies inside the window and is
// large enough for its text, no two collide, and each link sits beside the text it continues.
void TestFrmAbout::layoutKeepsTextsWhole()
{
    QFETCH(qreal, pointSize);
    FrmAbout& w = *m_window;
    w.Form_Load();
    // Only the large font has to push the window past this height. With its own font the window
    // may keep the design height.
    const int designHeight = twips(7665);
    if (pointSize > 0) {
        QFont font = w.font();
        font.setPointSizeF(pointSize);
        // The font changes after loading, so the window has to lay itself out again in response
        // and not just once at the start.
        w.setFont(font);
        QVERIFY2(w.height() > designHeight, "the window did not grow with its texts");
    }
    // Taken after the font change, since the window may have grown.
    const QRect client = w.rect();

    const QList<std::pair<QLabel*, QLabel*>> links = {
        {w.Label2, w.Label5}, {w.lblDescription, w.Label4}, {w.lblDisclaimer, w.Label3}};
    QList<QWidget*> controls;
    // geometry() is relative to the parent, so only children of the same parent can be compared
    // with each other and with the client area.
    for (QWidget* child : w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // QLabel derives from QFrame, so the second test brings labels back in. A button is no
        // frame and counts as a control; a bare frame is a separator, which must fit in the window
        // but takes no part in the overlap check.
        if (!qobject_cast<QFrame*>(child) || qobject_cast<QLabel*>(child))
            controls.append(child);
        else
            QVERIFY(client.contains(child->geometry())); // a separator line
    }

    for (QWidget* control : controls) {
        QVERIFY2(client.contains(control->geometry()), qPrintable(control->objectName()));
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // The height of wrapped text depends on the width the label actually has, so it is
            // asked for at that width. An unwrapped label can use its size hint.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : label->sizeHint().height();
            QVERIFY2(label->height() >= needed, qPrintable(label->objectName()));
            // A wrapped label may be narrower than its hint, and the icon has no text to cut off,
            // so neither is held to a width.
            if (!label->wordWrap() && label != w.picIcon)
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName()));
        }
    }

    // No two controls overlap, except a link with the text it continues.
    auto pairedLink = [&](QWidget* a, QWidget* b) {
        for (const auto& [text, link] : links) {
            // Both orders are tested, because the list of controls does not promise whether a text
            // or its link comes first.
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
        // A link may lie over the label it continues, so it takes exactly the space its own text
        // needs and covers no more.
        QCOMPARE(link->size(), link->sizeHint());
    }
    // A single-line text's link stands right of the text itself.
    QVERIFY(w.Label5->x() >
            w.Label2->x() + w.Label2->fontMetrics().horizontalAdvance(w.Label2->text()));
    // The text's real width in the current font is measured, not the label's width, so this holds
    // for the large font too.
    QVERIFY(w.Label3->x() > w.lblDisclaimer->x() + w.lblDisclaimer->fontMetrics().horizontalAdvance(
                                                       w.lblDisclaimer->text()));
}

// The label must hold a picture of 32 by 32 pixels. The drawing itself is judged on a fresh one
// from quillPixmap().
void TestFrmAbout::iconIsDrawn()
{
    const QPixmap shown = m_window->picIcon->pixmap();
    QCOMPARE(shown.size(), QSize(32, 32));
    const QImage image = quillPixmap(32).toImage();
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    // A picture, neither empty nor a filled square.
    QVERIFY(opaque > 32);
    // Of 1024 pixels, more than 32 and fewer than 512 must be at least partly opaque.
    QVERIFY(opaque < 32 * 32 / 2);
}

// Supplies main() with a QApplication, which widgets need. The class is declared in a source file,
// so its generated moc code has to be included below.
QTEST_MAIN(TestFrmAbout)
#include "test_frmabout.moc"
