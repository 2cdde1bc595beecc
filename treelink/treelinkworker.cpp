#include "treelink/treelinkworker.h"

#include "model/cancelled.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"
#include "treelink/treesession.h"

#include <QTimer>

namespace {

// While connected and idle, the board's clock is read this often, so that a show stored after
// half a minute carries a tick good to 100 ppm.
constexpr int KeepTimeEveryMs = 200;

} // namespace

TreeLinkWorker::TreeLinkWorker()
    : m_clockTimer(new QTimer(this))
{
    m_clockTimer->setInterval(KeepTimeEveryMs);
    connect(m_clockTimer, &QTimer::timeout, this, &TreeLinkWorker::keepTime);
}

// The last job closed the session, unless the program ends in the middle: then the port
// simply closes, and the board keeps its stored show.
TreeLinkWorker::~TreeLinkWorker() = default;

template<typename Step> void TreeLinkWorker::run(Job job, const CancelToken &token, Step step)
{
    std::exception_ptr error;
    try {
        if (token.isCancelled())
            throw Cancelled();
        if (m_session)
            m_session->setCancelToken(token);
        step();
    } catch (...) {
        error = std::current_exception();
        // A board that went away ends the session; any other failure leaves it open.
        try {
            throw;
        } catch (const TreeLinkError &linkError) {
            if (linkError.reason() == TreeLinkError::BoardGone)
                closeSession(false);
        } catch (...) {
        }
    }
    emit jobEnded(job, error, board());
}

void TreeLinkWorker::connectTo(const QString &portName, const CancelToken &token)
{
    run(Job::Connect, token, [&] {
        closeSession(true);
        if (token.isCancelled())
            throw Cancelled();
        m_session = std::make_unique<TreeSession>(portName);
        m_session->setCancelToken(token);
        try {
            m_session->start(embeddedPlayer(), [this](int done, int total, const QString &step) {
                emit progressed(done, total, step);
            });
        } catch (...) {
            closeSession(false);
            throw;
        }
        m_clockTimer->start();
    });
}

void TreeLinkWorker::storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                               const CancelToken &token)
{
    run(Job::Store, token, [&] {
        if (!m_session) {
            throw TreeLinkError(TreeLinkError::BoardGone,
                                Message::of<TreeLinkMessage::NotConnected>());
        }
        m_session->storeShow(figures, wiring, [this](int done, int total, const QString &step) {
            emit progressed(done, total, step);
        });
    });
}

void TreeLinkWorker::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                              const LiveStart &start, const CancelToken &token,
                              const CancelToken &live)
{
    run(Job::Live, token, [&] {
        if (m_session)
            m_session->playLive(figures, wiring, start, [&live] { return !live.isCancelled(); });
    });
}

void TreeLinkWorker::keepTime()
{
    if (!m_session)
        return;
    // Quietly: a board gone or silent tells the next job.
    try {
        m_session->setCancelToken(CancelToken());
        m_session->keepTime();
    } catch (const std::exception &) {
    }
}

void TreeLinkWorker::stopLive(const CancelToken &token)
{
    run(Job::Live, token, [&] {
        if (m_session)
            m_session->stopLive();
    });
}

void TreeLinkWorker::disconnectFromTree()
{
    run(Job::Disconnect, CancelToken(), [this] { closeSession(true); });
}

void TreeLinkWorker::closeSession(bool resume)
{
    m_clockTimer->stop();
    if (!m_session)
        return;
    // Under a token of its own: the Cancel that ended the last job must not keep the board
    // from going back to its show.
    m_session->setCancelToken(CancelToken());
    try {
        if (resume)
            m_session->resume();
    } catch (const TreeLinkError &) {
        // Gone or silent: nothing more to tell it.
    } catch (const Cancelled &) {
        // The program ends: the port simply closes, and the board keeps its stored show.
    }
    m_session.reset();
}

TreeBoard TreeLinkWorker::board() const
{
    if (!m_session)
        return {};
    return { m_session->portName(), m_session->hello().showStored, m_session->hello().figureCount };
}
