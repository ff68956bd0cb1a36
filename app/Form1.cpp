/*
 * Builds the main window and ties its buttons to the embedded browser and to the site list, List1,
 * that Form2 holds. The list's selection is the one record of the current position: Next and
 * Previous move it, send the browser to the entry and rewrite the number labels. When a page has
 * loaded, wb1_DocumentComplete() refreshes the labels and hands the address to the dispatcher.
 * Layout numbers are twips, and Form_Resize() works out the browser's and address box's sizes from
 * the window's. Exit and closing both end in App::shutdown().
 */
#include "app/Form1.h"

#include "about/FrmAbout.h"
#include "app/App.h"
#include "app/Startup.h"
#include "article/Form2.h"
#include "platform/Browser.h"
#include "platform/CaptionButton.h"
#include "platform/LinkLabel.h"
#include "platform/Placement.h"
#include "platform/Shell.h"
#include "platform/Toolkit.h"
#include "platform/Twips.h"
#include "registration/Form3.h"
#include "sitelist/SiteListBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace quillcast {

namespace {

const QString kInitialCaption =
    QStringLiteral("Quillcast - Article Dashboard Semi-Autonomous Article Submission Application");

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height)
{
    return placed(new QLabel(text, parent), name, left, top, width, height);
}

// The default size is that of a button in the left column, which ends 20 twips short of the
// browser's left edge at 840. An ampersand in the caption marks the Alt key letter.
CaptionButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width = 820, int height = 495)
{
    auto* b = placed(new CaptionButton(caption, parent), name, left, top, width, height);
    // Enter presses the button that has the focus; elsewhere it presses Go.
    b->setAutoDefault(true);
    return b;
}

} // namespace

