#pragma once

#include "platform/AppInfo.h"
#include "registration/RegistrationFile.h"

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
// creates the window calls Form_Load() right after constructing it, before
// anything reads the controls. Closing by the title-bar close box is left to
// the creator (discarding the window there loses the unsaved values, as it
// should).
class Form3 : public QWidget
{
    Q_OBJECT

public:
    Form3(const Settings& settings, SecretStore& secrets, QWidget* parent = nullptr);

    // Account rows.
    QLineEdit* Text1;  // e-mail address, also the login user name
    QLineEdit* Text2;  // password, masked
    QLineEdit* Text11; // pen name
    // Postal rows.
    QLineEdit* Text3;      // first name
    QLineEdit* Text4;      // last name
    QLineEdit* Text5;      // address, first line
    QLineEdit* Text6;      // address, second line
    QLineEdit* Text7;      // city
    QLineEdit* Text8;      // state
    QComboBox* Combo1;     // country; each row's item data is its identifier
    QLineEdit* Text9;      // phone
    QLineEdit* Text10;     // fax
    QCheckBox* Check1;     // consent (tristate: see consent())
    QPushButton* Command1; // "&Save && Close"
    QPushButton* Command2; // "&Cancel"
    QLabel* Label1;        // introduction
    QLabel* Label2;        // explanation of the consent box
    QLabel* Label3;        // "Email Address"
    QLabel* Label4;        // "Password"
    QLabel* Label5;        // "Pen Name"
    QLabel* Label6;        // "First Name"
    QLabel* Label7;        // "Last Name"
    QLabel* Label8;        // "Address 1"
    QLabel* Label9;        // "Address 2"
    QLabel* Label10;       // "City"
    QLabel* Label11;       // "State"
    QLabel* Label12;       // "Country"
    QLabel* Label13;       // "Phone"
    QLabel* Label14;       // "Fax"
    QFrame* Line1;         // separator below the account rows, dark half
    QFrame* Line2;         // separator below the account rows, light half

    // Selects the first country row, then reads the file; reading stops
    // silently at a missing file or the first unusable line.
    void Form_Load();
    // "&Save && Close": writes the file, then hides the window. When writing
    // fails the reason is reported and the window stays open.
    void Command1_Click();
    // "&Cancel": hides the window, then reads the file again.
    void Command2_Click();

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
    // Tells the author that the file could not be written.
    virtual void reportSaveFailure(const QString& path, const QString& reason);

private:
    void buildControls();

    SecretStore& m_secrets;
    QString m_path;
};

} // namespace quillcast
