// TreeSession's live play: the list streamed to the board while it plays, its start placed on
// the host's clock, the board's tick kept to the host's millisecond all the while.

#include "treelink/treesession.h"

#include "board/protocol.h"
#include "model/playschedule.h"
#include "treelink/boardclock.h"
#include "treelink/playerchannel.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int MeasureIntervalMs = 20;
// The live list's records come to the board while it plays, stop and wait. A byte takes
// 87 µs at 115,200 baud (a tenth of a millisecond leaves room for a slow line), and the
// board must have a figure in hand a millisecond before it is due.
constexpr double MsPerByte = 0.1;
constexpr std::int64_t MarginMs = 2;
constexpr std::size_t LiveReplyBytes = TREE_FRAME_OVERHEAD + TREE_STATUS_BLOCK_SIZE + 3;
// The first part starts the play, so it stays short: as one largest figure, or up to twice
// that for figures so short that one alone would end before the next part came.
constexpr std::size_t FirstPartRecordBytes = TREE_RECORD_MAX_SIZE;
constexpr std::int64_t FirstPartTicks = 8;
constexpr std::size_t PartRecordBytes = TREE_MAX_PAYLOAD - 1;
// The ticks from the last reading of the clock to the first the list may start on: the first
// part's way to the board, and room for the host and for the step.
constexpr std::size_t FirstFrameBytes = TREE_FRAME_OVERHEAD + 1 + TREE_WIRING_SIZE
                                        + TREE_LIVE_START_SIZE + 2 * FirstPartRecordBytes;
constexpr int StartLeadTicks = int(double(FirstFrameBytes) * MsPerByte) + 2;
// A live play needs the board's clock measured for this long first (since the board's last
// restart for the shorter time), and reads it this often.
constexpr double LiveMeasureSeconds = 1.0;
constexpr double RunMeasureSeconds = 0.15;
constexpr std::int64_t ClockEveryMs = 50;
constexpr std::int64_t MaxLead = 0x7FFFFFFF;

// How long a part of `recordBytes` takes there, and its reply back.
double roundTripMs(std::size_t recordBytes)
{
    return double(recordBytes + 1 + TREE_FRAME_OVERHEAD + LiveReplyBytes) * MsPerByte + 1;
}

std::uint16_t roomOf(const ChannelReply &reply)
{
    return reply.rest.size() >= 3 ? std::uint16_t(reply.rest[1] | reply.rest[2] << 8) : 0;
}

// A figure's ticks on the board at the rate: whole at slow rates, about at fast ones.
std::int64_t ticksOf(std::int64_t ms, int shift)
{
    if (shift < 0)
        return ms >> -shift;
    return ms > (NeverMs >> shift) ? NeverMs : ms << shift;
}

void put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * i));
}

// The records a live list sends, in order: those from the start on, then, looping, the whole
// list's again and again; each with its ticks on the board.
class RecordStream
{
public:
    RecordStream(const std::vector<FigureState> &first, const std::vector<FigureState> &whole,
                 bool loop, int shift)
        : m_loop(loop)
    {
        fill(first, shift, m_first);
        fill(whole, shift, m_whole);
        m_loop = loop && !m_whole.empty();
        m_inWhole = m_first.empty();
    }

    const std::vector<std::uint8_t> &record() const { return current().at(m_next).first; }
    std::int64_t ticks() const { return current().at(m_next).second; }
    void advance()
    {
        if (++m_next < current().size())
            return;
        m_next = 0;
        m_inWhole = true;
    }
    // Whether a record is to come.
    bool more() const { return m_inWhole ? m_loop : (m_next < m_first.size() || m_loop); }

private:
    using Records = std::vector<std::pair<std::vector<std::uint8_t>, std::int64_t>>;
    static void fill(const std::vector<FigureState> &figures, int shift, Records &records)
    {
        const std::vector<std::vector<std::uint8_t>> encoded = encodeRecords(figures);
        std::size_t at = 0;
        for (const FigureState &figure : figures) {
            if (!playsOnTree(figure))
                continue;
            records.emplace_back(encoded[at++],
                                 ticksOf(schedulePlayback(figure).durationMs(), shift));
        }
    }
    const Records &current() const { return m_inWhole ? m_whole : m_first; }

    Records m_first, m_whole;
    bool m_loop;
    bool m_inWhole = false;
    std::size_t m_next = 0;
};

} // namespace

void TreeSession::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                           const std::function<bool()> &keepGoing)
{
    playLive(figures, wiring, LiveStart(), keepGoing);
}

