#include "models/RegistrationFile.h"

#include "models/Countries.h"
#include "platform/SecretStore.h"
#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace quillcast::RegistrationFile {

namespace {

void applyPasswordLine(const QString& line, SecretStore& secrets, RegistrationDetails& d)
{
    d.lockedPassword.clear();
    if (!SecretStore::isProtected(line)) {
        d.password = line;
        return;
    }
    const std::optional<QString> plain = secrets.unprotect(line);
    d.password = plain.value_or(QString());
    if (!plain)
        d.lockedPassword = line;
}

// A value is one line of the file: a line break pasted into a box would
// shift every later value, so breaks inside a value are written as spaces.
QString oneLine(QString value)
{
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Applies line `number` (1..13) to its value; false when the line is unusable.
bool applyLine(int number, const QString& line, SecretStore& secrets, RegistrationDetails& d)
{
    switch (number) {
    case 1:
        d.email = line;
        return true;
    case 2:
        applyPasswordLine(line, secrets, d);
        return true;
    case 3:
        d.penName = line;
        return true;
    case 4:
        d.firstName = line;
        return true;
    case 5:
        d.lastName = line;
        return true;
    case 6:
        d.address1 = line;
        return true;
    case 7:
        d.address2 = line;
        return true;
    case 8:
        d.city = line;
        return true;
    case 9:
        d.state = line;
        return true;
    case kCountryLine:
        if (const auto row = parseNumber(line, -1, kCountryCount - 1)) {
            d.countryRow = *row;
            return true;
        }
        return false;
    case 11:
        d.phone = line;
        return true;
    case 12:
        d.fax = line;
        return true;
    case kConsentLine:
        if (const auto state = parseNumber(line, 0, 2)) {
            d.consent = *state;
            return true;
        }
        return false;
    default:
        return false;
    }
}

const QString kOwnPasswordKey = QStringLiteral("own-password-for-each-new-site");

// The option as the options file says it; nothing when the file or its
// line is missing or unusable.
std::optional<bool> readOwnPasswordOption(const QString& path)
{
    for (const QString& line : TextFile::readLines(optionsPath(path)).value_or(QStringList())) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.left(equals).trimmed() != kOwnPasswordKey)
            continue;
        if (const auto value = parseNumber(line.mid(equals + 1), 0, 1))
            return *value == 1;
    }
    return std::nullopt;
}

} // namespace

QString optionsPath(const QString& path)
{
    return QFileInfo(path).dir().filePath(optionsFileName());
}

std::optional<int> parseNumber(const QString& line, int min, int max)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && line.at(end - 1) == QLatin1Char(' '))
        --end;

    bool negative = false;
    if (begin < end && (line.at(begin) == QLatin1Char('-') || line.at(begin) == QLatin1Char('+'))) {
        negative = line.at(begin) == QLatin1Char('-');
        ++begin;
    }
    if (begin == end)
        return std::nullopt;

    // Anything beyond the accepted range is refused, so the value is only
    // accumulated while it stays small.
    const qint64 limit = qMax(qAbs(qint64(min)), qAbs(qint64(max))) + 1;
    qint64 value = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t c = line.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = qMin(value * 10 + (c - u'0'), limit);
    }
    if (negative)
        value = -value;
    if (value < min || value > max)
        return std::nullopt;
    return static_cast<int>(value);
}

QString formatNumber(int value)
{
    const QString digits = QString::number(value);
    return (value < 0 ? digits : QLatin1Char(' ') + digits) + QLatin1Char(' ');
}

int read(const QString& path, SecretStore& secrets, RegistrationDetails& details)
{
    details.ownPasswordForNewSites = readOwnPasswordOption(path).value_or(!QFileInfo::exists(path));
    const std::optional<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return 0;
    int applied = 0;
    while (applied < kLineCount && applied < lines->size()) {
        if (!applyLine(applied + 1, lines->at(applied), secrets, details))
            break;
        ++applied;
    }
    return applied;
}

bool write(const QString& path, const RegistrationDetails& d, SecretStore& secrets, QString* error)
{
    QString passwordLine;
    if (!d.password.isEmpty()) {
        const std::optional<QString> protectedLine = secrets.protect(d.password);
        if (!protectedLine || !SecretStore::isProtected(*protectedLine)) {
            if (error)
                *error =
                    QCoreApplication::translate("quillcast::RegistrationFile",
                                                "The password could not be protected: no key for "
                                                "protecting it could be found or created.");
            return false;
        }
        passwordLine = *protectedLine;
    } else if (SecretStore::isProtected(d.lockedPassword)) {
        passwordLine = oneLine(d.lockedPassword);
    }
    const QStringList values = {
        oneLine(d.email),           passwordLine,        oneLine(d.penName),
        oneLine(d.firstName),       oneLine(d.lastName), oneLine(d.address1),
        oneLine(d.address2),        oneLine(d.city),     oneLine(d.state),
        formatNumber(d.countryRow), oneLine(d.phone),    oneLine(d.fax),
        formatNumber(d.consent),
    };
    const QString option =
        kOwnPasswordKey + QLatin1Char('=') + formatNumber(d.ownPasswordForNewSites ? 1 : 0);
    return TextFile::writeValues(optionsPath(path), {option}, error) &&
           TextFile::writeValues(path, values, error, TextFile::Access::OwnerOnly);
}

} // namespace quillcast::RegistrationFile
