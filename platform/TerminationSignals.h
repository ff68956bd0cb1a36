#pragma once

#include <QObject>

class QSocketNotifier;

namespace quillcast {

// Turns SIGTERM, SIGHUP and SIGINT (a logout without a session manager, a
// closed terminal, Ctrl+C) into a signal on the main thread, so that the
// program keeps what it must before it ends instead of dying at once. A
// second signal of the kind while the first is handled ends the program
// as the default would.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // One per process; it takes the signals over while it lives.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void takeSignal();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace quillcast