void TreeSession::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                           const LiveStart &start, const std::function<bool()> &keepGoing)
{
    const std::optional<int> rateShift = liveRateShift(start);
    if (!rateShift || start.fromMs < 0)
        throw std::invalid_argument("a live rate is a power of two from 1/8 to 4, from 0 ms on");
    const int shift = *rateShift;
    std::vector<std::uint8_t> wiringBytes;
    try {
        wiringBytes = encodeWiring(wiring);
        encodeRecords(figures);
    } catch (const ShowError &error) {
        throw TreeLinkError(TreeLinkError::ShowTooLarge, error.message());
    }
    const std::int64_t listMs = liveListMs(figures);
    // A list that loops is held short enough for its position in eighths of a millisecond.
    const bool loop = start.loop && !start.hold && listMs > 0 && listMs < (std::int64_t(1) << 58);

    // A list started now starts on the board's tick after next, as soon as it arrives, the
    // clock kept from there on. One started at an instant needs the board's clock measured:
    // the rate carries over a restart of the board, and since one, a tenth of a second of
    // readings places its clock. Meanwhile the LEDs hold what they show.
    const bool atOnce = !start.startsAt;
    const std::optional<ClockFit> fit = m_clock->fit();
    const double measuredSeconds = fit ? fit->spanSeconds : 0;
    if (!atOnce
        && (measuredSeconds < LiveMeasureSeconds || m_clock->runSeconds() < RunMeasureSeconds)) {
        m_channel->request(TREE_LIVE_STOP, {}, PlayerReplyTimeoutMs);
        m_clock->measure(RunMeasureSeconds, MeasureIntervalMs, keepGoing);
        while (m_clock->fit().value_or(ClockFit()).spanSeconds < LiveMeasureSeconds
               && (!keepGoing || keepGoing()))
            m_clock->measure(m_clock->runSeconds() + 0.1, MeasureIntervalMs, keepGoing);
    }
    m_clock->checkPlausible();
    if (keepGoing && !keepGoing())
        return;

    // The start: a tick at the instant wanted, or whole milliseconds after it, the list going
    // on from where it stands by then; without one, the first tick the list can reach.
    std::optional<std::int64_t> wantedNs;
    if (start.startsAt) {
        wantedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           start.startsAt->time_since_epoch())
                           .count();
    }
    BoardClock::Start at;
    if (!atOnce)
        at = m_clock->planStart(wantedNs, StartLeadTicks);
    // The position at the start tick, in eighths of a list millisecond (a tick at 1/8).
    // A hold shows the position asked for whenever it comes, and so does a list started now:
    // from its first tick the board can make.
    const std::int64_t lateMs = start.hold || !start.startsAt
                                        ? 0
                                        : std::min<std::int64_t>(at.lateMs, std::int64_t(1) << 40);
    std::int64_t eighths = shift >= 0 ? saturatingAddMs(std::min(start.fromMs, NeverMs / 8) * 8,
                                                        lateMs * 8 >> shift)
                                      : saturatingAddMs(std::min(start.fromMs, NeverMs / 8) * 8,
                                                        (lateMs << -shift) * 8);
    if (loop)
        eighths %= listMs * 8;
    const std::int64_t positionMs = std::min(eighths / 8 + (eighths % 8 != 0), NeverMs);
    const LiveFromHere here = liveFrom(figures, positionMs);

    // The first switch, in ticks from the start tick.
    std::int64_t lead = 0;
    int carry = 0;
    if (here.nextSwitchMs != NeverMs) {
        if (shift >= 0) {
            const std::int64_t aheadEighths = here.nextSwitchMs * 8 - eighths;
            lead = aheadEighths > (MaxLead << 3 >> shift) ? MaxLead : (aheadEighths << shift) / 8;
        } else {
            const std::int64_t ahead = here.nextSwitchMs - positionMs + (1 << (-shift - 1));
            lead = ahead >> -shift;
            carry = int(ahead & ((1 << -shift) - 1));
        }
    } else {
        lead = MaxLead;
    }
    lead = std::min(lead, MaxLead);

    std::vector<std::uint8_t> part(1, 0);
    part.insert(part.end(), wiringBytes.begin(), wiringBytes.end());
    std::vector<std::uint8_t> startBlock(TREE_LIVE_START_SIZE, 0);
    put32(startBlock, TREE_LIVE_START_AT, at.tick);
    startBlock[TREE_LIVE_STEP_AT] = std::uint8_t(at.step);
    startBlock[TREE_LIVE_SHIFT_AT] = std::uint8_t(std::int8_t(shift));
    startBlock[TREE_LIVE_DARK_AT] = here.darkLed < 0 ? TREE_LIVE_NO_DARK
                                                     : std::uint8_t(here.darkLed);
    put32(startBlock, TREE_LIVE_LEAD_AT, std::uint32_t(lead));
    startBlock[TREE_LIVE_CARRY_AT] = std::uint8_t(carry);
    part.insert(part.end(), startBlock.begin(), startBlock.end());

    RecordStream stream(start.hold ? std::vector<FigureState>() : here.figures, figures, loop,
                        shift);
    // The ticks from the start tick to the end of the records sent.
    std::int64_t sentTicks = lead;
    std::size_t recordBytes = 0;
    while (stream.more()
           && (recordBytes == 0
               || (recordBytes + stream.record().size() <= 2 * FirstPartRecordBytes
                   && (recordBytes + stream.record().size() <= FirstPartRecordBytes
                       || sentTicks - lead < FirstPartTicks)))) {
        part.insert(part.end(), stream.record().begin(), stream.record().end());
        recordBytes += stream.record().size();
        sentTicks = saturatingAddMs(sentTicks, stream.ticks());
        stream.advance();
    }
    part[0] = std::uint8_t((stream.more() ? 0 : TREE_LIVE_LAST)
                           | (here.skipDark && !start.hold ? TREE_LIVE_SKIP_DARK : 0)
                           | (atOnce ? TREE_LIVE_AT_ONCE : 0));
    ChannelReply reply = m_channel->exchange(TREE_LIVE_PLAY, part, PlayerReplyTimeoutMs);
    if (reply.status != TREE_OK)
        m_channel->refuse(TREE_LIVE_PLAY, reply);
    if (start.hold) {
        m_clock->releaseGrid();
        return;
    }
    if (atOnce) {
        // The board's first tick is two after the one it took the part on.
        at.tick = reply.millis + 2;
        at.startNs = m_clock->hostNsOfTick(at.tick).value_or(0);
    }
    if (at.startNs != 0)
        m_clock->keepGrid(at);
    else
        m_clock->releaseGrid();
    QElapsedTimer sinceReply;
    sinceReply.start();
    QElapsedTimer sinceClock;
    sinceClock.start();

    for (;;) {
        if (keepGoing && !keepGoing())
            return;
        if (sinceClock.elapsed() >= ClockEveryMs) {
            m_clock->read();
            m_clock->checkPlausible();
            sinceClock.restart();
        }
        // The board's clock now: its reply's, plus the reply's way here.
        const auto boardNow = static_cast<std::uint32_t>(
                reply.millis + std::uint32_t(double(LiveReplyBytes) * MsPerByte)
                + sinceReply.elapsed());
        const std::int64_t playedTicks = static_cast<std::int32_t>(boardNow - at.tick);
        const std::int64_t aheadTicks = sentTicks == NeverMs ? NeverMs : sentTicks - playedTicks;
        if (!stream.more()) {
            // All sent: the clock is kept until the list ended on the board.
            if (aheadTicks < 0)
                return;
            QThread::msleep(static_cast<unsigned long>(std::clamp<std::int64_t>(aheadTicks, 1, 5)));
            continue;
        }
        std::size_t room = roomOf(reply);
        // A part that travels in half the time the board has ahead (so that the other half
        // absorbs a late line), but at least as much as plays while the part and its reply
        // travel, or the play would fall behind anyway. Parts grow as the board gets ahead.
        const double travel = std::min(double(aheadTicks), 1e9);
        const auto budget = static_cast<std::size_t>(
                std::max(0.0, (travel - double(MarginMs)) / 2 / MsPerByte
                                      - double(1 + TREE_FRAME_OVERHEAD)));
        part.assign(1, 0);
        recordBytes = 0;
        std::int64_t partTicks = 0;
        while (stream.more() && recordBytes + stream.record().size() <= room
               && recordBytes + stream.record().size() <= PartRecordBytes
               && (recordBytes + stream.record().size() <= budget
                   || double(partTicks) < roundTripMs(recordBytes + stream.record().size()))) {
            part.insert(part.end(), stream.record().begin(), stream.record().end());
            recordBytes += stream.record().size();
            partTicks = saturatingAddMs(partTicks, stream.ticks());
            sentTicks = saturatingAddMs(sentTicks, stream.ticks());
            stream.advance();
        }
        if (recordBytes == 0) {
            // No room: the board has plenty to play; ask again once some of it played.
            const std::int64_t waitMs = std::clamp<std::int64_t>(aheadTicks / 4, 1, 5);
            QThread::msleep(static_cast<unsigned long>(waitMs));
        }
        part[0] = stream.more() ? 0 : TREE_LIVE_LAST;
        reply = m_channel->exchange(TREE_LIVE_MORE, part, PlayerReplyTimeoutMs);
        sinceReply.restart();
        if (reply.status == TREE_NOT_LIVE && !reply.rest.empty()
            && reply.rest[0] == TREE_LIVE_LATE) {
            throw TreeLinkError(
                    TreeLinkError::Refused,
                    Message::of<TreeLinkMessage::LiveEndedEarly>(portName().toStdString()));
        }
        if (reply.status != TREE_OK)
            m_channel->refuse(TREE_LIVE_MORE, reply);
    }
}
