/*
 * Runs a board session in a thread of its own and keeps its outcome for the GUI. Each request is
 * queued to the worker as a lambda holding copies of its arguments, with the cancel token of that
 * moment where the job can be cancelled, so the worker takes requests up in the order asked. The
 * worker answers with jobEnded, which comes back through the GUI thread's event loop, updates the
 * board and counts busy jobs down. A destroyed TreeLink leaves its thread on a shared list until
 * the session has closed.
 */
#include "treelink/treelink.h"

#include "model/cancelled.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace {

// How long the program's end waits for sessions still closing: a store the board must finish,
// then its way back to the show, take a few seconds at most.
constexpr int ClosingAtExitMs = 8000;

// The threads of destroyed TreeLinks, until their sessions are closed. In the GUI thread only.
std::vector<QThread *> &closingThreads()
{
    static std::vector<QThread *> threads;
    return threads;
}

// The finished handler and waitForClosedSessions() can both come here for the same thread.
// Whichever finds it on the list deletes it; the later call only compares the pointer and returns.
void forgetClosedThread(QThread *thread)
{
    auto &threads = closingThreads();
    const auto found = std::find(threads.begin(), threads.end(), thread);
    if (found == threads.end())
        return;
    threads.erase(found);
    // finished is emitted shortly before the thread has really ended, and deleting a QThread that
    // still runs aborts the program.
    thread->wait();
    delete thread;
}

void waitAtExit()
{
    TreeLink::waitForClosedSessions(ClosingAtExitMs);
}

// `error` must not be null, since rethrowing a null pointer is undefined; jobEnded() tests for
// that first.
bool isCancel(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TreeLink::TreeLink(QObject *parent)
    : QObject(parent)
    , m_thread(new QThread)
    , m_worker(new TreeLinkWorker)
{
    qRegisterMetaType<std::exception_ptr>();
    qRegisterMetaType<TreeBoard>();
    static const bool exitWaits = [] {
        qAddPostRoutine(waitAtExit);
        return true;
    }();
    Q_UNUSED(exitWaits);
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &TreeLinkWorker::progressed, this, &TreeLink::progressed);
    connect(m_worker, &TreeLinkWorker::jobEnded, this, &TreeLink::jobEnded);
    m_thread->setObjectName(QStringLiteral("tree link"));
    m_thread->start();
}

TreeLink::~TreeLink()
{
    cancel();
    disconnect(m_worker, nullptr, this, nullptr);
    // The lambdas below outlive this object, so they take copies of the pointers instead of
    // reading members.
    QThread *thread = m_thread;
    TreeLinkWorker *worker = m_worker;
    closingThreads().push_back(thread);
    QObject::connect(thread, &QThread::finished, QCoreApplication::instance(),
                     [thread] { forgetClosedThread(thread); });
    // Queued after every job asked for, which the cancel ends at their next wait.
    QMetaObject::invokeMethod(worker, [worker, thread] {
        worker->disconnectFromTree();
        thread->quit();
    });
}

bool TreeLink::waitForClosedSessions(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Loops over a copy, since forgetClosedThread() erases from the list. One deadline covers all
    // threads: if the first takes 3 of 8 seconds, the next has 5 left.
    for (QThread *thread : std::vector<QThread *>(closingThreads())) {
        if (!thread->wait(deadline))
            return false;
        forgetClosedThread(thread);
    }
    return true;
}

void TreeLink::connectTo(const QString &portName)
{
    endLiveSending();
    ++m_busyJobs;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, portName, token = m_cancel] {
        worker->connectTo(portName, token);
    });
}

void TreeLink::disconnectFromTree()
{
    cancel();
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->disconnectFromTree(); });
}

void TreeLink::storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    // Storing restarts the board, which ends a live play anyway.
    endLiveSending();
    ++m_busyJobs;
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, figures, wiring, token = m_cancel] {
        worker->storeShow(figures, wiring, token);
    });
}

void TreeLink::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    playLive(figures, wiring, LiveStart());
}

void TreeLink::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                        const LiveStart &start)
{
    if (!liveRateShift(start) || start.fromMs < 0)
        throw std::invalid_argument("a live rate is a power of two from 1/8 to 4, from 0 ms on");
    // Replaces m_live before the lambda copies it; the other way round, the new list would start
    // out cancelled.
    endLiveSending();
    QMetaObject::invokeMethod(
            m_worker, [worker = m_worker, figures, wiring, start, token = m_cancel, live = m_live] {
                worker->playLive(figures, wiring, start, token, live);
            });
}

void TreeLink::stopLive()
{
    endLiveSending();
    QMetaObject::invokeMethod(m_worker,
                              [worker = m_worker, token = m_cancel] { worker->stopLive(token); });
}

void TreeLink::cancel()
{
    endLiveSending();
    m_cancel.cancel();
    // Later jobs get a fresh token; those already queued keep the cancelled one.
    m_cancel = CancelToken();
}

void TreeLink::endLiveSending()
{
    m_live.cancel();
    m_live = CancelToken();
}

void TreeLink::jobEnded(TreeLinkWorker::Job job, std::exception_ptr error, const TreeBoard &board)
{
    // Read before m_board is overwritten, so that a session lost during another job is noticed
    // too.
    const bool wasConnected = isConnected();
    m_board = board;
    if (job == TreeLinkWorker::Job::Connect || job == TreeLinkWorker::Job::Store)
        --m_busyJobs;
    emit stateChanged();
    if (job == TreeLinkWorker::Job::Disconnect || (wasConnected && !isConnected()))
        emit disconnected();
    // Failures last: the error box they open runs an event loop of its own.
    if (!error) {
        if (job == TreeLinkWorker::Job::Connect)
            emit connected(board.portName);
        else if (job == TreeLinkWorker::Job::Store)
            emit showStored();
    } else if (isCancel(error)) {
        emit cancelled();
    } else {
        emit failed(error);
    }
}
