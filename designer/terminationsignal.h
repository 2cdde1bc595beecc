#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, as the system sends it at shutdown or `kill` does, turned into a signal of the event
// loop: the handler only writes a byte into a pipe, whose other end the loop watches, so that
// the program ends through its usual path (the window's, then the destructors) and never from
// inside the handler.
class TerminationSignal : public QObject
{
    Q_OBJECT

public:
    // Installs the handler; one at a time.
    explicit TerminationSignal(QObject *parent = nullptr);
    // Puts back the handler that was there before.
    ~TerminationSignal() override;

signals:
    void received();

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
