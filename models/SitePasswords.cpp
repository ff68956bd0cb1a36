#include "models/SitePasswords.h"

#include "platform/RandomPassword.h"
#include "platform/ReadOnlyFolder.h"
#include "platform/SecretStore.h"
#include "platform/TextFile.h"
#include "web/SiteAddress.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRandomGenerator>
#include <QUrl>

#include <algorithm>

namespace quillcast {

namespace {

constexpr std::pair<SitePassword::State, const char*> kStateNames[] = {
    {SitePassword::State::Filled, "filled"},       {SitePassword::State::Sent, "sent"},
    {SitePassword::State::Confirmed, "confirmed"}, {SitePassword::State::Refused, "refused"},
    {SitePassword::State::Failed, "failed"},
};

QString isoTime(const QDateTime& at)
{
    return at.isValid() ? at.toUTC().toString(Qt::ISODateWithMs) : QString();
}

QDateTime timeOf(const QJsonValue& value)
{
    QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODate);
    return at.isValid() ? at.toUTC() : QDateTime();
}

QString lineOf(const SitePassword& e)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), e.id);
    o.insert(QStringLiteral("site"), e.site);
    o.insert(QStringLiteral("address"), e.address);
    o.insert(QStringLiteral("user"), e.userName);
    o.insert(QStringLiteral("password"), e.sealed);
    o.insert(QStringLiteral("made"), isoTime(e.made));
    o.insert(QStringLiteral("state"), stateName(e.state));
    o.insert(QStringLiteral("changed"), isoTime(e.changed));
    if (!e.reason.isEmpty())
        o.insert(QStringLiteral("reason"), e.reason);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The entry a line holds; nothing when the line is damaged: no JSON
// object, or without what every entry has.
std::optional<SitePassword> entryOf(const QString& line)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    SitePassword e;
    e.id = o.value(QLatin1String("id")).toString();
    e.site = o.value(QLatin1String("site")).toString();
    e.address = o.value(QLatin1String("address")).toString();
    e.userName = o.value(QLatin1String("user")).toString();
    e.sealed = o.value(QLatin1String("password")).toString();
    e.made = timeOf(o.value(QLatin1String("made")));
    e.changed = timeOf(o.value(QLatin1String("changed")));
    e.reason = o.value(QLatin1String("reason")).toString();
    const auto state = stateNamed(o.value(QLatin1String("state")).toString());
    if (e.id.isEmpty() || e.site.isEmpty() || !SecretStore::isProtected(e.sealed) ||
        !e.made.isValid() || !state)
        return std::nullopt;
    e.state = *state;
    return e;
}

QString newId()
{
    QString id;
    for (int i = 0; i < 2; ++i)
        id +=
            QString::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, u'0');
    return id;
}

// The scheme, host and port of a page's address.
QString originOf(const QUrl& url)
{
    return url
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

} // namespace

QString stateName(SitePassword::State state)
{
    for (const auto& [value, name] : kStateNames) {
        if (value == state)
            return QLatin1String(name);
    }
    return {};
}

std::optional<SitePassword::State> stateNamed(const QString& name)
{
    for (const auto& [value, text] : kStateNames) {
        if (name == QLatin1String(text))
            return value;
    }
    return std::nullopt;
}

SitePasswords::SitePasswords(QString dataDir, SecretStore& secrets, bool readOnly, QObject* parent)
    : QObject(parent), m_dataDir(std::move(dataDir)), m_secrets(secrets), m_readOnly(readOnly)
{
}

QString SitePasswords::filePath() const
{
    return QDir(m_dataDir).filePath(fileName());
}

void SitePasswords::load()
{
    m_entries.clear();
    m_unreadable.clear();
    m_damagedLines.clear();
    m_setAsideFile.clear();
    m_setAsideCount = 0;
    const std::optional<QStringList> lines = TextFile::readLines(filePath());
    for (const QString& line : lines.value_or(QStringList())) {
        if (line.trimmed().isEmpty())
            continue;
        std::optional<SitePassword> e = entryOf(line);
        if (!e || entry(e->id)) {
            m_damagedLines.append(line);
            continue;
        }
        if (!m_secrets.unprotect(e->sealed))
            m_unreadable.append(e->id);
        m_entries.append(*e);
    }
    if (!m_damagedLines.isEmpty() && !m_readOnly)
        setDamagedLinesAside();
    emit changed();
}

