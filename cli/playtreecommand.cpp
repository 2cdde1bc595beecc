#include "cli/playtreecommand.h"

#include "cli/climessages.h"
#include "cli/stopsignals.h"
#include "cli/treecommand.h"
#include "model/cancelled.h"
#include "model/figurelistschedule.h"
#include "model/playschedule.h"
#include "treelink/liveposition.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace {

struct LiveList {
    std::vector<FigureState> figures;
    TreeWiring wiring;
};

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

// Plays the list on the host's clock until the board played it to its end, or with --loop
// again and again, seamlessly, until a signal comes.
void play(TreeSession &session, const LiveList &list, bool loop, const StopSignals &stopSignals)
{
    LiveStart start;
    start.loop = loop;
    session.playLive(list.figures, list.wiring, start, [&] { return stopSignals.received() == 0; });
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
    if (figureListDurationMs(list.figures) == 0) {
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
        play(session, list, loop, stopSignals);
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
