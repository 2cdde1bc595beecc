#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

class TreeSession;

// A session with the tree's board for a window: the same steps as TreeSession, each run in a
// thread of its own so that the window never waits, each ending in a signal. Errors come back
// as the exception the step threw (a TreeLinkError naming the port), for the window's error
// path; a step that was cancelled ends in cancelled() instead.
class TreeLink : public QObject
{
    Q_OBJECT

public:
    explicit TreeLink(QObject *parent = nullptr);
    // Sends the board back to its stored show and closes the port.
    ~TreeLink() override;

    bool isConnected() const { return m_connected; }
    QString portName() const { return m_portName; }
    // Whether a connect or a store is under way.
    bool isBusy() const { return m_busy; }

    // Opens the port (resetting the board), writes the player if needed, waits for its hello:
    // connected() or failed().
    void connectTo(const QString &portName);
    // Back to the stored show, then closes the port: disconnected().
    void disconnectFromTree();
    // Stores the figures as the tree's show: progressed() steps, then showStored(), failed()
    // or cancelled().
    void storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring);
    // Sent at once; a list of any length follows while it plays, until stopLive(). A failure
    // comes as failed().
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring);
    void stopLive();
    // Ends a connect or a store under way.
    void cancel();

signals:
    void connected(const QString &portName);
    void disconnected();
    void progressed(int done, int total, const QString &step);
    void showStored();
    void failed(std::exception_ptr error);
    void cancelled();

private:
    // Runs `step` in the session's thread; `done` back in this object's thread.
    template<typename Step> void inSessionThread(Step step);
    void report(std::exception_ptr error);
    // In the session's thread; `resume` sends the board back to its stored show first.
    void closeSession(bool resume = true);

    QThread m_thread;
    QObject *m_worker;
    std::mutex m_sessionMutex; // guards m_session's pointer against cancel()
    std::unique_ptr<TreeSession> m_session; // used in m_thread only
    QString m_portName;
    bool m_connected = false;
    bool m_busy = false;
    // Counts the stops and new lists, so that a live list still being sent ends at the next.
    std::atomic<int> m_liveStops = 0;
};
