#pragma once

#include "platform/AppInfo.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>

namespace quillcast {

class CaptionButton;
class MultiLineBox;
class SiteListBox;
class Toolkit;

// The article editor: the five parts of the article with their length
// counters, and the site list with its count. Its controls are the
// in-memory home of the article and the site list.
//
// Whoever creates the window calls Form_Load() right after constructing it.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    // What the window needs from the rest of the program.
    struct Hooks
    {
        std::function<void(const QString&)> navigate; // the main window's browser
        std::function<void()> refreshFromFeed;        // the feed reader, with the feed address
    };

    Form2(const Settings& settings, Toolkit& toolkit, Hooks hooks, QWidget* parent = nullptr);

    QLabel* Label1;
    SiteListBox* List1;
    QLabel* Label9;
    QLabel* Label10;
    CaptionButton* btnRefreshList;
    QLabel* Label8;
    QLabel* Label11;
    QLabel* Label2;
    QLineEdit* txtTitle;
    QLabel* Label3;
    MultiLineBox* txtSummary;
    QLabel* Label4;
    MultiLineBox* txtBody;
    QLabel* Label5;
    MultiLineBox* txtResource;
    QLabel* Label6;
    QLineEdit* txtKeywords;
    QLabel* Label7;
    QLabel* lblTitle;
    QLabel* lblSummary;
    QLabel* lblBody;
    QLabel* lblResource;
    QLabel* lblKeywords;
    CaptionButton* Command1;
    CaptionButton* Command2;

    void Form_Load();
    void Form_Activate();
    void Form_MouseMove();
    // Save & Close: writes the site list and the five parts, then hides.
    // Returns false, with the window left open, when a file cannot be written.
    bool Command1_Click();
    void Command2_Click();
    void txtTitle_Change();
    void txtSummary_Change();
    void txtBody_Change();
    void txtResource_Change();
    void txtKeywords_Change();
    void List1_KeyUp(int keyCode);
    void List1_DblClick();
    void btnRefreshList_Click();

    // The text of a part's box, line breaks as CR LF.
    QString partText(int partIndex) const;
    void appendPartText(int partIndex, const QString& text);

    // Shutdown closes the window for good; otherwise closing only hides it.
    void closeForGood();

protected:
    void closeEvent(QCloseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshSiteCount();

    const Settings& m_settings;
    Toolkit& m_toolkit;
    Hooks m_hooks;
    bool m_closingForGood = false;
};

} // namespace quillcast
