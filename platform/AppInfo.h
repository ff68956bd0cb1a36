#pragma once

#include <QString>

namespace quillcast {

// The program's fixed identity: its title and the three version numbers
// the build was made with.
struct AppInfo
{
    static QString title() { return QStringLiteral("Quillcast"); }
    static constexpr int major = QUILLCAST_VERSION_MAJOR;
    static constexpr int minor = QUILLCAST_VERSION_MINOR;
    static constexpr int revision = QUILLCAST_VERSION_REVISION;
};

// Settings of one run, taken from the command line.
struct Settings
{
    QString makerHost = QStringLiteral(QUILLCAST_DEFAULT_MAKER_HOST);
    QString dataDir;    // every data file lives directly in this folder
    QString homePage;   // empty: the built-in start page
    QString searchPage; // empty: the built-in default
    // The data folder cannot be written: its files are shown, and nothing
    // is saved there.
    bool readOnly = false;

    QString dataPath(const QString& fileName) const
    {
        return dataDir + QLatin1Char('/') + fileName;
    }
    QString feedUrl() const { return makerHost + QStringLiteral("/directory/rss.php?c=473"); }
    QString markerUrl() const { return makerHost + QStringLiteral("/nextver.txt"); }
    QString downloadUrl() const { return makerHost + QStringLiteral("/software/quillcast.zip"); }
};

} // namespace quillcast
