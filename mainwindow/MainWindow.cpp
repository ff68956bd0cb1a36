#include "mainwindow/MainWindow.h"

#include "automation/SubmissionRecorder.h"
#include "browser/Browser.h"
#include "models/SiteList.h"
#include "models/StatusLine.h"
#include "platform/Shell.h"
#include "platform/Toolkit.h"
#include "widgets/Accessibility.h"
#include "widgets/AltTypingGuard.h"
#include "widgets/CaptionButton.h"
#include "widgets/FittedLabel.h"
#include "widgets/LinkLabel.h"
#include "widgets/LoadingBar.h"
#include "widgets/Placement.h"
#include "widgets/ReadableFace.h"
#include "widgets/Twips.h"
#include "widgets/WindowPlacement.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <cmath>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShortcut>

namespace quillcast {

namespace {

const char* const kInitialCaption = QT_TRANSLATE_NOOP(
    "quillcast::MainWindow",
    "Quillcast - Article Dashboard Semi-Autonomous Article Submission Application");

//: The place in the site list. Shown on two rows, split where the numbers
//: stand: "Site 5" above "of 300".
const char* const kPositionSentence = QT_TRANSLATE_NOOP("quillcast::MainWindow", "Site %1 of %2");

// The browser's design place, in twips: the size the page asks the host
// for is this one too. Its left edge is where the Go button starts.
constexpr int kBrowserLeft = 840;
constexpr int kBrowserTop = 320;
constexpr int kBrowserWidth = 13935;
constexpr int kBrowserHeight = 9050 - MainWindow::kStripHeight;

// What the address box shows for a page: the program's built-in pages
// (the start page) have an address of its resources, which means nothing
// to the author and could not be typed back in; the box stays empty there.
QString shownAddress(const QString& url)
{
    return url.startsWith(QLatin1String("qrc:"), Qt::CaseInsensitive) ? QString() : url;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height)
{
    return placed(new QLabel(text, parent), name, left, top, width, height);
}

CaptionButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                      int width = 820, int height = 495)
{
    auto* b = placed(new CaptionButton(caption, parent), name, left, top, width, height);
    // Enter presses the button that has the focus; elsewhere it presses Go.
    b->setAutoDefault(true);
    return b;
}

} // namespace

