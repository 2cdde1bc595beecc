#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"
#include "treelink/canceltoken.h"
#include "treelink/liveposition.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <exception>
#include <memory>
#include <vector>

class QTimer;
class TreeSession;

// The board as a job on it left it: the port of the session it left open (empty when none is
// open) and what the board said it stores.
struct TreeBoard {
    QString portName;
    bool showStored = false;
    int figureCount = 0;

    bool isConnected() const { return !portName.isEmpty(); }
};
Q_DECLARE_METATYPE(TreeBoard)

// TreeLink's side in the session's thread: it holds the session and runs the jobs one after
// another, in the order asked, each ending in jobEnded() with the board as the job left it. It
// lives on, with its thread, after the TreeLink that made it is gone, until the port is closed.
class TreeLinkWorker : public QObject
{
    Q_OBJECT

public:
    enum class Job { Connect, Store, Disconnect, Live };
    Q_ENUM(Job)

    TreeLinkWorker();
    ~TreeLinkWorker() override;

    // Each job first looks at `token`: one cancelled before it started ends at once.
    void connectTo(const QString &portName, const CancelToken &token);
    void storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                   const CancelToken &token);
    // Sends the list's later figures while it plays, until `live` is cancelled.
    void playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                  const LiveStart &start, const CancelToken &token, const CancelToken &live);
    void stopLive(const CancelToken &token);
    // Back to the stored show, then closes the port; not cancelled.
    void disconnectFromTree();

signals:
    void progressed(int done, int total, const QString &step);
    // `error` is null when the job did what was asked.
    void jobEnded(TreeLinkWorker::Job job, std::exception_ptr error, const TreeBoard &board);

private:
    template<typename Step> void run(Job job, const CancelToken &token, Step step);
    // `resume` sends the board back to its stored show first, where it still listens.
    void closeSession(bool resume);
    TreeBoard board() const;
    // Between jobs: a reading of the board's clock, which keeps measuring it.
    void keepTime();

    std::unique_ptr<TreeSession> m_session;
    QTimer *m_clockTimer;
};
