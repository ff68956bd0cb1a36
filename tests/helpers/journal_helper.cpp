// Records events into the journal at the path as fast as it can, printing
// each event's number with a "+" once it is committed, until it is killed.
// With "batches" after the path, it records batches instead: each of ten
// submissions of its own and a check of every site of the batch, in one
// transaction, printing the batch's number once it is committed.

#include "journal/Journal.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const bool batches = argc == 3 && qstrcmp(argv[2], "batches") == 0;
    quillcast::Journal journal;
    if (!journal.open(QString::fromLocal8Bit(argv[1])).opened)
        return 1;
    if (batches) {
        qint64 next = journal.records(QStringLiteral("killed")).size() / 10 + 1;
        for (;; ++next) {
            QList<quillcast::JournalEntry> batch;
            for (int k = 0; k < 10; ++k) {
                const QString site = QStringLiteral("b%1-%2.test").arg(next).arg(k);
                const QDateTime now = QDateTime::currentDateTimeUtc();
                batch.append({QStringLiteral("killed"),
                              site,
                              quillcast::JournalEvent::Submitted,
                              now,
                              {},
                              {}});
                batch.append(
                    {{}, site, quillcast::JournalEvent::Checked, now, QStringLiteral("alive"), {}});
                // Every batch checks one site again, so older checks go.
                batch.append({{},
                              QStringLiteral("again.test"),
                              quillcast::JournalEvent::Checked,
                              now,
                              QStringLiteral("dead"),
                              QString::number(next)});
            }
            if (!journal.recordAll(batch))
                return 1;
            std::printf("%lld+\n", static_cast<long long>(next));
            std::fflush(stdout);
        }
    }
    qint64 next = journal.records(QStringLiteral("killed")).size() + 1;
    for (;; ++next) {
        if (!journal.record(QStringLiteral("killed"), QStringLiteral("s%1.test").arg(next),
                            quillcast::JournalEvent::Submitted, QDateTime::currentDateTimeUtc()))
            return 1;
        std::printf("%lld+\n", static_cast<long long>(next));
        std::fflush(stdout);
    }
}