MainWindow::MainWindow(const Settings& settings, Toolkit& toolkit, Shell& shell,
                       PageContext pageContext, Hooks hooks)
    : QWidget(nullptr), m_settings(settings), m_toolkit(toolkit), m_shell(shell),
      m_hooks(std::move(hooks)), m_browser(m_hooks.makeBrowser(this)),
      m_dispatcher(std::move(pageContext), *m_browser)
{
    setObjectName(QStringLiteral("MainWindow"));
    setAccessibleWindowRole(this, WindowRole::Window);
    setWindowTitle(tr(kInitialCaption));
    resize(twips(kClientWidth), twips(kClientHeight));
    // The layout's narrow button column is made for an 8-point face.
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);

    // The position is one sentence with its numbers inside; the design
    // shows it on two rows, split where the numbers stand.
    const QStringList rows = positionRows();
    siteCaption = label(this, "siteCaption", rows.value(0), 0, 0, 495, 255);
    // The position and the count run up to five digits: they may use the
    // width of the button column, and their face shrinks where even that is
    // too narrow.
    currentLabel =
        placed(new FittedLabel(QStringLiteral("0"), this), "currentLabel", 360, 0, 825 - 360, 255);
    ofCaption = label(this, "ofCaption", rows.value(1), 0, 240, 375, 255);
    totalLabel = placed(new FittedLabel(QString(), this), "totalLabel", 360, 240, 825 - 360, 255);
    goButton = button(this, "goButton", tr("&Go:"), kBrowserLeft, 0, 735, 285);
    goButton->setDefault(true);
    addressEdit = placed(new QLineEdit(this), "addressEdit", 1560, 0, 13215, 285);
    browserView = placed(m_browser->widget(), "browserView", kBrowserLeft, kBrowserTop,
                         kBrowserWidth, kBrowserHeight);
    previousSiteButton = button(this, "previousSiteButton", tr("&Previous       Site"), 0, 600);
    nextSiteButton = button(this, "nextSiteButton", tr("&Next Site"), 0, 1080);
    homeButton = button(this, "homeButton", tr("&Home"), 0, 1800);
    backButton = button(this, "backButton", tr("&Back"), 0, 2280);
    forwardButton = button(this, "forwardButton", tr("&Forward"), 0, 2760);
    stopButton = button(this, "stopButton", tr("&Stop"), 0, 3240);
    searchButton = button(this, "searchButton", tr("S&earch"), 0, 3720);
    reloadButton = button(this, "reloadButton", tr("&Refresh"), 0, 4200);
    configureArticleButton =
        button(this, "configureArticleButton", tr("Configure   &Article"), 0, 4920);
    configureAccountButton =
        button(this, "configureAccountButton", tr("&Configure Account"), 0, 5400);
    helpButton = button(this, "helpButton", tr("He&lp"), 0, 5880);
    reportSiteLink = new LinkLabel(tr("Click here to report a bad site or add a new one"), this);
    reportSiteLink->setObjectName(QStringLiteral("reportSiteLink"));
    reportSiteLink->setGeometry(twipsRect(0, 6390, 825, 975));
    reportSiteLink->setWordWrap(true);
    exitButton = button(this, "exitButton", tr("E&xit"), 0, 7440);
    loadingBar = new LoadingBar(browserView, this);
    loadingBar->setObjectName(QStringLiteral("loadingBar"));
    statusStrip = placed(new QWidget(this), "statusStrip", kBrowserLeft,
                         kBrowserTop + kBrowserHeight, kBrowserWidth, kStripHeight);
    statusLabel = new QLabel(statusStrip);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    // What a page said is shown as written, never as markup.
    statusLabel->setTextFormat(Qt::PlainText);
    statusLabel->setAccessibleName(tr("Status"));
    // A long line is cut at the strip's end, not let widen the strip; its
    // tooltip holds it whole.
    statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    unsavedNotice =
        new QLabel(tr("Pages are filled with article changes that are not saved."), statusStrip);
    unsavedNotice->setObjectName(QStringLiteral("unsavedNotice"));
    saveArticleButton = new QPushButton(tr("Sa&ve Article"), statusStrip);
    saveArticleButton->setObjectName(QStringLiteral("saveArticleButton"));
    saveArticleButton->setAccessibleName(tr("Save the article"));
    saveArticleButton->setAccessibleDescription(unsavedNotice->text());
    saveArticleButton->setAutoDefault(true);
    auto* stripLayout = new QHBoxLayout(statusStrip);
    stripLayout->setSizeConstraint(QLayout::SetNoConstraint);
    stripLayout->setContentsMargins(4, 0, 0, 0);
    stripLayout->addWidget(statusLabel, 1);
    stripLayout->addWidget(unsavedNotice);
    stripLayout->addWidget(saveArticleButton);
    // Whole from the start, though hidden: the layout sizes only what it
    // shows.
    unsavedNotice->resize(unsavedNotice->sizeHint());
    saveArticleButton->resize(saveArticleButton->sizeHint());
    unsavedNotice->hide();
    saveArticleButton->hide();

    // A long language's word may not fit the button column even at the
    // buttons' smallest face: the column then grows by as much, and the Go
    // button, the address box and the browser move over to make room.
    int widening = 0;
    for (CaptionButton* b :
         {previousSiteButton, nextSiteButton, homeButton, backButton, forwardButton, stopButton,
          searchButton, reloadButton, configureArticleButton, configureAccountButton, helpButton,
          exitButton})
        widening = qMax(widening, b->narrowestWidth() - b->width());
    // The numbers stand after the position's captions, which a long
    // language may need more room for than the design gives even at the
    // smallest readable face: the numbers then move right, the column with
    // them.
    QFont readable = font();
    readable.setPointSizeF(smallestReadable(readable.pointSizeF()));
    const QFontMetricsF metrics(readable);
    const int captionsNeed =
        int(std::ceil(qMax(metrics.horizontalAdvance(siteCaption->text()),
                           metrics.horizontalAdvance(ofCaption->text())))) +
        4;
    const int numbersMove = qMax(0, captionsNeed - currentLabel->x());
    widening = qMax(widening, numbersMove);
    if (widening > 0) {
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->x() >= goButton->x())
                w->move(w->x() + widening, w->y());
            else if (w == currentLabel || w == totalLabel)
                w->setGeometry(w->x() + numbersMove, w->y(),
                               w->width() + widening - numbersMove, w->height());
            else
                w->resize(w->width() + widening, w->height());
        }
    }

    // What screen readers say. The four labels of the position read as one
    // text through the box that holds them, named anew whenever a number
    // changes; the box sits at the window's corner, so the labels keep
    // their places.
    positionBox = new QWidget(this);
    positionBox->setObjectName(QStringLiteral("positionBox"));
    positionBox->setGeometry((siteCaption->geometry() | currentLabel->geometry() |
                              ofCaption->geometry() | totalLabel->geometry())
                                 .united(QRect(0, 0, 1, 1)));
    for (QLabel* part :
         std::initializer_list<QLabel*>{siteCaption, currentLabel, ofCaption, totalLabel}) {
        const QRect place = part->geometry().translated(-positionBox->pos());
        part->setParent(positionBox);
        part->setGeometry(place);
        part->show();
    }
    positionBox->lower();
    const auto namePosition = [this] {
        positionBox->setAccessibleName(
            tr(kPositionSentence).arg(currentLabel->text(), totalLabel->text()));
    };
    namePosition();
    connect(currentLabel, &FittedLabel::textChanged, this, namePosition);
    connect(totalLabel, &FittedLabel::textChanged, this, namePosition);
    goButton->setAccessibleName(spokenCaption(goButton->caption()));
    addressEdit->setAccessibleName(tr("Address"));
    browserView->setAccessibleName(tr("Web page"));

    // Smaller than this, the column of buttons would be cut off; the layout
    // rule still governs the browser and the address box.
    QRect column;
    for (QWidget* w : std::initializer_list<QWidget*>{
             siteCaption, currentLabel, ofCaption, totalLabel, previousSiteButton, nextSiteButton,
             homeButton, backButton, forwardButton, stopButton, searchButton, reloadButton,
             configureArticleButton, configureAccountButton, helpButton, reportSiteLink,
             exitButton})
        column |= w->geometry();
    setMinimumSize(column.right() + 1, column.bottom() + 1);
    fitToScreen(this);

    m_tabOrder = {goButton,
                  addressEdit,
                  previousSiteButton,
                  nextSiteButton,
                  homeButton,
                  backButton,
                  forwardButton,
                  stopButton,
                  searchButton,
                  reloadButton,
                  configureArticleButton,
                  configureAccountButton,
                  helpButton,
                  browserView,
                  exitButton};
    // The strip's Save, when shown, follows the browser it lies under.
    m_tabOrder.insert(m_tabOrder.indexOf(exitButton), saveArticleButton);
    // The report link is a stop of its own, where it stands: just above Exit.
    m_tabOrder.insert(m_tabOrder.indexOf(exitButton), reportSiteLink);
    setTabOrderChain(m_tabOrder);

    connect(goButton, &QPushButton::clicked, this, &MainWindow::goToAddress);
    connect(addressEdit, &QLineEdit::returnPressed, this, &MainWindow::goToAddress);
    connect(previousSiteButton, &QPushButton::clicked, this, &MainWindow::previousSite);
    connect(nextSiteButton, &QPushButton::clicked, this, &MainWindow::nextSite);
    connect(homeButton, &QPushButton::clicked, this, &MainWindow::goHome);
    connect(backButton, &QPushButton::clicked, this, &MainWindow::goBack);
    connect(forwardButton, &QPushButton::clicked, this, &MainWindow::goForward);
    connect(stopButton, &QPushButton::clicked, this, &MainWindow::stopLoading);
    connect(searchButton, &QPushButton::clicked, this, &MainWindow::goSearch);
    connect(reloadButton, &QPushButton::clicked, this, &MainWindow::reload);
    connect(configureArticleButton, &QPushButton::clicked, this, &MainWindow::showArticleEditor);
    connect(configureAccountButton, &QPushButton::clicked, this,
            &MainWindow::showRegistrationWindow);
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::showAboutWindow);
    connect(exitButton, &QPushButton::clicked, this, &MainWindow::exitProgram);
    connect(reportSiteLink, &LinkLabel::clicked, this, &MainWindow::reportSite);
    connect(saveArticleButton, &QPushButton::clicked, this, &MainWindow::saveArticle);
    if (m_hooks.statusLine)
        connect(&m_hooks.statusLine(), &StatusLine::changed, this, &MainWindow::showStatus);
    connect(m_browser.get(), &Browser::documentComplete, this, &MainWindow::onDocumentComplete);
    connect(m_browser.get(), &Browser::titleChange, this, &MainWindow::onTitleChange);
    connect(m_browser.get(), &Browser::formPosted, this,
            [this](const QString& url, const QString& fromUrl) {
                m_hooks.recorder().formPosted(url, fromUrl);
                m_dispatcher.formPosted(url, fromUrl);
            });
    connect(m_browser.get(), &Browser::authorInput, this, [this] { m_dispatcher.authorActed(); });
    connect(m_browser.get(), &Browser::choiceSent, this,
            [this](const QString& fromUrl, const QString& action, const QString& name,
                   const QString& value, const QString& text) {
                m_hooks.recorder().choiceSent(fromUrl, action, name, value, text);
            });
    connect(m_browser.get(), &Browser::navigationEnded, this,
            [this](const QString& url, int httpStatus, const QString& problem) {
                m_hooks.recorder().navigationEnded(url, httpStatus, problem);
            });
    auto* nextUnsubmittedShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_U), this);
    nextUnsubmittedShortcut->setObjectName(QStringLiteral("nextUnsubmittedShortcut"));
    connect(nextUnsubmittedShortcut, &QShortcut::activated, this, &MainWindow::nextUnsubmittedSite);
    nextSiteButton->setToolTip(tr("Ctrl+U: the next site without a submission"));
    // Ctrl+L, F6 and Alt+D go to the address box, as in the common browsers.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::Key_F6),
                                     QKeySequence(Qt::ALT | Qt::Key_D)}) {
        auto* toAddress = new QShortcut(keys, this);
        connect(toAddress, &QShortcut::activated, this, &MainWindow::focusAddress);
    }
    describeControls();
    connect(m_browser.get(), &Browser::clientToHostWindow, this, &MainWindow::onHostSizeRequest);
    connect(m_browser.get(), &Browser::historyChanged, this, &MainWindow::updateHistoryButtons);
    connect(m_browser.get(), &Browser::loadStarted, this, &MainWindow::onLoadStarted);
    connect(m_browser.get(), &Browser::loadProgress, loadingBar, &LoadingBar::setProgress);
    connect(m_browser.get(), &Browser::loadEnded, loadingBar, &LoadingBar::finish);
    updateHistoryButtons();
    AltTypingGuard::protect(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::focusAddress()
{
    addressEdit->setFocus(Qt::ShortcutFocusReason);
    addressEdit->selectAll();
}

void MainWindow::describeControls()
{
    // What each control does, for screen readers to say after its name.
    const std::initializer_list<std::pair<QWidget*, QString>> descriptions = {
        {positionBox, tr("Your place in the site list")},
        {goButton, tr("Opens the address typed in the address box")},
        {addressEdit, tr("The address of the page shown; type one and press Enter to open it")},
        {browserView, tr("The site's page, where Quillcast fills in the forms")},
        {previousSiteButton, tr("Opens the site before this one in the list")},
        {nextSiteButton, tr("Opens the next site in the list; Ctrl+U opens the next site "
                            "without a submission of the article")},
        {homeButton, tr("Opens the start page")},
        {backButton, tr("Goes back to the page before")},
        {forwardButton, tr("Goes forward to the page after")},
        {stopButton, tr("Stops loading the page")},
        {searchButton, tr("Opens the search page")},
        {reloadButton, tr("Loads the page again")},
        {configureArticleButton, tr("Opens the article and the site list")},
        {configureAccountButton, tr("Opens the registration details")},
        {helpButton, tr("Shows the help and what Quillcast is")},
        {reportSiteLink, tr("Opens the forum page to report a bad site or add a new one")},
        {exitButton, tr("Ends Quillcast, asking first about changes not saved")},
    };
    for (const auto& [control, description] : descriptions)
        control->setAccessibleDescription(description);
}

QStringList MainWindow::positionRows()
{
    // The first row ends with the place's number, the second with the
    // count: the captions are what stands before each.
    const QString sentence = tr(kPositionSentence);
    const qsizetype first = sentence.indexOf(QLatin1String("%1"));
    const qsizetype second = sentence.indexOf(QLatin1String("%2"));
    if (first < 0 || second < first)
        return {sentence.left(qMax<qsizetype>(0, first)).trimmed(), QString()};
    return {sentence.left(first).trimmed(), sentence.mid(first + 2, second - first - 2).trimmed()};
}

void MainWindow::startUp()
{
    m_hooks.startUp(*this);
}

void MainWindow::applyLayout()
{
    // Outer sizes, reckoned with the design frame. Each step on its own: one
    // that would give a negative size is skipped.
    const int outerWidth = toTwips(width()) + kFrameWidth;
    const int outerHeight = toTwips(height()) + kFrameHeight;
    // How much a widened button column took from the browser's side.
    const int widening = toTwips(goButton->x()) - kBrowserLeft;
    if (const int w = outerWidth - 960 - widening; w >= 0)
        browserView->resize(twips(w), browserView->height());
    if (const int h = outerHeight - 745 - kStripHeight; h >= 0)
        browserView->resize(browserView->width(), twips(h));
    if (const int w = outerWidth - 1680 - widening; w >= 0)
        addressEdit->resize(twips(w), addressEdit->height());
    placeStrip();
    m_hooks.laidOut();
}

void MainWindow::placeStrip()
{
    // The browser gave the strip its height: the strip lies under it.
    const QRect browser = browserView->geometry();
    statusStrip->setGeometry(browser.left(), browser.bottom() + 1, browser.width(),
                             twips(kStripHeight));
}

void MainWindow::showUnsavedNotice(bool shown)
{
    unsavedNotice->setVisible(shown);
    saveArticleButton->setVisible(shown);
}

void MainWindow::saveArticle()
{
    if (m_hooks.saveArticle)
        m_hooks.saveArticle();
}

void MainWindow::say(const QString& text)
{
    if (m_hooks.statusLine)
        m_hooks.statusLine().say(text);
}

void MainWindow::showStatus(const QString& text)
{
    statusLabel->setText(text);
    statusLabel->setToolTip(text.toHtmlEscaped());
    // Screen readers are told of the new line as a live region would tell
    // it, even when it repeats the last one: the label's name is the line,
    // and the change is announced.
    statusLabel->setAccessibleName(text);
    QAccessibleEvent changed(statusLabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(statusLabel, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void MainWindow::unload()
{
    m_hooks.shutdown();
}

void MainWindow::showPosition()
{
    const SiteList& list = m_hooks.siteList();
    currentLabel->setText(QString::number(list.shownPosition()));
    totalLabel->setText(QString::number(list.count()));
}

void MainWindow::nextSite()
{
    SiteList& list = m_hooks.siteList();
    stepTo(list, list.nextIndex(), tr("The end of the list: there is no site after this one."));
}

void MainWindow::nextUnsubmittedSite()
{
    SiteList& list = m_hooks.siteList();
    stepTo(list, m_hooks.nextUnsubmitted(list.nextIndex() - 1),
           tr("The end of the list: every site after this one has the article."));
}

void MainWindow::previousSite()
{
    SiteList& list = m_hooks.siteList();
    stepTo(list, list.previousIndex(),
           tr("The start of the list: there is no site before this one."));
}

void MainWindow::stepTo(SiteList& list, int target, const QString& none)
{
    // Past either end of the list there is no site: a beep, and the place
    // stays where it is.
    if (target < 0 || target >= list.count()) {
        m_toolkit.beep();
        say(none);
        return;
    }
    list.setSelectedIndex(target);
    openSite(list.entry(target));
    currentLabel->setText(QString::number(target + 1));
    totalLabel->setText(QString::number(list.count()));
}

void MainWindow::openSite(const QString& entry)
{
    // The position stays on an entry that cannot be opened, so that the
    // author can find and delete it.
    if (!isSiteAddress(entry) || !m_browser->navigate(entry)) {
        m_toolkit.beep();
        say(tr("This entry is no web address and cannot be opened: %1").arg(entry));
    }
}

void MainWindow::goToAddress()
{
    if (!m_browser->navigate(addressEdit->text()))
        m_toolkit.beep();
}

void MainWindow::goHome()
{
    m_browser->goHome();
}

void MainWindow::goBack()
{
    m_browser->goBack();
}

void MainWindow::goForward()
{
    m_browser->goForward();
}

void MainWindow::stopLoading()
{
    m_browser->stop();
}

void MainWindow::goSearch()
{
    m_browser->goSearch();
}

void MainWindow::reload()
{
    m_browser->refresh();
}

void MainWindow::showArticleEditor()
{
    m_hooks.showArticleEditor();
}

void MainWindow::showRegistrationWindow()
{
    m_hooks.showRegistrationWindow();
}

void MainWindow::showAboutWindow()
{
    m_hooks.showAboutWindow();
}

void MainWindow::exitProgram()
{
    if (m_hooks.confirmExit())
        m_hooks.shutdown();
}

void MainWindow::reportSite()
{
    openLink(m_settings.makerHost + QStringLiteral("/phpBB2/viewtopic.php?p=58#58"));
}

void MainWindow::openLink(const QString& url)
{
    m_shell.openUrl(url);
}

void MainWindow::onDocumentComplete(const QString& url, bool topLevel)
{
    currentLabel->setText(QString::number(m_hooks.siteList().shownPosition()));
    addressEdit->setText(shownAddress(url));
    m_hooks.recorder().documentComplete(url, topLevel, m_browser->title());
    m_dispatcher.handle(url, topLevel);
}

void MainWindow::onTitleChange(const QString& title)
{
    m_pageTitle = title;
    showCaption();
}

void MainWindow::setArticleTitle(const QString& title)
{
    m_articleTitle = title.simplified();
    showCaption();
}

void MainWindow::showCaption()
{
    // Until a page has a title, the program's own caption stands.
    if (m_pageTitle.isEmpty())
        return;
    //: The main window's caption: the page's title, then the article's.
    setWindowTitle(m_articleTitle.isEmpty() ? m_pageTitle
                                            : tr("%1 - %2").arg(m_pageTitle, m_articleTitle));
}

void MainWindow::onLoadStarted(const QString& url)
{
    // The author sees at once where the browser is going.
    addressEdit->setText(shownAddress(url));
    loadingBar->start();
}

void MainWindow::onHostSizeRequest(int& cx, int& cy)
{
    browserView->setGeometry(twipsRect(kBrowserLeft, kBrowserTop, kBrowserWidth, kBrowserHeight));
    placeStrip();
    cx = kBrowserWidth;
    cy = kBrowserHeight;
}

void MainWindow::updateHistoryButtons()
{
    // Back and Forward with nowhere to go would be refused: offer neither.
    backButton->setEnabled(m_browser->canGoBack());
    forwardButton->setEnabled(m_browser->canGoForward());
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyLayout();
}

void MainWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Minimising and restoring change the window's size as well.
    if (event->type() == QEvent::WindowStateChange)
        applyLayout();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Every way the main window closes runs the same shutdown, once the
    // author has had the chance to save what is not saved.
    if (!m_unloading && !m_hooks.confirmExit()) {
        event->ignore();
        return;
    }
    event->accept();
    if (!m_unloading) {
        m_unloading = true;
        unload();
    }
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // The browser's page takes the focus through a child widget that the
    // browser makes later, which the widgets' own chain puts last.
    const QList<QWidget*>& order = m_tabOrder;
    const QWidget* focused = focusWidget();
    qsizetype at = -1;
    for (qsizetype i = 0; i < order.size() && focused; ++i) {
        if (order[i] == focused || order[i]->isAncestorOf(focused)) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return QWidget::focusNextPrevChild(next);
    for (qsizetype step = 1; step < order.size(); ++step) {
        const qsizetype n = order.size();
        QWidget* candidate = order[((at + (next ? step : -step)) % n + n) % n];
        if (candidate->isEnabled() && candidate->isVisible()) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Go is the window's default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        goToAddress();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace quillcast