// The dispatcher is given *m_browser, so m_browser must stay declared before m_dispatcher in the
// class: members are initialised in that order, whatever the order written here.
Form1::Form1(App& app)
    : QWidget(nullptr), m_app(app), m_browser(app.services().makeBrowser(this)),
      m_dispatcher(app, *m_browser)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kInitialCaption);
    // The window is not visible yet, so Qt holds the resize event back until it is shown.
    // Form_Resize() therefore never meets the child pointers before they are set.
    resize(twips(kClientWidth), twips(kClientHeight));
    // The layout's narrow button column is made for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    Label2 = label(this, "Label2", QStringLiteral("Site"), 0, 0, 495, 255);
    lblCurrent = label(this, "lblCurrent", QStringLiteral("0"), 360, 0, 375, 255);
    Label3 = label(this, "Label3", QStringLiteral("of"), 0, 240, 375, 255);
    lblTotal = label(this, "lblTotal", QString(), 360, 240, 375, 255);
    btnGo = button(this, "btnGo", QStringLiteral("Go:"), 840, 0, 735, 285);
    // In a plain QWidget this does not make Enter press Go, since that is QDialog's work;
    // keyPressEvent() does it here.
    btnGo->setDefault(true);
    tbxURL = placed(new QLineEdit(this), "tbxURL", 1560, 0, 13215, 285);
    wb1 = placed(m_browser->widget(), "wb1", 840, 320, 13935, 9050);
    btnPrevious = button(this, "btnPrevious", QStringLiteral("&Previous       Site"), 0, 600);
    btnNext = button(this, "btnNext", QStringLiteral("&Next Site"), 0, 1080);
    btnHome = button(this, "btnHome", QStringLiteral("&Home"), 0, 1800);
    btnBack = button(this, "btnBack", QStringLiteral("&Back"), 0, 2280);
    btnForward = button(this, "btnForward", QStringLiteral("&Forward"), 0, 2760);
    btnStop = button(this, "btnStop", QStringLiteral("&Stop"), 0, 3240);
    btnSearch = button(this, "btnSearch", QStringLiteral("S&earch"), 0, 3720);
    btnRefresh = button(this, "btnRefresh", QStringLiteral("&Refresh"), 0, 4200);
    btnConfigure = button(this, "btnConfigure", QStringLiteral("Configure   &Article"), 0, 4920);
    Command3 = button(this, "Command3", QStringLiteral("&Configure Account"), 0, 5400);
    Command2 = button(this, "Command2", QStringLiteral("He&lp"), 0, 5880);
    Label1 =
        new LinkLabel(QStringLiteral("Click here to report a bad site or add a new one"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(0, 6390, 825, 975));
    Label1->setWordWrap(true);
    Label1->setFocusPolicy(Qt::NoFocus);
    Command1 = button(this, "Command1", QStringLiteral("Exit"), 0, 7440);

    // Each call puts its second widget right after its first, so the calls must run from the front
    // of the chain to the back. The chain differs from the order of creation: the browser comes
    // late, just before Exit. A widget added in the middle needs the links on both its sides
    // changed.
    setTabOrder(btnGo, tbxURL);
    setTabOrder(tbxURL, btnPrevious);
    setTabOrder(btnPrevious, btnNext);
    setTabOrder(btnNext, btnHome);
    setTabOrder(btnHome, btnBack);
    setTabOrder(btnBack, btnForward);
    setTabOrder(btnForward, btnStop);
    setTabOrder(btnStop, btnSearch);
    setTabOrder(btnSearch, btnRefresh);
    setTabOrder(btnRefresh, btnConfigure);
    setTabOrder(btnConfigure, Command3);
    setTabOrder(Command3, Command2);
    setTabOrder(Command2, wb1);
    setTabOrder(wb1, Command1);

    connect(btnGo, &QPushButton::clicked, this, &Form1::btnGo_Click);
    connect(tbxURL, &QLineEdit::returnPressed, this, &Form1::btnGo_Click);
    connect(btnPrevious, &QPushButton::clicked, this, &Form1::btnPrevious_Click);
    connect(btnNext, &QPushButton::clicked, this, &Form1::btnNext_Click);
    connect(btnHome, &QPushButton::clicked, this, &Form1::btnHome_Click);
    connect(btnBack, &QPushButton::clicked, this, &Form1::btnBack_Click);
    connect(btnForward, &QPushButton::clicked, this, &Form1::btnForward_Click);
    connect(btnStop, &QPushButton::clicked, this, &Form1::btnStop_Click);
    connect(btnSearch, &QPushButton::clicked, this, &Form1::btnSearch_Click);
    connect(btnRefresh, &QPushButton::clicked, this, &Form1::btnRefresh_Click);
    connect(btnConfigure, &QPushButton::clicked, this, &Form1::btnConfigure_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Label1, &LinkLabel::clicked, this, &Form1::Label1_Click);
    connect(m_browser.get(), &Browser::documentComplete, this, &Form1::wb1_DocumentComplete);
    connect(m_browser.get(), &Browser::titleChange, this, &Form1::wb1_TitleChange);
    // The slot answers through int references, so this connection has to stay direct; a queued one
    // could not bring the values back.
    connect(m_browser.get(), &Browser::clientToHostWindow, this, &Form1::wb1_ClientToHostWindow);
    connect(m_browser.get(), &Browser::historyChanged, this, &Form1::updateHistoryButtons);
    // No history signal has come yet, so the two buttons get their first state here.
    updateHistoryButtons();
}

// Defined here because the header only declares Browser, and deleting it through unique_ptr needs
// the full type. The dispatcher is destroyed before the browser it was given.
Form1::~Form1() = default;

void Form1::Form_Load()
{
    runStartup(m_app, *this);
}

// At the design size of 14775 by 9390 the outer size is 14895 by 9795. That gives the browser
// 13935 by 9050 and the address box 13215, the same numbers the constructor uses. It also runs
// when the window is first shown, so form2(), form3() and frmAbout() must be usable by then.
void Form1::Form_Resize()
{
    // Outer sizes, reckoned with the design frame. Each step on its own: one
    // that would give a negative size is skipped.
    const int outerWidth = toTwips(width()) + kFrameWidth;
    const int outerHeight = toTwips(height()) + kFrameHeight;
    if (const int w = outerWidth - 960; w >= 0)
        wb1->resize(twips(w), wb1->height());
    if (const int h = outerHeight - 745; h >= 0)
        wb1->resize(wb1->width(), twips(h));
    if (const int w = outerWidth - 1680; w >= 0)
        tbxURL->resize(twips(w), tbxURL->height());
    // The other windows vanish on each resize or change of window state, not only when the window
    // is minimised.
    m_app.form2().hide();
    m_app.form3().hide();
    m_app.frmAbout().hide();
}

void Form1::Form_Unload()
{
    m_app.shutdown();
}

