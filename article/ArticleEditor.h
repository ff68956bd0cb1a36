#pragma once

#include "article/ArticleChooser.h"
#include "models/ArticleFiles.h"
#include "platform/AppInfo.h"

#include "widgets/FittedLabel.h"
#include "widgets/Stretch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;

namespace quillcast {

class CaptionButton;
class LoadingBar;
class MultiLineBox;
class SiteListBox;
class Toolkit;

class ArticleLibrary;
class ArticleModel;
class SiteList;

// The article editor: shows and edits the article's five parts, with their
// length counters, and the site list with its count. The article and the
// list live in their models; the boxes show them and hand the author's
// edits over as they are made.
//
// Whoever creates the window calls load() right after constructing it.
class ArticleEditor : public QWidget
{
    Q_OBJECT
public:
    // What the window needs from the rest of the program.
    struct Hooks
    {
        std::function<void(const QString&)> openSite; // in the main window's browser
        // The feed reader, with the feed address: the feed replaces the list.
        std::function<void()> refreshFromFeed;
        // The journal's tools for the list; any may be left empty.
        std::function<void()> nextUnsubmitted;
        std::function<void()> checkSites;
        std::function<void()> removeDeadSites;
        std::function<void()> exportJournal;
        // The window came to the front: marks and counts may be stale.
        std::function<void()> activated;
        // Save & Close, or saveArticle(), wrote the article.
        std::function<void()> saved;
        // The window was put away (hidden or closed) at this client
        // geometry, which the next run may restore.
        std::function<void(const QRect&)> placeKept;
        // The window was shown or hidden (optional).
        std::function<void()> shownOrHidden;
        // What the row of the library's articles does.
        ArticleChooser::Hooks chooser;
    };

    ArticleEditor(const Settings& settings, Toolkit& toolkit, ArticleModel& article,
                  SiteList& sites, const ArticleLibrary& library, Hooks hooks,
                  QWidget* parent = nullptr);

    // The library's articles, the current one chosen, and their tools.
    ArticleChooser* articleChooser;
    QLabel* siteListCaption;
    SiteListBox* siteList;
    // Typing here shows only the entries that contain the text.
    QLabel* siteFilterCaption;
    QLineEdit* siteFilterEdit;
    QLabel* totalCaption;
    FittedLabel* totalLabel;
    CaptionButton* refreshListButton;
    QLabel* resumeTipLabel;
    QLabel* deleteTipLabel;
    QLabel* titleCaption;
    QLineEdit* titleEdit;
    QLabel* summaryCaption;
    MultiLineBox* summaryEdit;
    QLabel* bodyCaption;
    MultiLineBox* bodyEdit;
    QLabel* resourceCaption;
    MultiLineBox* resourceEdit;
    // What every article page gets after the resource box, shown so that
    // the author sees what will be published.
    QLabel* creditCaption;
    QLineEdit* creditEdit;
    QLabel* keywordsCaption;
    QLineEdit* keywordsEdit;
    QLabel* lengthCaption;
    FittedLabel* titleLengthLabel;
    FittedLabel* summaryLengthLabel;
    FittedLabel* bodyLengthLabel;
    FittedLabel* resourceLengthLabel;
    FittedLabel* keywordsLengthLabel;
    QPushButton* siteToolsButton;
    // The site list's own menu (a right-click, Shift+F10 or the Menu key).
    QMenu* siteListMenu;
    QAction* deleteEntryAction;
    QAction* nextUnsubmittedAction;
    QAction* checkSitesAction;
    QAction* removeDeadSitesAction;
    // The sites the author removed, which the feed does not add again.
    QAction* removedSitesAction;
    QAction* exportJournalAction;
    FittedLabel* submittedLabel;
    CaptionButton* saveButton;
    CaptionButton* cancelButton;
    // Along the top of each multi-line box while a long text goes into it.
    LoadingBar* summaryLoadingBar;
    LoadingBar* bodyLoadingBar;
    LoadingBar* resourceLoadingBar;

    // The window's size as designed: the least it is made, where the
    // screen has room for it.
    static QSize designSize();

    void load();
    void onActivate();
    void onMouseMove();
    // Save & Close: writes the site list and the five parts, then hides.
    // Returns false, with the window left open, when a file cannot be written.
    bool saveAndClose();
    // Writes the five parts as Save & Close does, the window left as it
    // is and the site list not written; false, the author told why, when a
    // file cannot be written.
    bool saveArticle();
    void cancel();
    void updateTitleLength();
    void updateSummaryLength();
    void updateBodyLength();
    void updateResourceLength();
    void updateKeywordsLength();
    void onSiteListKeyUp(int keyCode);
    // Asks whether to delete the selected entry, and deletes it on Ok.
    void deleteSelectedEntry();
    void resumeAtSelectedSite();
    void refreshList();
    // "Submitted: N of M" beside the tools.
    void setSubmittedCount(int submitted, int total);

    // Shows the text that article pages get after the resource box.
    void setCreditLine(const QString& text);

    // Shutdown closes the window for good; otherwise closing only hides it.
    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel, as in any dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether the folder may be written; tells the author when not.
    bool mayWrite();
    // Writes the five parts; tells the author when a file cannot be written.
    bool writeArticle();
    void tellSaveFailure(const QString& path, const QString& reason);
    // The part's box shows the model's text, and hands the author's edits
    // back to it.
    QWidget* partBox(ArticlePart part) const;
    void bindPart(ArticlePart part);
    void showPart(ArticlePart part);
    void takeEdit(ArticlePart part);
    void refreshSiteCount();
    void showSiteListMenu(const QPoint& position);
    void showRemovedSites();
    // How each control follows the window's size beyond the design.
    void stretchWithTheWindow();
    // Every item of the site list's menu, in its order.
    QMenu* makeSiteListMenu();

    const Settings& m_settings;
    Toolkit& m_toolkit;
    ArticleModel& m_article;
    SiteList& m_sites;
    Hooks m_hooks;
    StretchLayout m_stretch;
    bool m_closingForGood = false;
    // While a part's box is being given the model's text: its change is
    // not an edit of the author's.
    bool m_showingPart = false;
    // While an edit of the author's goes into the model.
    bool m_takingEdit = false;
};

} // namespace quillcast
