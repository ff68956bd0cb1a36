#pragma once

#include "platform/Registry.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <array>

namespace quillcast {

class LinkLabel;
class Shell;
class Toolkit;
struct Settings;

// "Version " and the three numbers, as the About window shows them.
QString aboutVersionText(int major, int minor, int revision);

// The About window: title, version, credits, instructions, three links to
// the maker's pages and a launcher for the system-information tool.
//
// The creator runs Form_Load right after constructing the window; the
// constructor only builds the controls. Closing the window, by OK, Enter,
// Escape or its close box, deletes it (Qt::WA_DeleteOnClose), so hold it in
// a QPointer and create it anew on the next use.
//
// Controls are placed at their design positions in twips. Where the font in
// use needs more room than the design gives a label, the label grows and
// everything below it moves down; the links always continue the line of the
// text in front of them.
class FrmAbout : public QDialog
{
    Q_OBJECT
public:
    FrmAbout(const Settings& settings, Toolkit& toolkit, Shell& shell, Registry& registry,
             QWidget* parent = nullptr);

    // Sets the caption, the title and the version.
    void Form_Load();

    void cmdOK_Click();
    void cmdSysInfo_Click();
    void Label3_Click();
    void Label4_Click();
    void Label5_Click();

    // Starts the system-information tool or tells the user that there is none.
    void StartSysInfo();
    // Reads the value SubKeyRef of the key KeyName below KeyRoot into KeyVal;
    // true when it was read.
    bool GetKeyValue(Registry::Root KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                     QString& KeyVal);

    QLabel* picIcon;
    QLabel* lblTitle;
    QLabel* Label2;
    LinkLabel* Label5;
    QLabel* lblVersion;
    QLabel* lblDescription;
    LinkLabel* Label4;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* Label8;
    QLabel* Label10;
    QLabel* Label11;
    QLabel* Label1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;
    QLabel* lblDisclaimer;
    LinkLabel* Label3;
    std::array<QFrame*, 3> Line1; // etched separators, top to bottom

public slots:
    // Escape presses OK.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Placement
    {
        QWidget* widget;
        int left, top, width, height; // twips
    };

    void OpenLink(const QString& address);
    void layoutControls();

    QString m_makerHost;
    Toolkit& m_toolkit;
    Shell& m_shell;
    Registry& m_registry;
    QList<Placement> m_design;
    bool m_built = false;
};

} // namespace quillcast
