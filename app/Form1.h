#pragma once

#include "automation/PageDispatcher.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace quillcast {

class App;
class Browser;
class CaptionButton;
class LinkLabel;

// The main window: the embedded browser `wb1`, the stepping buttons and
// position labels, the browser toolbar and the address box.
//
// Whoever creates the window calls Form_Load() right after constructing it.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kClientWidth = 14775; // twips
    static constexpr int kClientHeight = 9390; // twips
    // The frame the window's outer size is reckoned with: 60 twips at the
    // left, right and bottom, 345 for the caption bar and top frame.
    static constexpr int kFrameWidth = 120;
    static constexpr int kFrameHeight = 405;

    explicit Form1(App& app);
    ~Form1() override;

    Browser& browser() { return *m_browser; }

    QLabel* Label2;
    QLabel* lblCurrent;
    QLabel* Label3;
    QLabel* lblTotal;
    CaptionButton* btnGo;
    QLineEdit* tbxURL;
    QWidget* wb1;
    CaptionButton* btnPrevious;
    CaptionButton* btnNext;
    CaptionButton* btnHome;
    CaptionButton* btnBack;
    CaptionButton* btnForward;
    CaptionButton* btnStop;
    CaptionButton* btnSearch;
    CaptionButton* btnRefresh;
    CaptionButton* btnConfigure;
    CaptionButton* Command3;
    CaptionButton* Command2;
    LinkLabel* Label1;
    CaptionButton* Command1;

    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void btnNext_Click();
    void btnPrevious_Click();
    void btnGo_Click();
    void btnHome_Click();
    void btnBack_Click();
    void btnForward_Click();
    void btnStop_Click();
    void btnSearch_Click();
    void btnRefresh_Click();
    void btnConfigure_Click();
    void Command3_Click();
    void Command2_Click();
    void Command1_Click();
    void Label1_Click();
    void wb1_DocumentComplete(const QString& url);
    void wb1_TitleChange(const QString& title);
    void wb1_ClientToHostWindow(int& cx, int& cy);
    void OpenLink(const QString& url);

    PageDispatcher& dispatcher() { return m_dispatcher; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updateHistoryButtons();

    App& m_app;
    std::unique_ptr<Browser> m_browser;
    PageDispatcher m_dispatcher;
    bool m_unloading = false;
};

} // namespace quillcast
