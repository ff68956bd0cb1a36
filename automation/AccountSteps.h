#pragma once

#include "browser/Browser.h"

#include <optional>

namespace quillcast {

// The registration details as the account pages receive them, read from
// the registration details' model at the moment a page is filled.
struct AccountDetails
{
    QString email;
    QString password;
    QString penName;
    QString firstName;
    QString lastName;
    QString address1;
    QString address2;
    QString city;
    QString state;
    std::optional<qint32> countryId; // none when no country is selected
    QString phone;
    QString fax;
    bool consent = false;
};

namespace AccountSteps {

// The login button is pressed only when asked and a password is there.
QList<DocumentStep> login(const AccountDetails& details, bool pressLogin);
QList<DocumentStep> signup(const AccountDetails& details);
QList<DocumentStep> penName(const AccountDetails& details, bool submit);

} // namespace AccountSteps
} // namespace quillcast
