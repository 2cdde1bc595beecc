/*
 * Remembers how many frames are made and tells the report, throwing Cancelled when it answers
 * false; without a report the check passes.
 */
#include "animation/frameprogress.h"

#include "model/cancelled.h"

FrameProgress::FrameProgress(Report report, std::int64_t total)
    : m_report(std::move(report))
    , m_total(total)
{
}

void FrameProgress::framesDone(std::int64_t done)
{
    m_done = done;
    checkWanted();
}

void FrameProgress::checkWanted() const
{
    if (m_report && !m_report(m_done, m_total))
        throw Cancelled();
}
