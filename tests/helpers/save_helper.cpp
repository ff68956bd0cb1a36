// Saves the six data files of a Save & Close with the program's own save
// code, over and over, until it is killed: for the killed-save test.
//
// usage: quillcast-save-helper FOLDER TEXT MEBIBYTES

#include "platform/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillcast-save-helper FOLDER TEXT MEBIBYTES\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString text = QString::fromLocal8Bit(argv[2]);
    const QString value = text.repeated(qsizetype(std::atoi(argv[3])) * 1024 * 1024 / text.size());
    const char* names[] = {"ADConfig.dll", "title.dll",    "summary.dll",
                           "body.dll",     "resource.dll", "keywords.dll"};
    for (;;) {
        for (const char* name : names) {
            QString error;
            if (!quillcast::TextFile::writeValues(folder.filePath(QString::fromLatin1(name)),
                                                  {value}, &error)) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
                return 1;
            }
        }
        std::fputs("saved\n", stdout);
        std::fflush(stdout);
    }
}
