#include "treelink/boardclock.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "treelink/playerchannel.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// A byte on the line: 10 bits at 115,200 baud.
constexpr double ByteNs = 1e10 / double(TREE_BAUD);
constexpr std::size_t ClockReplyBytes = TREE_FRAME_OVERHEAD + TREE_STATUS_BLOCK_SIZE
                                        + TREE_CLOCK_BLOCK_SIZE;
// A phase error is taken out over this many ticks, leaning the period by at most MaxLean.
constexpr double HorizonTicks = 500;
constexpr double MaxLean = 2000e-6;
// A phase error this small (a quarter of a millisecond) is left alone.
constexpr double PhaseDeadbandCounts = 0.25 * TREE_TICK_COUNTS;
constexpr int OffReadingsToLean = 3;
// A board this close to the host's clock keeps its nominal tick.
constexpr double TrueWithinPpm = 200;
// Beyond this the board is no 16 MHz board, and the period cannot make up for it.
constexpr double FarOffPpm = 20000;
// A reading younger than this plans a start without another.
constexpr std::int64_t FreshReadingNs = 300'000'000;
// A measure this good, or this long, is kept by the board alone.
constexpr double GoodPpm = 100;
constexpr double KeptAfterSeconds = 5;

std::uint32_t le32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8
           | std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24;
}

} // namespace

BoardClock::BoardClock(PlayerChannel &channel, std::string portName)
    : m_channel(channel)
    , m_portName(std::move(portName))
{
}

std::int64_t BoardClock::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
            .count();
}

ClockReading BoardClock::read()
{
    std::vector<std::uint8_t> payload;
    if (m_estimator.fit()) {
        const std::uint32_t period = nextPeriod();
        for (int i = 0; i < 4; ++i)
            payload.push_back(std::uint8_t(period >> (8 * i)));
    }
    std::int64_t sentNs = nowNs();
    ChannelReply reply;
    try {
        reply = m_channel.exchange(TREE_CLOCK, payload, PlayerReplyTimeoutMs);
    } catch (const TreeLinkError &error) {
        // A reading may be asked again: a line held up once is no board gone.
        if (error.reason() != TreeLinkError::NoAnswer)
            throw;
        sentNs = nowNs();
        reply = m_channel.exchange(TREE_CLOCK, payload, PlayerReplyTimeoutMs);
    }
    const std::int64_t receivedNs = nowNs();
    if (reply.status != TREE_OK)
        m_channel.refuse(TREE_CLOCK, reply);
    if (reply.rest.size() < TREE_CLOCK_BLOCK_SIZE) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<TreeLinkMessage::AnswerDamaged>(m_portName));
    }
    const std::vector<std::uint8_t> &block = reply.rest;
    ClockReading reading;
    reading.tick = le32(block, TREE_CLOCK_TICK_AT);
    reading.tickLength = block[TREE_CLOCK_TICK_LENGTH_AT];
    reading.stepLeft = block[TREE_CLOCK_STEP_AT];
    reading.period = le32(block, TREE_CLOCK_PERIOD_AT);
    const int timer = block[TREE_CLOCK_TIMER_AT];
    const std::uint32_t countNow = le32(block, TREE_CLOCK_TICK_COUNT_AT) + std::uint32_t(timer);
    // Counts wrap after 4.8 hours; readings come far more often.
    m_lastCount = m_last ? m_lastCount
                                   + static_cast<std::int32_t>(
                                           countNow - static_cast<std::uint32_t>(m_lastCount))
                         : std::int64_t(countNow);
    reading.tickCount = m_lastCount - timer;
    // The board read its clock after the request came in whole and before its reply left.
    const auto earliest = sentNs
                          + std::int64_t(double(TREE_FRAME_OVERHEAD + payload.size()) * ByteNs);
    const auto latest = receivedNs - std::int64_t(double(ClockReplyBytes) * ByteNs);
    reading.hostNs = earliest + std::max<std::int64_t>(latest - earliest, 0) / 2;
    // A reply sooner than the line can carry it tells of a stall somewhere, not of the clock.
    if (latest >= earliest)
        m_estimator.add(earliest, latest, m_lastCount);
    m_last = reading;
    return reading;
}

void BoardClock::measure(double seconds, int intervalMs, const std::function<bool()> &keepGoing)
{
    read();
    while (m_estimator.runSeconds() < seconds && (!keepGoing || keepGoing())) {
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        read();
    }
}

void BoardClock::boardRestarted()
{
    m_estimator.restart();
    m_last.reset();
    m_grid.reset();
}

std::uint32_t BoardClock::measuredPeriod() const
{
    const std::optional<ClockFit> fit = m_estimator.fit();
    if (!fit || fit->spanSeconds < KeptAfterSeconds
        || (fit->ppmUncertainty > GoodPpm && fit->ppmUncertainty * 4 > std::abs(fit->ppm)))
        return TREE_PERIOD_NOMINAL;
    const double period = fit->countsPerNs * 1e6 * double(TREE_PERIOD_ONE);
    return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(std::llround(period), TREE_PERIOD_MIN, TREE_PERIOD_MAX));
}

