#pragma once

#include "platform/AppInfo.h"

#include "widgets/FittedLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QAction;

namespace quillcast {

class CaptionButton;
class LoadingBar;
class MultiLineBox;
class SiteListBox;
class Toolkit;

// The article editor: the five parts of the article with their length
// counters, and the site list with its count. Its controls are the
// in-memory home of the article and the site list.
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
        // Save & Close is about to write the article: the files still hold
        // the article as it was saved before.
        std::function<void()> aboutToSave;
        // Save & Close wrote the list and the article.
        std::function<void()> saved;
    };

    ArticleEditor(const Settings& settings, Toolkit& toolkit, Hooks hooks,
                  QWidget* parent = nullptr);

    QLabel* siteListCaption;
    SiteListBox* siteList;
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
    QAction* nextUnsubmittedAction;
    QAction* checkSitesAction;
    QAction* removeDeadSitesAction;
    QAction* exportJournalAction;
    FittedLabel* submittedLabel;
    CaptionButton* saveButton;
    CaptionButton* cancelButton;
    // Along the top of each multi-line box while a long text goes into it.
    LoadingBar* summaryLoadingBar;
    LoadingBar* bodyLoadingBar;
    LoadingBar* resourceLoadingBar;

    void load();
    void onActivate();
    void onMouseMove();
    // Save & Close: writes the site list and the five parts, then hides.
    // Returns false, with the window left open, when a file cannot be written.
    bool saveAndClose();
    void cancel();
    void updateTitleLength();
    void updateSummaryLength();
    void updateBodyLength();
    void updateResourceLength();
    void updateKeywordsLength();
    void onSiteListKeyUp(int keyCode);
    void resumeAtSelectedSite();
    void refreshList();
    // "Submitted: N of M" beside the tools.
    void setSubmittedCount(int submitted, int total);

    // The text of a part's box, line breaks as CR LF.
    QString partText(int partIndex) const;
    // Reads the text of each box that holds a long document edited since
    // its text was last read, without holding the window meanwhile; the
    // boxes keep what was read, so that partText() then answers at once.
    void readLongTextsAside() const;
    void appendPartText(int partIndex, const QString& text);

    // Shows the text that article pages get after the resource box.
    void setCreditLine(const QString& text);
    // Whether the list or the article differ from what their files hold.
    bool siteListUnsaved() const;
    bool articleUnsaved() const;

    // Shutdown closes the window for good; otherwise closing only hides it.
    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape is Cancel, as in any dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshSiteCount();
    void showSiteListMenu(const QPoint& position);

    const Settings& m_settings;
    Toolkit& m_toolkit;
    Hooks m_hooks;
    bool m_closingForGood = false;
};

} // namespace quillcast
