#pragma once

#include <cstdint>
#include <functional>

// How far an export has got, told to whoever waits for it, and the way it learns that it is no
// longer wanted. The encoders report every frame they make, so a cancel takes effect within a
// frame's work; they run on whatever thread called the export, and so does the report.
class FrameProgress
{
public:
    // Told the frames made so far and how many there are in all; returns false to cancel.
    using Report = std::function<bool(std::int64_t done, std::int64_t total)>;

    // Reports to no one and never cancels.
    FrameProgress() = default;
    FrameProgress(Report report, std::int64_t total);

    // `done` frames are made. Throws Cancelled when the report asks to stop.
    void framesDone(std::int64_t done);
    // Between frames or after the last: throws Cancelled when the report asks to stop.
    void checkWanted() const;

private:
    Report m_report;
    std::int64_t m_total = 0;
    std::int64_t m_done = 0;
};
