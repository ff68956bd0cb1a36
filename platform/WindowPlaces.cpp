#include "platform/WindowPlaces.h"

#include <QSettings>

namespace quillcast::WindowPlaces {

namespace {

QString key(const QString& window)
{
    return window + QStringLiteral("/geometry");
}

} // namespace

std::optional<QRect> read(const QString& path, const QString& window)
{
    const QSettings file(path, QSettings::IniFormat);
    const QVariant value = file.value(key(window));
    if (!value.canConvert<QRect>())
        return std::nullopt;
    const QRect client = value.toRect();
    if (!client.isValid())
        return std::nullopt;
    return client;
}

bool write(const QString& path, const QString& window, const QRect& client)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(key(window), client);
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace quillcast::WindowPlaces
