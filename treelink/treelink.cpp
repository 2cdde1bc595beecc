#include "treelink/treelink.h"

#include "model/cancelled.h"
#include "treelink/treelinkerror.h"
#include "treelink/treesession.h"

#include <QMetaObject>

TreeLink::TreeLink(QObject *parent)
    : QObject(parent)
    , m_worker(new QObject)
{
    qRegisterMetaType<std::exception_ptr>();
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.setObjectName(QStringLiteral("tree link"));
    m_thread.start();
}

TreeLink::~TreeLink()
{
    ++m_liveStops;
    cancel();
    QMetaObject::invokeMethod(
            m_worker, [this] { closeSession(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

template<typename Step> void TreeLink::inSessionThread(Step step)
{
    QMetaObject::invokeMethod(m_worker, [this, step = std::move(step)] {
        try {
            step();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            QMetaObject::invokeMethod(this, [this, error] { report(error); });
        }
    });
}

// A board that went away ends the session; any other failure leaves it open.
void TreeLink::report(std::exception_ptr error)
{
    m_busy = false;
    try {
        std::rethrow_exception(error);
    } catch (const Cancelled &) {
        emit cancelled();
        return;
    } catch (const TreeLinkError &linkError) {
        if (linkError.reason() == TreeLinkError::BoardGone && m_connected) {
            m_connected = false;
            QMetaObject::invokeMethod(m_worker, [this] { closeSession(false); });
            emit disconnected();
        }
    } catch (...) {
    }
    emit failed(error);
}

void TreeLink::connectTo(const QString &portName)
{
    m_busy = true;
    inSessionThread([this, portName] {
        closeSession();
        auto session = std::make_unique<TreeSession>(portName);
        {
            const std::lock_guard lock(m_sessionMutex);
            m_session = std::move(session);
        }
        try {
            m_session->start(embeddedPlayer(), [this](int done, int total, const QString &step) {
                emit progressed(done, total, step);
            });
        } catch (...) {
            closeSession(false);
            throw;
        }
        const QString name = m_session->portName();
        QMetaObject::invokeMethod(this, [this, name] {
            m_busy = false;
            m_connected = true;
            m_portName = name;
            emit connected(name);
        });
    });
}

void TreeLink::disconnectFromTree()
{
    ++m_liveStops;
    m_connected = false;
    inSessionThread([this] {
        closeSession();
        QMetaObject::invokeMethod(this, [this] { emit disconnected(); });
    });
}

void TreeLink::storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    m_busy = true;
    inSessionThread([this, figures, wiring] {
        if (!m_session)
            throw TreeLinkError(TreeLinkError::BoardGone, Message::of<MessageId::NotConnected>());
        m_session->storeShow(figures, wiring, [this](int done, int total, const QString &step) {
            emit progressed(done, total, step);
        });
        QMetaObject::invokeMethod(this, [this] {
            m_busy = false;
            emit showStored();
        });
    });
}

void TreeLink::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    // A new list ends the sending of the one before.
    const int stops = ++m_liveStops;
    inSessionThread([this, figures, wiring, stops] {
        if (m_session)
            m_session->playLive(figures, wiring, [this, stops] { return m_liveStops == stops; });
    });
}

void TreeLink::stopLive()
{
    ++m_liveStops;
    inSessionThread([this] {
        if (m_session)
            m_session->stopLive();
    });
}

void TreeLink::cancel()
{
    const std::lock_guard lock(m_sessionMutex);
    if (m_session)
        m_session->cancel();
}

// In the session's thread. The board goes back to its stored show when it still listens.
void TreeLink::closeSession(bool resume)
{
    if (!m_session)
        return;
    try {
        if (resume)
            m_session->resume();
    } catch (const TreeLinkError &) {
        // Gone or silent: nothing more to tell it.
    } catch (const Cancelled &) {
        // Closing as the link goes: the cancel of its last step came first.
    }
    std::unique_ptr<TreeSession> closing;
    {
        const std::lock_guard lock(m_sessionMutex);
        closing = std::move(m_session);
    }
}
