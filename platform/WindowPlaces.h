#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace quillcast {

// Where the author left the windows, kept between runs in a small file of
// the data folder. It holds no author data: a file that is missing,
// damaged or written on another machine only loses the places.
namespace WindowPlaces {

inline constexpr char kFileName[] = "windows.ini";

// The client geometry `window` was left at; nothing when none was kept or
// what was kept is no geometry.
std::optional<QRect> read(const QString& path, const QString& window);
// Keeps the client geometry of `window`; false when the file cannot be
// written.
bool write(const QString& path, const QString& window, const QRect& client);

} // namespace WindowPlaces
} // namespace quillcast
