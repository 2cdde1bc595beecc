#pragma once

#include <atomic>
#include <memory>

// A Cancel for one job on the tree's board, made when the job is asked for: the window keeps a
// copy to cancel it from its thread, the job's line sees it at its next wait. A Cancel pressed
// before the job starts is therefore never lost, and never reaches a later job, which gets a
// token of its own.
class CancelToken
{
public:
    CancelToken()
        : m_cancelled(std::make_shared<std::atomic<bool>>(false))
    {
    }

    // From any thread; every copy sees it.
    void cancel() const { *m_cancelled = true; }
    bool isCancelled() const { return *m_cancelled; }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