void SitePasswords::setDamagedLinesAside()
{
    // The lines go into a file of their own first; only once they are
    // there does the store lose them.
    // A name no earlier setting aside has: two within one second keep both.
    const QString stem = filePath() + QStringLiteral(".set-aside-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = stem;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + QLatin1Char('-') + QString::number(n);
    if (!TextFile::writeValues(aside, m_damagedLines, nullptr, TextFile::Access::OwnerOnly))
        return;
    const QStringList damaged = std::exchange(m_damagedLines, {});
    if (!write()) {
        m_damagedLines = damaged;
        return;
    }
    m_setAsideFile = aside;
    m_setAsideCount = int(damaged.size());
}

const SitePassword* SitePasswords::entry(const QString& id) const
{
    for (const SitePassword& e : m_entries) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

bool SitePasswords::isReadable(const QString& id) const
{
    return entry(id) && !m_unreadable.contains(id);
}

QStringList SitePasswords::unreadableSites() const
{
    QStringList sites;
    for (const SitePassword& e : m_entries) {
        if (m_unreadable.contains(e.id) && !sites.contains(e.site))
            sites.append(e.site);
    }
    return sites;
}

std::optional<QString> SitePasswords::password(const QString& id) const
{
    const SitePassword* e = entry(id);
    if (!e || m_unreadable.contains(id))
        return std::nullopt;
    return m_secrets.unprotect(e->sealed);
}

SitePassword* SitePasswords::latestEntry(const QString& site)
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries[i].site == site)
            return &m_entries[i];
    }
    return nullptr;
}

std::optional<QString> SitePasswords::passwordForSignup(const QString& pageUrl,
                                                        const QString& userName, QString* problem)
{
    const QUrl url(pageUrl);
    const QString site = siteKey(url);
    const auto refuse = [problem](const QString& why) -> std::optional<QString> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    if (site.isEmpty())
        return refuse({});
    if (m_readOnly)
        return refuse(readOnlyFolderMessage(m_dataDir));

    // A password the site never took is filled again: a sign-up page loaded
    // twice, or sent without an answer (the account may exist with it).
    SitePassword* latest = latestEntry(site);
    if (latest && latest->state != SitePassword::State::Confirmed &&
        !m_unreadable.contains(latest->id)) {
        if (std::optional<QString> plain = m_secrets.unprotect(latest->sealed)) {
            m_filled.insert(site, latest->id);
            return plain;
        }
    }

    const QString plain = randomPassword();
    const std::optional<QString> sealed = m_secrets.protect(plain);
    if (!sealed || !SecretStore::isProtected(*sealed))
        return refuse(QCoreApplication::translate(
            "quillcast::SitePasswords",
            "No key for protecting a new password could be found or created."));
    SitePassword e;
    e.id = newId();
    e.site = site;
    e.address = originOf(url);
    e.userName = userName;
    e.sealed = *sealed;
    e.made = QDateTime::currentDateTimeUtc();
    e.changed = e.made;
    m_entries.append(e);
    if (!write()) {
        m_entries.removeLast();
        return refuse(m_lastError);
    }
    m_filled.insert(site, e.id);
    emit changed();
    return plain;
}

QString SitePasswords::filledEntry(const QString& site) const
{
    return m_filled.value(site);
}

void SitePasswords::signupFilledWithCommonPassword(const QString& site)
{
    m_filled.remove(site);
}

SitePassword* SitePasswords::filledEntryOf(const QString& site)
{
    const QString id = m_filled.value(site);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&id](const SitePassword& e) { return e.id == id; });
    return id.isEmpty() || found == m_entries.end() ? nullptr : &*found;
}

bool SitePasswords::setState(const QString& site, SitePassword::State state, const QString& reason)
{
    SitePassword* e = filledEntryOf(site);
    if (!e || m_readOnly)
        return false;
    // A page answered once is answered: a later answer to a post the site
    // already confirmed does not take the password back.
    if (e->state == SitePassword::State::Confirmed && state != SitePassword::State::Confirmed)
        return false;
    const SitePassword before = *e;
    e->state = state;
    e->reason = reason;
    e->changed = QDateTime::currentDateTimeUtc();
    if (!write()) {
        *filledEntryOf(site) = before;
        return false;
    }
    emit changed();
    return true;
}

void SitePasswords::signupSent(const QString& site)
{
    setState(site, SitePassword::State::Sent, {});
}

void SitePasswords::signupAnswered(const QString& site, bool accepted, const QString& reason)
{
    if (accepted) {
        setState(site, SitePassword::State::Confirmed, {});
        // Answered for good: the next sign-up page of the site is a new one.
        m_filled.remove(site);
    } else {
        setState(site, SitePassword::State::Refused, reason);
    }
}

void SitePasswords::signupFailed(const QString& site, const QString& why)
{
    setState(site, SitePassword::State::Failed, why);
}

SitePasswords::Login SitePasswords::loginPassword(const QString& site) const
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        const SitePassword& e = m_entries.at(i);
        if (e.site == site && e.state == SitePassword::State::Confirmed)
            return {true, password(e.id)};
    }
    return {};
}

bool SitePasswords::write()
{
    if (m_readOnly) {
        m_lastError = readOnlyFolderMessage(m_dataDir);
        return false;
    }
    QStringList lines;
    lines.reserve(m_entries.size() + m_damagedLines.size());
    for (const SitePassword& e : m_entries)
        lines.append(lineOf(e));
    // Lines that could not be set aside stay in the store as they were.
    lines += m_damagedLines;
    QString error;
    if (!TextFile::writeValues(filePath(), lines, &error, TextFile::Access::OwnerOnly)) {
        m_lastError = error;
        return false;
    }
    m_lastError.clear();
    return true;
}

} // namespace quillcast
