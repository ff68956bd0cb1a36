#pragma once

#include "automation/PageDispatcher.h"
#include "widgets/FittedLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

namespace quillcast {

class Browser;
class Shell;
class SiteList;
class StatusLine;
class SubmissionRecorder;
class Toolkit;
class CaptionButton;
class LinkLabel;
class LoadingBar;

// The main window: the embedded browser `browserView`, the stepping buttons and
// position labels, the browser toolbar and the address box. It steps
// through the site list it is given and shows its place.
//
// Whoever creates the window calls startUp() right after constructing it.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 14775; // twips
    static constexpr int kClientHeight = 9390; // twips
    // The strip along the bottom, under the browser, that holds the status
    // line and the notice of unsaved article changes.
    static constexpr int kStripHeight = 300; // twips
    // The frame the window's outer size is reckoned with: 60 twips at the
    // left, right and bottom, 345 for the caption bar and top frame.
    static constexpr int kFrameWidth = 120;
    static constexpr int kFrameHeight = 405;

    // What the window needs from the rest of the program.
    struct Hooks
    {
        // Makes the browser, whose widget is placed as `browserView`.
        std::function<std::unique_ptr<Browser>(QWidget* parent)> makeBrowser;
        // The start-up steps, once the window is made.
        std::function<void(MainWindow&)> startUp;
        // The layout is done: the other windows are hidden (made if need be).
        std::function<void()> laidOut;
        // Before the program ends: whether it may (see App::confirmExit()),
        // and the end of every window.
        std::function<bool()> confirmExit;
        std::function<void()> shutdown;
        std::function<void()> showArticleEditor;
        std::function<void()> showRegistrationWindow;
        std::function<void()> showAboutWindow;
        // The first entry after `position` with no submission, or -1.
        std::function<int(int position)> nextUnsubmitted;
        // The site list, with every entry its file holds.
        std::function<SiteList&()> siteList;
        // What the browser's pages did goes to the journal through it.
        std::function<SubmissionRecorder&()> recorder;
        // The line that says what Quillcast just did, shown in the strip.
        std::function<StatusLine&()> statusLine;
        // Saves the article's five files, as the editor's Save & Close
        // does; false when they could not be written (the author was told).
        std::function<bool()> saveArticle;
    };

    MainWindow(const Settings& settings, Toolkit& toolkit, Shell& shell, PageContext pageContext,
               Hooks hooks);
    ~MainWindow() override;

    Browser& browser() { return *m_browser; }

    QLabel* siteCaption;
    FittedLabel* currentLabel;
    QLabel* ofCaption;
    FittedLabel* totalLabel;
    CaptionButton* goButton;
    QLineEdit* addressEdit;
    QWidget* browserView;
    CaptionButton* previousSiteButton;
    CaptionButton* nextSiteButton;
    CaptionButton* homeButton;
    CaptionButton* backButton;
    CaptionButton* forwardButton;
    CaptionButton* stopButton;
    CaptionButton* searchButton;
    CaptionButton* reloadButton;
    CaptionButton* configureArticleButton;
    CaptionButton* configureAccountButton;
    CaptionButton* helpButton;
    LinkLabel* reportSiteLink;
    CaptionButton* exitButton;
    LoadingBar* loadingBar; // along the top of the browser while a page loads
    QWidget* statusStrip;   // under the browser
    QLabel* statusLabel;    // what Quillcast just did
    // At the strip's right end while pages are filled with article changes
    // that are not saved, with the button that saves them.
    QLabel* unsavedNotice;
    QPushButton* saveArticleButton;
    // Holds the four labels of the position, for screen readers to read as
    // one text ("Site 5 of 300").
    QWidget* positionBox;

    void startUp();
    // Shows or hides the notice of unsaved article changes and its button.
    void showUnsavedNotice(bool shown);
    // The caption names the article that pages are filled with.
    void setArticleTitle(const QString& title);
    // Shows the site list's position and count.
    void showPosition();
    void applyLayout();
    void unload();
    void nextSite();
    // Next Site to the next entry whose site has no submission of the
    // article; beeps at the end of the list.
    void nextUnsubmittedSite();
    // Opens a site-list entry; beeps for one that is no http or https address.
    void openSite(const QString& entry);
    void previousSite();
    void goToAddress();
    void goHome();
    void goBack();
    void goForward();
    void stopLoading();
    void goSearch();
    void reload();
    void showArticleEditor();
    void showRegistrationWindow();
    void showAboutWindow();
    void exitProgram();
    void reportSite();
    void onDocumentComplete(const QString& url, bool topLevel = true);
    void onTitleChange(const QString& title);
    void onHostSizeRequest(int& cx, int& cy);
    void onLoadStarted(const QString& url);
    void openLink(const QString& url);

    PageDispatcher& dispatcher() { return m_dispatcher; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab follow the design's order, the browser included.
    bool focusNextPrevChild(bool next) override;

private:
    void showCaption();
    // Selects the entry and opens its site; beeps when there is none, and
    // says `none`.
    void stepTo(SiteList& list, int target, const QString& none);
    void say(const QString& text);
    void placeStrip();
    // The status line's text, read by screen readers as it comes.
    void showStatus(const QString& text);
    void saveArticle();
    // Puts the focus in the address box with its text selected.
    void focusAddress();
    void describeControls();
    // The captions before the place's number and before the count.
    static QStringList positionRows();
    void updateHistoryButtons();

    const Settings& m_settings;
    Toolkit& m_toolkit;
    Shell& m_shell;
    Hooks m_hooks;
    // What the caption is made of.
    QString m_pageTitle;
    QString m_articleTitle;
    std::unique_ptr<Browser> m_browser;
    PageDispatcher m_dispatcher;
    bool m_unloading = false;
    // The order Tab follows, the browser between Help and Exit.
    QList<QWidget*> m_tabOrder;
};

} // namespace quillcast
