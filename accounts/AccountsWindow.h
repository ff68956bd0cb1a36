#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace quillcast {

class SecretClipboard;
class SitePasswords;
class Toolkit;

// The sites Quillcast made a password of its own for: where each sign-up
// stands, a way to put one site's password on the clipboard for a short
// while, and an export for a password manager. No password is ever shown:
// not in a cell, a tooltip or a text a screen reader is given.
class AccountsWindow : public QWidget
{
    Q_OBJECT

public:
    enum Column
    {
        SiteColumn,
        UserNameColumn,
        MadeColumn,
        StateColumn,
        Columns
    };

    // Shows the store and follows its changes; questions and the save-file
    // dialog go through the toolkit. Passwords are copied to `clipboard`,
    // which should outlive the window: a password copied just before the
    // window closes is still to be pasted. Without one the window makes
    // its own, which forgets the password when the window goes.
    AccountsWindow(SitePasswords& store, Toolkit& toolkit, SecretClipboard* clipboard = nullptr,
                   QWidget* parent = nullptr);
    ~AccountsWindow() override;

    // The name the export suggests, in the home folder.
    static QString exportFileName() { return QStringLiteral("quillcast-site-accounts.csv"); }

    // The id of the entry whose row is selected; empty when none is.
    QString selectedId() const;

    QLabel* noteLabel;
    QLabel* accountsCaption;
    QTableView* accountsTable;
    QLabel* emptyLabel;
    QLabel* setAsideLabel;
    QLabel* statusLabel;
    QPushButton* copyButton;
    QPushButton* exportButton;
    QPushButton* closeButton;

signals:
    // An export ended, written or not (the message said which); not when
    // the author said No or cancelled the save-file dialog.
    void exportEnded(bool written);

public slots:
    // Puts the selected entry's password on the clipboard, which forgets
    // it after a while.
    void copyPassword();
    // Asks, then asks where, then writes the readable entries as CSV there.
    void exportForPasswordManager();

private:
    void buildControls();
    void refresh();
    void selectId(const QString& id);
    void updateButtons();
    int readableCount() const;
    int clipboardSeconds() const;

    SitePasswords& m_store;
    Toolkit& m_toolkit;
    SecretClipboard* m_clipboard;
    QStandardItemModel* m_model;
};

} // namespace quillcast
