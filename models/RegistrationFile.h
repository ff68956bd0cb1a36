#pragma once

#include <QString>
#include <optional>

namespace quillcast {

class SecretStore;

// The author's registration details as the file "AuthorConfig.dll" holds
// them, one value per line in this order.
struct RegistrationDetails
{
    QString email;      // line 1, also the login user name
    QString password;   // line 2, protected in the file
    QString penName;    // line 3
    QString firstName;  // line 4
    QString lastName;   // line 5
    QString address1;   // line 6
    QString address2;   // line 7
    QString city;       // line 8
    QString state;      // line 9
    int countryRow = 0; // line 10: row of the country list, -1 for none
    QString phone;      // line 11
    QString fax;        // line 12
    int consent = 0;    // line 13: 0 unticked, 1 ticked, 2 greyed
    // Line 2 as read when it could not be unprotected here (another key,
    // a lost or damaged key). Written back unchanged while `password` is
    // empty, so an unreadable password is never replaced by nothing.
    QString lockedPassword;
    // "Give each new site a password of its own". Not one of the thirteen
    // lines, which the one-article program reads as they are: it is kept in
    // optionsFileName() beside them.
    bool ownPasswordForNewSites = false;

    bool operator==(const RegistrationDetails&) const = default;
};

namespace RegistrationFile {

inline constexpr int kLineCount = 13;
inline constexpr int kCountryLine = 10;
inline constexpr int kConsentLine = 13;

inline QString fileName()
{
    return QStringLiteral("AuthorConfig.dll");
}
inline QString optionsFileName()
{
    return QStringLiteral("registration-options.txt");
}
// The options file beside the registration file at `path`.
QString optionsPath(const QString& path);

// A number line: spaces around the number are ignored; nothing for an empty
// line, text that is no decimal integer, or a value outside min..max.
std::optional<int> parseNumber(const QString& line, int min, int max);
// " 0 " for zero and positive values, "-1 " for negative ones.
QString formatNumber(int value);

// Reads the file line by line into `details`, each line replacing its value
// before the next is read. Reading stops without a message at a missing
// file, at the end of the file, or at an unusable number; the values of the
// lines not applied stay as they were. Lines after the thirteenth are
// ignored. A protected password that cannot be unprotected gives an empty
// password and keeps the line in lockedPassword, and reading goes on. Returns how many lines were
// applied. The option of its own passwords for new sites is read from the
// options file; without one it is on where the registration file does not
// exist yet (a new data folder) and off where it does, so that sites the
// author signed up at before go on as they were.
int read(const QString& path, SecretStore& secrets, RegistrationDetails& details);

// Writes the thirteen lines, the password protected (or the locked line when
// the password is empty), into a file readable by
// the user only, replacing any existing file only when everything was
// written; the options file first, the same way. A line break inside a text value is written as a
// space. On failure returns false, leaves the previous file as it was and puts a readable reason
// into *error.
bool write(const QString& path, const RegistrationDetails& details, SecretStore& secrets,
           QString* error = nullptr);

} // namespace RegistrationFile
} // namespace quillcast
