#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"
#include "treelink/canceltoken.h"
#include "treelink/treelinkworker.h"

#include <QObject>

#include <exception>
#include <vector>

class QThread;

// A session with the tree's board for a window: the same steps as TreeSession, each run in a
// thread of its own so that the window never waits, each ending in a signal. Errors come back
// as the exception the step threw (a TreeLinkError naming the port), for the window's error
// path; a step that was cancelled ends in cancelled() instead.
//
// What it says of the board (board(), isConnected()) comes only from what the session's
// thread reported at the end of each job, never from what was asked: a reconnect that fails
// leaves it disconnected, and a connect that ends after a Disconnect was asked is followed by
// that Disconnect. Nothing here waits for the board: not even the destructor.
class TreeLink : public QObject
{
    Q_OBJECT

public:
    explicit TreeLink(QObject *parent = nullptr);
    // Returns at once. Cancels the steps asked for; the session's thread then sends the board
    // back to its stored show and closes the port on its own (see waitForClosedSessions()).
    ~TreeLink() override;

    // The board as the last job that ended left it.
    const TreeBoard &board() const { return m_board; }
    bool isConnected() const { return m_board.isConnected(); }
    QString portName() const { return m_board.portName; }
    // Whether a connect or a store was asked for and has not ended yet.
    bool isBusy() const { return m_busyJobs > 0; }

    // Opens the port (resetting the board), writes the player if needed, waits for its hello:
    // connected() or failed(). An open session is closed first.
    void connectTo(const QString &portName);
    // Cancels what is under way, then back to the stored show, then closes the port:
    // disconnected().
    void disconnectFromTree();
    // Stores the figures as the tree's show: progressed() steps, then showStored(), failed()
    // or cancelled(). The board's tick as measured while connected goes with the show: after
    // half a minute of connection (the link reads the board's clock all the while), the tree
    // alone keeps within 100 ppm of the computer's clock. A live list being sent ends first.
    void storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring);

    // Live play for a transport. The tree shows the list (each figure after the one before, as
    // scheduleFigureList lays it out, the picture's own schedule) on the computer's clock:
    //  - start.fromMs: the list position shown at start.startsAt, in ms from the list's start,
    //    inside a figure too (every LED lit but the one whose step is in its dark half);
    //  - start.startsAt: a steady_clock instant, now when empty. Give the picture's own start
    //    instant: should it have passed by the time the board gets the list (some
    //    milliseconds), the tree starts where the list stands by then, in step with the picture
    //    from its first edge;
    //  - start.rateNumerator / rateDenominator: 1/8, 1/4, 1/2, 1, 2 or 4 (others throw
    //    std::invalid_argument here, at once); at rates other than 1 an edge falls on the
    //    board's nearest millisecond;
    //  - start.loop: the list plays again and again, seamlessly, until stopLive() or another
    //    list;
    //  - start.hold: the LEDs show the list at fromMs and hold there (paused, or a step).
    // Each LED edge falls within a millisecond of its moment on the computer's clock, however
    // long the play, for boards whose resonators run up to 5,000 ppm off: the board's clock is
    // measured while it plays and its tick kept to the computer's millisecond. The list may be
    // of any length: its first figures go at once, the rest while it plays, until the list ends
    // on the board, stopLive(), a new list, a store, a disconnect or cancel(). A failure comes
    // as failed(): a board whose clock runs more than 2% off is refused (WrongClock).
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                  const LiveStart &start);
    // The same from the list's start, now, once, at full speed.
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring);
    // Pause: the LEDs hold what they show when the stop reaches the board (a few milliseconds,
    // after the part of the list being sent). For a pause at an exact position, follow it
    // with a hold at that position.
    void stopLive();
    // Ends every connect and store asked for until now, also those not started yet.
    void cancel();

    // Waits until the sessions of the TreeLinks already destroyed are closed, `timeoutMs` at
    // most, and says whether they are. The program's end waits for them by itself (up to a
    // few seconds); a test that reuses the port waits here.
    static bool waitForClosedSessions(int timeoutMs);

signals:
    // After every job, before the signals below: board() and isBusy() as they are now.
    void stateChanged();
    void connected(const QString &portName);
    // The session closed: asked for, or the board went away.
    void disconnected();
    void progressed(int done, int total, const QString &step);
    void showStored();
    void failed(std::exception_ptr error);
    void cancelled();

private:
    // The live list being sent stops growing; the board plays what it has.
    void endLiveSending();
    void jobEnded(TreeLinkWorker::Job job, std::exception_ptr error, const TreeBoard &board);

    QThread *m_thread;
    TreeLinkWorker *m_worker; // in m_thread
    CancelToken m_cancel; // of the jobs asked for since the last cancel()
    CancelToken m_live; // of the live list being sent: a new list or a stop ends its sending
    TreeBoard m_board;
    int m_busyJobs = 0;
};