std::uint32_t BoardClock::nextPeriod()
{
    const std::optional<ClockFit> fit = m_estimator.fit();
    if (!fit)
        return TREE_PERIOD_NOMINAL;
    // A board the measure cannot tell from a true one keeps its nominal tick, undisturbed (the
    // phase, kept below, makes up for the little it may be off).
    const double base = std::abs(fit->ppm) <= std::max(3 * fit->ppmUncertainty, TrueWithinPpm)
                                ? double(TREE_TICK_COUNTS)
                                : fit->countsPerNs * 1e6; // counts a host millisecond
    double lean = 0;
    if (m_grid && m_last) {
        // How many counts late the next tick falls against the grid, the pending step done.
        const std::uint32_t next = m_last->tick + 1;
        const double nextCount = double(m_last->tickCount + m_last->tickLength - m_last->stepLeft);
        const double wantedNs = double(m_grid->startNs)
                                + double(static_cast<std::int32_t>(next - m_grid->tick)) * 1e6;
        const double lateCounts = nextCount - fit->countAt(std::int64_t(wantedNs));
        // Only an error that lasts: a reading or two the line stalled on says little.
        m_offReadings = std::abs(lateCounts) > PhaseDeadbandCounts ? m_offReadings + 1 : 0;
        if (m_offReadings >= OffReadingsToLean)
            lean = std::clamp(lateCounts / HorizonTicks, -base * MaxLean, base * MaxLean);
    }
    const double period = (base - lean) * double(TREE_PERIOD_ONE);
    return static_cast<std::uint32_t>(
            std::clamp<std::int64_t>(std::llround(period), TREE_PERIOD_MIN, TREE_PERIOD_MAX));
}

void BoardClock::checkPlausible() const
{
    const std::optional<ClockFit> fit = m_estimator.fit();
    // Half a millisecond of jitter over the measure's span bounds what it can tell.
    const double floorPpm = fit ? 500 / std::max(fit->spanSeconds, 0.01) : 0;
    if (fit && std::abs(fit->ppm) - 3 * std::max(fit->ppmUncertainty, floorPpm) > FarOffPpm) {
        const auto ppm = static_cast<long long>(std::llround(std::abs(fit->ppm) / 100) * 100);
        throw TreeLinkError(TreeLinkError::WrongClock,
                            Message::of<TreeLinkMessage::ClockFarOff>(m_portName, ppm));
    }
}

BoardClock::Start BoardClock::planStart(std::optional<std::int64_t> wantedNs, int leadTicks)
{
    // A recent reading serves, the ticks since counted in: a seek starts sooner.
    const std::int64_t sinceNs = m_last ? nowNs() - m_last->hostNs : FreshReadingNs;
    const ClockReading reading = sinceNs < FreshReadingNs ? *m_last : read();
    if (sinceNs < FreshReadingNs)
        leadTicks += int(sinceNs / 1'000'000) + 1;
    const std::optional<ClockFit> fit = m_estimator.fit();
    const double period = double(reading.period) / double(TREE_PERIOD_ONE);
    // The next tick's count, and the ticks after it a period apart.
    const double next = double(reading.tickCount + reading.tickLength - reading.stepLeft);
    Start start;
    // No instant asked for: the tick the lead allows, as it falls, the grid moved nowhere.
    start.tick = reading.tick + 1 + std::uint32_t(leadTicks);
    if (!fit)
        return start;
    const double earliestNs = fit->hostNsAt(next + leadTicks * period);
    start.startNs = static_cast<std::int64_t>(earliestNs);
    if (!wantedNs)
        return start;
    start.startNs = *wantedNs;
    if (double(*wantedNs) < earliestNs) {
        start.lateMs = static_cast<std::int64_t>(std::ceil((earliestNs - double(*wantedNs)) / 1e6));
        start.startNs = *wantedNs + start.lateMs * 1'000'000;
    }
    for (;;) {
        const double target = fit->countAt(start.startNs);
        // The first tick at or after the target, and how far after it: the step.
        double ticks = std::floor((target - next) / period) + 1;
        double step = next + ticks * period - target;
        if (step > period - 0.5) {
            step -= period;
            ticks -= 1;
        }
        if (ticks < leadTicks) {
            ++start.lateMs;
            start.startNs += 1'000'000;
            continue;
        }
        start.tick = reading.tick + 1 + static_cast<std::uint32_t>(ticks);
        start.step = static_cast<int>(std::clamp<long>(std::lround(step), 0, long(period) - 1));
        return start;
    }
}

void BoardClock::keepGrid(const Start &start)
{
    m_grid = start;
    // The step is on its way: the next period must not lean to make up for it too.
    if (m_last)
        m_last->stepLeft += start.step;
}

std::optional<std::int64_t> BoardClock::hostNsOfTick(std::uint32_t tick) const
{
    const std::optional<ClockFit> fit = m_estimator.fit();
    if (!fit || !m_last)
        return std::nullopt;
    const double period = double(m_last->period) / double(TREE_PERIOD_ONE);
    const double next = double(m_last->tickCount + m_last->tickLength - m_last->stepLeft);
    const auto ticks = static_cast<std::int32_t>(tick - (m_last->tick + 1));
    return static_cast<std::int64_t>(fit->hostNsAt(next + double(ticks) * period));
}

void BoardClock::releaseGrid()
{
    m_grid.reset();
}
