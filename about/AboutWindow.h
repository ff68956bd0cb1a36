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
// The creator runs load right after constructing the window; the
// constructor only builds the controls. Closing the window, by OK, Enter,
// Escape or its close box, deletes it (Qt::WA_DeleteOnClose), so hold it in
// a QPointer and create it anew on the next use.
//
// Controls are placed at their design positions in twips. Where the font in
// use needs more room than the design gives a label, the label grows and
// everything below it moves down; the links always continue the line of the
// text in front of them.
class AboutWindow : public QDialog
{
    Q_OBJECT
public:
    AboutWindow(const Settings& settings, Toolkit& toolkit, Shell& shell, Registry& registry,
                QWidget* parent = nullptr);

    // Sets the caption, the title and the version.
    void load();

    void ok();
    void showSystemInformation();
    void openMakerHome();
    void openDirectory();
    void openSoftwarePage();

    // Starts the system-information tool or tells the user that there is none.
    void startSystemInformation();
    // Reads the value SubKeyRef of the key KeyName below KeyRoot into KeyVal;
    // true when it was read.
    bool registryValue(Registry::Root KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                       QString& KeyVal);

    QLabel* iconLabel;
    QLabel* titleLabel;
    QLabel* providedByLabel;
    LinkLabel* softwareLink;
    QLabel* versionLabel;
    QLabel* descriptionLabel;
    LinkLabel* directoryLink;
    QLabel* instructionsCaption;
    QLabel* step1Label;
    QLabel* step2Label;
    QLabel* step3Label;
    QLabel* step4Label;
    QLabel* creditRequestLabel;
    QLabel* privacyLabel;
    QPushButton* okButton;
    QPushButton* systemInfoButton;
    QLabel* copyrightLabel;
    LinkLabel* makerHomeLink;
    std::array<QFrame*, 3> separators; // etched separators, top to bottom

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

    void openLink(const QString& address);
    void layoutControls();
    // Places the controls for the current face; returns how many pixels
    // the window had to grow beyond its design height.
    int placeControls();

    QString m_makerHost;
    Toolkit& m_toolkit;
    Shell& m_shell;
    Registry& m_registry;
    QList<Placement> m_design;
    bool m_built = false;
    bool m_layingOut = false;
    QFont m_baseFont; // the face given to the window, before any fitting
};

} // namespace quillcast
