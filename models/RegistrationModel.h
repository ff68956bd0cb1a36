#pragma once

#include "models/RegistrationFile.h"
#include "platform/AppInfo.h"

#include <QObject>
#include <QSet>
#include <optional>

namespace quillcast {

class SecretStore;

// The author's registration details in memory, as the registration window
// shows and edits them and the page automation reads them, whether a window
// is there or not. The file "AuthorConfig.dll" in the data folder keeps them
// between runs.
//
// A saved password that cannot be unprotected here is kept as its protected
// line: it is written back for as long as the password stays empty and the
// author has not edited it.
class RegistrationModel : public QObject
{
    Q_OBJECT

public:
    // The values that are free text, one line of the file each.
    enum class Text
    {
        Email, // also the login user name
        Password,
        PenName,
        FirstName,
        LastName,
        Address1,
        Address2,
        City,
        State,
        Phone,
        Fax,
    };

    RegistrationModel(const Settings& settings, SecretStore& secrets, QObject* parent = nullptr);

    // Selects the first country row, then reads the file; reading stops
    // silently at a missing file or at the first unusable line, and the
    // values of the lines it does not reach stay as they are. What was read
    // becomes the saved state.
    void load();
    bool isLoaded() const { return m_loaded; }

    // Writes the file. Refused in a read-only data folder, with the reason
    // the author is told; when writing fails the previous file stays and
    // *error says why. The values stay either way.
    bool save(QString* error = nullptr);
    // Whether the values differ from those last read from or written to the file.
    bool hasUnsavedChanges() const { return details() != m_saved; }

    // All thirteen values, with the locked password line while it is kept.
    RegistrationDetails details() const;
    // Sets all thirteen values as a load would, leaving the password
    // unedited; a country row or consent out of range leaves that value as
    // it was, and the locked line stays the one last read.
    void setDetails(const RegistrationDetails& details);

    QString text(Text which) const;
    // An edit of the password, even one that empties it, gives up the
    // locked line.
    void setText(Text which, const QString& value);
    // The row of the country list, -1 for none; rows out of range are ignored.
    int countryRow() const { return m_values.countryRow; }
    void setCountryRow(int row);
    // The identifier of the selected country row; nothing when no row is selected.
    std::optional<int> countryIdentifier() const;
    // 0 unticked, 1 ticked, 2 greyed (counts as not ticked); other values are ignored.
    int consent() const { return m_values.consent; }
    void setConsent(int value);

    // True once for each saved password line that the last load could not
    // unprotect: whoever shows the details tells the author then, once for
    // as long as this model lives, however often the file is read again.
    bool takeLockedPasswordNotice();

    // "Give each new site a password of its own".
    bool ownPasswordForNewSites() const { return m_values.ownPasswordForNewSites; }
    void setOwnPasswordForNewSites(bool on);

    QString filePath() const { return m_path; }
    QString dataDir() const { return m_dataDir; }
    // The data folder cannot be written: no save is tried.
    bool readOnly() const { return m_readOnly; }

signals:
    // Any value changed, or the file was read.
    void changed();
    void saved();

private:
    SecretStore& m_secrets;
    QString m_path;
    QString m_dataDir;
    bool m_readOnly;
    bool m_loaded = false;
    // The values; their lockedPassword stays empty (see details()).
    RegistrationDetails m_values;
    // The saved password line that could not be unprotected at the last load.
    QString m_lockedLine;
    // The author edited the password since the last load or setDetails().
    bool m_passwordEdited = false;
    // The values as last read from or written to the file.
    RegistrationDetails m_saved;
    QSet<QString> m_toldLockedLines;
};

} // namespace quillcast
