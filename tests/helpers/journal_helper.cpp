// Records events into the journal at the path as fast as it can, printing
// each event's number with a "+" once it is committed, until it is killed.

#include "journal/Journal.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    quillcast::Journal journal;
    if (!journal.open(QString::fromLocal8Bit(argv[1])).opened)
        return 1;
    qint64 next = journal.records(QStringLiteral("killed")).size() + 1;
    for (;; ++next) {
        if (!journal.record(QStringLiteral("killed"), QStringLiteral("s%1.test").arg(next),
                            quillcast::JournalEvent::Submitted, QDateTime::currentDateTimeUtc()))
            return 1;
        std::printf("%lld+\n", static_cast<long long>(next));
        std::fflush(stdout);
    }
}
