#pragma once

#include "models/RegistrationModel.h"
#include "platform/AppInfo.h"

#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quillcast {

// The registration-details window: a view of the details' model. Each edit
// goes into the model as it is made, and the controls show the model's
// values whenever they change; the window holds none of its own.
//
// The constructor builds the window hidden and reads nothing: whoever
// creates the window calls loadDetails() right after constructing it.
// Closing by the title-bar close box is left to the creator.
class RegistrationWindow : public QWidget
{
    Q_OBJECT

public:
    explicit RegistrationWindow(RegistrationModel& model, QWidget* parent = nullptr);
    ~RegistrationWindow() override;

    // Account rows.
    QLineEdit* emailEdit;    // e-mail address, also the login user name
    QLineEdit* passwordEdit; // password, masked
    QLineEdit* penNameEdit;  // pen name
    // Postal rows.
    QLineEdit* firstNameEdit;     // first name
    QLineEdit* lastNameEdit;      // last name
    QLineEdit* address1Edit;      // address, first line
    QLineEdit* address2Edit;      // address, second line
    QLineEdit* cityEdit;          // city
    QLineEdit* stateEdit;         // state
    QComboBox* countryCombo;      // country; each row's item data is its identifier
    QLineEdit* phoneEdit;         // phone
    QLineEdit* faxEdit;           // fax
    QCheckBox* consentCheck;      // consent (tristate: see consent())
    QCheckBox* ownPasswordsCheck; // "Give each new site a password of its own"
    QPushButton* accountsButton;  // opens the sites' own passwords
    QPushButton* saveButton;      // "&Save && Close"
    QPushButton* cancelButton;    // "&Cancel"
    QLabel* introLabel;           // introduction
    QLabel* consentNoteLabel;     // explanation of the consent box
    QLabel* emailCaption;         // "Email Address"
    QLabel* passwordCaption;      // "Password"
    QLabel* penNameCaption;       // "Pen Name"
    QLabel* firstNameCaption;     // "First Name"
    QLabel* lastNameCaption;      // "Last Name"
    QLabel* address1Caption;      // "Address 1"
    QLabel* address2Caption;      // "Address 2"
    QLabel* cityCaption;          // "City"
    QLabel* stateCaption;         // "State"
    QLabel* countryCaption;       // "Country"
    QLabel* phoneCaption;         // "Phone"
    QLabel* faxCaption;           // "Fax"
    QFrame* separatorDark;        // separator below the account rows, dark half
    QFrame* separatorLight;       // separator below the account rows, light half

    // Reads the file into the model (see RegistrationModel::load()); tells
    // the author of a saved password that cannot be read here.
    void loadDetails();
    // "&Save && Close": writes the file, then hides the window. When writing
    // fails the reason is reported, the window stays open and the answer is
    // false.
    bool saveAndClose();
    // Whether the details hold values that the file does not have yet.
    bool hasUnsavedChanges() const { return m_model.hasUnsavedChanges(); }
    // "&Cancel": hides the window, then reads the file again.
    void cancel();

    // The identifier of the selected country row; nothing when no row is selected.
    std::optional<int> countryIdentifier() const;
    // The consent box: 0 unticked, 1 ticked, 2 greyed (counts as not ticked).
    int consent() const;
    void setConsent(int value);

    // All thirteen values as the model holds them, and back.
    RegistrationDetails details() const;
    void setDetails(const RegistrationDetails& details);

    QString filePath() const { return m_model.filePath(); }

signals:
    // The author asked to see the passwords Quillcast made for sites.
    void accountsRequested();

protected:
    // Escape is Cancel, as in any dialog.
    void keyPressEvent(QKeyEvent* event) override;
    // Closing by the close box discards the window and what was not saved
    // in it: the details are read from the file again.
    void closeEvent(QCloseEvent* event) override;
    // Tells the author that the file could not be written.
    virtual void reportSaveFailure(const QString& path, const QString& reason);
    // Tells the author that the saved password cannot be read here and must
    // be entered again. Called once for a given saved line while the model
    // lives, which in the program is the whole run.
    virtual void reportLockedPassword();

private:
    void buildControls();
    // Edits of the controls go into the model.
    void connectControls();
    // The controls take the model's values.
    void showModel();
    // Each text box with the value it shows.
    std::array<std::pair<QLineEdit*, RegistrationModel::Text>, 11> textBoxes() const;

    RegistrationModel& m_model;
    // The controls are being set from the model: their change signals are
    // not edits.
    bool m_showing = false;
};

} // namespace quillcast
