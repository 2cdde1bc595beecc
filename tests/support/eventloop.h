#pragma once

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

// QTest's own waiting sleeps between passes of the event loop, which would hide a timer that
// fires early; these run a real event loop, as the application does.

// Runs the event loop until `condition` holds, `patienceMs` at most (generous: CI runs the
// tests on a loaded two-core machine); returns whether it holds.
inline bool runEventLoopUntil(const std::function<bool()> &condition, int patienceMs = 10000)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(patienceMs, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}

inline void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
