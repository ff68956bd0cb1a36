#pragma once

#include "models/RegistrationFile.h"
#include "platform/AppInfo.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillcast {

class SecretStore;

// The registration-details window. Its controls hold the author's details in
// memory: the page automation reads them straight from the public members,
// whether the window is shown or hidden. The file "AuthorConfig.dll" in the
// data folder keeps them between runs.
//
// The constructor builds the window hidden and reads nothing: whoever
// creates the window calls loadDetails() right after constructing it, before
// anything reads the controls. Closing by the title-bar close box is left to
// the creator (discarding the window there loses the unsaved values, as it
// should).
class RegistrationWindow : public QWidget
{
    Q_OBJECT

public:
    RegistrationWindow(const Settings& settings, SecretStore& secrets, QWidget* parent = nullptr);

    // Account rows.
    QLineEdit* emailEdit;    // e-mail address, also the login user name
    QLineEdit* passwordEdit; // password, masked
    QLineEdit* penNameEdit;  // pen name
    // Postal rows.
    QLineEdit* firstNameEdit;  // first name
    QLineEdit* lastNameEdit;   // last name
    QLineEdit* address1Edit;   // address, first line
    QLineEdit* address2Edit;   // address, second line
    QLineEdit* cityEdit;       // city
    QLineEdit* stateEdit;      // state
    QComboBox* countryCombo;   // country; each row's item data is its identifier
    QLineEdit* phoneEdit;      // phone
    QLineEdit* faxEdit;        // fax
    QCheckBox* consentCheck;   // consent (tristate: see consent())
    QPushButton* saveButton;   // "&Save && Close"
    QPushButton* cancelButton; // "&Cancel"
    QLabel* introLabel;        // introduction
    QLabel* consentNoteLabel;  // explanation of the consent box
    QLabel* emailCaption;      // "Email Address"
    QLabel* passwordCaption;   // "Password"
    QLabel* penNameCaption;    // "Pen Name"
    QLabel* firstNameCaption;  // "First Name"
    QLabel* lastNameCaption;   // "Last Name"
    QLabel* address1Caption;   // "Address 1"
    QLabel* address2Caption;   // "Address 2"
    QLabel* cityCaption;       // "City"
    QLabel* stateCaption;      // "State"
    QLabel* countryCaption;    // "Country"
    QLabel* phoneCaption;      // "Phone"
    QLabel* faxCaption;        // "Fax"
    QFrame* separatorDark;     // separator below the account rows, dark half
    QFrame* separatorLight;    // separator below the account rows, light half

    // Selects the first country row, then reads the file; reading stops
    // silently at a missing file or the first unusable line.
    void loadDetails();
    // "&Save && Close": writes the file, then hides the window. When writing
    // fails the reason is reported, the window stays open and the answer is
    // false.
    bool saveAndClose();
    // Whether the controls hold values that the file does not have yet.
    bool hasUnsavedChanges() const { return details() != m_savedDetails; }
    // "&Cancel": hides the window, then reads the file again.
    void cancel();

    // The identifier of the selected country row; nothing when no row is selected.
    std::optional<int> countryIdentifier() const;
    // The consent box: 0 unticked, 1 ticked, 2 greyed (counts as not ticked).
    int consent() const;
    void setConsent(int value);

    // All thirteen values as the controls hold them, and back.
    RegistrationDetails details() const;
    void setDetails(const RegistrationDetails& details);

    QString filePath() const { return m_path; }

protected:
    // Escape is Cancel, as in any dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // Tells the author that the file could not be written.
    virtual void reportSaveFailure(const QString& path, const QString& reason);
    // Tells the author that the saved password cannot be read here and must
    // be entered again. Called once per run for a given saved line.
    virtual void reportLockedPassword();

private:
    void buildControls();

    SecretStore& m_secrets;
    QString m_path;
    QString m_dataDir;
    bool m_readOnly; // the data folder cannot be written: no save is tried
    // The saved password line that could not be unprotected; kept in the
    // file for as long as the password box is left untouched and empty.
    QString m_lockedPassword;
    // The values as last read from or written to the file.
    RegistrationDetails m_savedDetails;
};

} // namespace quillcast