void Form1::btnNext_Click()
{
    SiteListBox& list = *m_app.form2().List1;
    const int position = list.selectedIndex();
    const int count = list.count();
    // Refuses at the last entry and also on an empty list, where position -1 and count 0 give 0 >=
    // 0.
    if (position + 1 >= count) {
        m_app.services().toolkit.beep();
        return;
    }
    // Positions count from 0 and the label from 1: going on from position 1 selects 2 and shows
    // "3". If nothing is selected, -1 leads to entry 0, shown as "1".
    list.setSelectedIndex(position + 1);
    m_browser->navigate(list.entry(position + 1));
    lblCurrent->setText(QString::number(position + 2));
    lblTotal->setText(QString::number(count));
}

void Form1::btnPrevious_Click()
{
    SiteListBox& list = *m_app.form2().List1;
    const int position = list.selectedIndex();
    // True for position 0 and for -1, so the first entry and a list without a selection both beep.
    if (position - 1 <= -1) {
        m_app.services().toolkit.beep();
        return;
    }
    list.setSelectedIndex(position - 1);
    m_browser->navigate(list.entry(position - 1));
    // The new position is one less than the old, and its number from 1 is one more than that,
    // hence the old value itself: from position 3 the selection goes to 2 and the label shows "3".
    lblCurrent->setText(QString::number(position));
    lblTotal->setText(QString::number(list.count()));
}

// A refused address only beeps and stays in the box, where it can be corrected.
void Form1::btnGo_Click()
{
    if (!m_browser->navigate(tbxURL->text()))
        m_app.services().toolkit.beep();
}

void Form1::btnHome_Click()
{
    m_browser->goHome();
}

void Form1::btnBack_Click()
{
    m_browser->goBack();
}

void Form1::btnForward_Click()
{
    m_browser->goForward();
}

void Form1::btnStop_Click()
{
    m_browser->stop();
}

void Form1::btnSearch_Click()
{
    m_browser->goSearch();
}

void Form1::btnRefresh_Click()
{
    m_browser->refresh();
}

void Form1::btnConfigure_Click()
{
    Form2& form = m_app.form2();
    // show() does nothing for a window that is already visible, so raising and activating are what
    // bring it out from behind this one.
    form.show();
    form.raise();
    form.activateWindow();
}

void Form1::Command3_Click()
{
    Form3& form = m_app.form3();
    form.show();
    form.raise();
    form.activateWindow();
}

void Form1::Command2_Click()
{
    FrmAbout& form = m_app.frmAbout();
    form.show();
    form.raise();
    form.activateWindow();
}

void Form1::Command1_Click()
{
    m_app.shutdown();
}

void Form1::Label1_Click()
{
    // The path begins with a slash, which relies on makerHost ending without one, as
    // normalizedMakerHost() leaves it.
    OpenLink(m_app.settings().makerHost + QStringLiteral("/phpBB2/viewtopic.php?p=58#58"));
}

void Form1::OpenLink(const QString& url)
{
    m_app.services().shell.openUrl(url);
}

void Form1::wb1_DocumentComplete(const QString& url)
{
    // Read again from the list, because the selection can have changed since the page was asked
    // for.
    lblCurrent->setText(QString::number(m_app.form2().List1->selectedIndex() + 1));
    tbxURL->setText(url);
    // Comes last, so the labels and the address box already show this page when the dispatcher
    // acts on it.
    m_dispatcher.handle(url);
}

void Form1::wb1_TitleChange(const QString& title)
{
    setWindowTitle(title);
}

// Puts the browser back to its design place and reports that size through the references in twips,
// not pixels.
void Form1::wb1_ClientToHostWindow(int& cx, int& cy)
{
    wb1->setGeometry(twipsRect(840, 320, 13935, 9050));
    cx = 13935;
    cy = 9050;
}

void Form1::updateHistoryButtons()
{
    // Back and Forward with nowhere to go would be refused: offer neither.
    btnBack->setEnabled(m_browser->canGoBack());
    btnForward->setEnabled(m_browser->canGoForward());
}

void Form1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void Form1::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising and restoring change the window's size as well.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void Form1::closeEvent(QCloseEvent* event)
{
    // Every way the main window closes runs the same shutdown; it never
    // cancels the closing.
    event->accept();
    // The flag is set before the call, so a further close event, even one set off by the shutdown
    // itself, does not run Form_Unload() from here again.
    if (!m_unloading) {
        m_unloading = true;
        Form_Unload();
    }
}

void Form1::keyPressEvent(QKeyEvent* event)
{
    // Go is the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Reached when the widget with the focus has left Enter unhandled. Returning without the
        // base class keeps the key from going further.
        btnGo_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quillcast
