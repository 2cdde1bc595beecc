#include "cli/playtreecommand.h"

#include "cli/climessages.h"
#include "cli/stopsignals.h"
#include "cli/treecommand.h"
#include "model/cancelled.h"
#include "model/figurelistschedule.h"
#include "model/playschedule.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

struct LiveList {
    std::vector<FigureState> figures;
    TreeWiring wiring;
    std::int64_t durationMs = 0; // NeverMs when it outlasts 64-bit milliseconds
};

// The board starts a list a few of its milliseconds after it was asked to (the first part's way
// there, and two more), and its resonator may run up to half a percent slow: the end is awaited
// that much later, while the board holds the list's last state.
constexpr std::int64_t StartSlackMs = 30;

std::int64_t msUntilPlayed(std::int64_t durationMs, std::int64_t sinceAskedMs)
{
    const std::int64_t slack = StartSlackMs + durationMs / 200;
    if (durationMs >= NeverMs - slack)
        return NeverMs;
    return std::max<std::int64_t>(durationMs + slack - sinceAskedMs, 0);
}

// How often the start looks for a signal, under the line's own look at its cancel.
constexpr std::int64_t WatchSliceMs = 20;

// Starts the session; a signal meanwhile cancels the step under way (the player's write is left
// as a cancel in the window leaves it). Returns false when a signal came.
bool startUnlessStopped(TreeSession &session, const StopSignals &stopSignals)
{
    const CancelToken cancel;
    session.setCancelToken(cancel);
    try {
        const std::jthread watcher([&](const std::stop_token &stop) {
            while (!stop.stop_requested()) {
                if (stopSignals.waitMs(WatchSliceMs)) {
                    cancel.cancel();
                    return;
                }
            }
        });
        session.start(embeddedPlayer(), [](int, int, const QString &) {});
    } catch (const Cancelled &) {
        // Only a signal cancels.
    }
    session.setCancelToken(CancelToken());
    return stopSignals.received() == 0;
}

// Plays the list once and waits until the board played it to its end. Returns false when a
// signal came first.
bool playOnce(TreeSession &session, const LiveList &list, const StopSignals &stopSignals)
{
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    session.playLive(list.figures, list.wiring, [&] { return stopSignals.received() == 0; });
    if (stopSignals.received() != 0)
        return false;
    return !stopSignals.waitMs(msUntilPlayed(list.durationMs, sinceAsked.elapsed()));
}

// --loop: the list again each time it ended, until a signal comes.
void playUntilStopped(TreeSession &session, const LiveList &list, const StopSignals &stopSignals)
{
    while (playOnce(session, list, stopSignals)) { }
}

// After a failure while playing: back to the stored show if the board still answers; the
// failure is what the user is told, not this.
void resumeIfAnswering(TreeSession &session) noexcept
{
    try {
        session.resume();
    } catch (...) {
    }
}

} // namespace

int runPlayTreeCommand(const QString &port, const QStringList &figureFiles,
                       const TreeWiring &wiring, bool loop)
{
    const StopSignals stopSignals;
    LiveList list { readFigureFiles(figureFiles), wiring };
    list.durationMs = figureListDurationMs(list.figures);
    if (list.durationMs == 0) {
        std::vector<MessageArgument> files;
        for (const QString &file : figureFiles)
            files.emplace_back(file.toStdString());
        throw PinelumeError(PinelumeError::Kind::Tree,
                            Message::of<CliMessage::LiveListPlaysNothing>(
                                    port.toStdString(), MessageArgument::list(files)));
    }
    if (stopSignals.received() != 0)
        return StopSignals::exitStatusOf(stopSignals.received());

    TreeSession session(port);
    if (!startUnlessStopped(session, stopSignals))
        return StopSignals::exitStatusOf(stopSignals.received());
    try {
        if (loop)
            playUntilStopped(session, list, stopSignals);
        else
            playOnce(session, list, stopSignals);
    } catch (const TreeLinkError &) {
        resumeIfAnswering(session);
        throw;
    }
    const int signal = stopSignals.received();
    if (signal != 0)
        session.stopLive();
    session.resume();
    return signal != 0 ? StopSignals::exitStatusOf(signal) : EXIT_SUCCESS;
}
