#include "models/RegistrationModel.h"

#include "models/Countries.h"
#include "platform/ReadOnlyFolder.h"

#include <utility>

namespace quillcast {

namespace {

// The text value `which` of `d`, for reading and for writing alike.
template <typename Details> auto& textOf(Details& d, RegistrationModel::Text which)
{
    using Text = RegistrationModel::Text;
    switch (which) {
    case Text::Email:
        return d.email;
    case Text::Password:
        return d.password;
    case Text::PenName:
        return d.penName;
    case Text::FirstName:
        return d.firstName;
    case Text::LastName:
        return d.lastName;
    case Text::Address1:
        return d.address1;
    case Text::Address2:
        return d.address2;
    case Text::City:
        return d.city;
    case Text::State:
        return d.state;
    case Text::Phone:
        return d.phone;
    case Text::Fax:
        break;
    }
    return d.fax;
}

bool isCountryRow(int row)
{
    return row >= -1 && row < kCountryCount;
}

bool isConsent(int value)
{
    return value >= 0 && value <= 2;
}

} // namespace

RegistrationModel::RegistrationModel(const Settings& settings, SecretStore& secrets,
                                     QObject* parent)
    : QObject(parent), m_secrets(secrets), m_path(settings.dataPath(RegistrationFile::fileName())),
      m_dataDir(settings.dataDir), m_readOnly(settings.readOnly)
{
}

void RegistrationModel::load()
{
    RegistrationDetails values = m_values;
    values.countryRow = 0;
    values.lockedPassword.clear();
    RegistrationFile::read(m_path, m_secrets, values);
    m_lockedLine = std::exchange(values.lockedPassword, QString());
    m_values = values;
    m_passwordEdited = false;
    m_saved = details();
    m_loaded = true;
    emit changed();
}

bool RegistrationModel::save(QString* error)
{
    if (m_readOnly) {
        if (error)
            *error = readOnlyFolderMessage(m_dataDir);
        return false;
    }
    const RegistrationDetails values = details();
    if (!RegistrationFile::write(m_path, values, m_secrets, error))
        return false;
    m_saved = values;
    emit saved();
    return true;
}

RegistrationDetails RegistrationModel::details() const
{
    RegistrationDetails d = m_values;
    if (d.password.isEmpty() && !m_passwordEdited)
        d.lockedPassword = m_lockedLine;
    return d;
}

void RegistrationModel::setDetails(const RegistrationDetails& details)
{
    RegistrationDetails values = details;
    values.lockedPassword.clear();
    if (!isCountryRow(values.countryRow))
        values.countryRow = m_values.countryRow;
    if (!isConsent(values.consent))
        values.consent = m_values.consent;
    const bool same = values == m_values && !m_passwordEdited;
    m_values = values;
    m_passwordEdited = false;
    if (!same)
        emit changed();
}

QString RegistrationModel::text(Text which) const
{
    return textOf(m_values, which);
}

void RegistrationModel::setText(Text which, const QString& value)
{
    QString& current = textOf(m_values, which);
    if (current == value)
        return;
    current = value;
    if (which == Text::Password)
        m_passwordEdited = true;
    emit changed();
}

void RegistrationModel::setCountryRow(int row)
{
    if (!isCountryRow(row) || row == m_values.countryRow)
        return;
    m_values.countryRow = row;
    emit changed();
}

std::optional<int> RegistrationModel::countryIdentifier() const
{
    if (m_values.countryRow < 0)
        return std::nullopt;
    return countryTable()[m_values.countryRow].identifier;
}

void RegistrationModel::setConsent(int value)
{
    if (!isConsent(value) || value == m_values.consent)
        return;
    m_values.consent = value;
    emit changed();
}

void RegistrationModel::setOwnPasswordForNewSites(bool on)
{
    if (on == m_values.ownPasswordForNewSites)
        return;
    m_values.ownPasswordForNewSites = on;
    emit changed();
}

bool RegistrationModel::takeLockedPasswordNotice()
{
    if (m_lockedLine.isEmpty() || m_toldLockedLines.contains(m_lockedLine))
        return false;
    m_toldLockedLines.insert(m_lockedLine);
    return true;
}

} // namespace quillcast
