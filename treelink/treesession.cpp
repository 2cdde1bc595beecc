#include "treelink/treesession.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "model/ledtable.h"
#include "treelink/playerchannel.h"
#include "treelink/serialline.h"
#include "treelink/showwriter.h"
#include "treelink/treelinkerror.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

// The player starts some milliseconds after the bootloader leaves; a board that was not reset
// by the open (no DTR) is asked instead.
constexpr int HelloTimeoutMs = 2000;
constexpr int ReplyTimeoutMs = 1000;

std::uint16_t le16(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t le32(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return std::uint32_t(le16(bytes, at)) | std::uint32_t(le16(bytes, at + 2)) << 16;
}

// The info block (board/protocol.h) into `hello`; false when it is too short.
bool readInfo(const std::vector<std::uint8_t> &block, std::size_t at, TreeHello &hello)
{
    if (block.size() < at + TREE_INFO_BLOCK_SIZE)
        return false;
    hello.showStored = block[at + TREE_INFO_FLAGS_AT] & TREE_INFO_SHOW_STORED;
    hello.live = block[at + TREE_INFO_FLAGS_AT] & TREE_INFO_LIVE;
    hello.showLength = le16(block, at + TREE_INFO_LENGTH_AT);
    hello.showCrc = le16(block, at + TREE_INFO_CRC_AT);
    hello.figureCount = le16(block, at + TREE_INFO_FIGURES_AT);
    for (std::size_t led = 0; led < hello.wiring.pins.size(); ++led)
        hello.wiring.pins[led] = block[at + TREE_INFO_WIRING_AT + led];
    hello.wiring.litWhenHigh = block[at + TREE_INFO_WIRING_AT + hello.wiring.pins.size()] != 0;
    hello.source = block[at + TREE_INFO_SOURCE_AT];
    hello.generation = le32(block, at + TREE_INFO_GENERATION_AT);
    hello.storedTickPeriod = le32(block, at + TREE_INFO_PERIOD_AT);
    return true;
}

} // namespace

TreeSession::TreeSession(const QString &portName)
    : m_line(std::make_unique<SerialLine>(portName, TREE_BAUD))
    , m_channel(std::make_unique<PlayerChannel>(*m_line))
{
}

TreeSession::~TreeSession() = default;

const QString &TreeSession::portName() const
{
    return m_line->portName();
}

void TreeSession::setCancelToken(const CancelToken &token)
{
    m_line->setCancelToken(token);
}

void TreeSession::start(const HexImage &player, const TreeProgress &progress)
{
    PlayerInstaller installer(*m_line, player);
    PlayerInstaller::Outcome outcome = installer.installAtFullSpeed(progress);
    m_bootloaderBaud = outcome == PlayerInstaller::PlayerInstalled ? 115200 : 0;
    if (outcome == PlayerInstaller::NoBootloader) {
        // No bootloader at full speed: perhaps the player runs already (the board was not
        // reset by the open), or the older Nano bootloader listens at half speed.
        try {
            m_hello = askHello();
        } catch (const TreeLinkError &error) {
            if (error.reason() != TreeLinkError::NoAnswer)
                throw;
            outcome = installer.installAtHalfSpeed(progress);
            if (outcome == PlayerInstaller::PlayerInstalled)
                m_bootloaderBaud = 57600;
            if (outcome == PlayerInstaller::NoBootloader && m_line->bytesHeard() > 0) {
                m_line->throwIfOtherDevice();
                throw TreeLinkError(TreeLinkError::NoAnswer, Message::of<MessageId::AnswersGarbled>(
                                                                     portName().toStdString()));
            }
            if (outcome == PlayerInstaller::NoBootloader) {
                throw TreeLinkError(
                        TreeLinkError::NoAnswer,
                        Message::of<MessageId::NoAnswerFromBoard>(portName().toStdString()));
            }
        }
    }
    m_wroteThePlayer = installer.wroteThePlayer();
    if (outcome == PlayerInstaller::PlayerInstalled) {
        const std::optional<std::vector<std::uint8_t>> hello
                = m_channel->waitForHello(HelloTimeoutMs);
        m_hello = hello ? readHello(*hello) : askHello();
    }
    if (m_hello.protocolVersion != TREE_PROTOCOL_VERSION
        || m_hello.playerVersion != TREE_PLAYER_VERSION) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<MessageId::OtherPlayer>(
                                    portName().toStdString(), int(m_hello.playerVersion),
                                    int(m_hello.protocolVersion), int(TREE_PLAYER_VERSION)));
    }
}

TreeHello TreeSession::askHello()
{
    return readHello(m_channel->request(TREE_HELLO, {}, ReplyTimeoutMs));
}

TreeHello TreeSession::readHello(const std::vector<std::uint8_t> &block) const
{
    TreeHello hello;
    // An older player's info block is shorter: its versions alone say it is another player.
    if (block.size() >= TREE_HELLO_INFO_AT) {
        hello.protocolVersion = block[TREE_HELLO_PROTOCOL_AT];
        hello.playerVersion = le16(block, TREE_HELLO_PLAYER_AT);
    }
    if (block.size() < TREE_HELLO_INFO_AT
        || (hello.protocolVersion == TREE_PROTOCOL_VERSION
            && !readInfo(block, TREE_HELLO_INFO_AT, hello))) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<MessageId::HelloTooShort>(portName().toStdString()));
    }
    return hello;
}

void TreeSession::storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                            const TreeProgress &progress)
{
    std::vector<std::uint8_t> image;
    try {
        image = encodeShow(figures, wiring);
    } catch (const ShowError &error) {
        throw TreeLinkError(TreeLinkError::ShowTooLarge, error.message());
    }
    // What the show takes of the tree's room, as the write goes on.
    const QString storing
            = QCoreApplication::translate("TreeLink", "Storing the show (%1 of %2 bytes)")
                      .arg(image.size())
                      .arg(TREE_SHOW_CAPACITY);
    // Into the slot that does not play, with a generation above the one that does.
    const bool fromSlot = m_hello.source == TREE_FROM_SLOT_A || m_hello.source == TREE_FROM_SLOT_B;
    const int slot = m_hello.source == TREE_FROM_SLOT_A ? 1 : 0;
    const std::uint32_t generation = fromSlot ? m_hello.generation + 1 : 1;
    int total = 1;
    try {
        ShowWriter(*m_line, m_bootloaderBaud)
                .write(image, slot, generation, [&](int done, int all) {
                    total = all + 1;
                    progress(done, total, storing);
                });
    } catch (const TreeLinkError &error) {
        // The board restarted: learn what it plays now, if it still answers.
        if (error.reason() != TreeLinkError::BoardGone)
            learnWhatPlays();
        throw;
    }
    const SerialLine::Uncancellable stored(*m_line);
    learnWhatPlays();
    const std::uint16_t crc = treeCrc16(image);
    if (!m_hello.showStored || m_hello.source != slot || m_hello.generation != generation
        || m_hello.showLength != static_cast<int>(image.size()) || m_hello.showCrc != crc) {
        throw TreeLinkError(
                TreeLinkError::VerificationFailed,
                Message::of<MessageId::ShowVerificationFailed>(portName().toStdString()));
    }
    progress(total, total, storing);
}

// After the bootloader left: the player's hello, or its answer when the hello was missed.
void TreeSession::learnWhatPlays()
{
    const SerialLine::Uncancellable asking(*m_line);
    const std::optional<std::vector<std::uint8_t>> hello = m_channel->waitForHello(HelloTimeoutMs);
    try {
        m_hello = hello ? readHello(*hello) : askHello();
    } catch (const TreeLinkError &) {
        if (!hello)
            return; // silent: the error that led here says more
        throw;
    }
}

namespace {

// How long a figure plays on the tree.
std::int64_t playMs(const FigureState &figure)
{
    std::int64_t steps = 0;
    for (const std::int32_t slot : figure.BlinkOrder)
        steps += isLedIndex(slot) ? 1 : 0;
    return std::int64_t(figure.FrameCount) * steps * 2 * figure.DelayMs;
}

// The live list's records come to the board while it plays, stop and wait. A byte takes
// 87 µs at 115,200 baud (a tenth of a millisecond leaves room for a slow line), and the
// board must have a figure in hand a millisecond before it is due.
constexpr double MsPerByte = 0.1;
constexpr std::int64_t MarginMs = 2;
constexpr std::size_t ReplyBytes = TREE_FRAME_OVERHEAD + TREE_STATUS_BLOCK_SIZE + 3;
// The first part starts the play, so it stays short: as one largest figure, or up to twice
// that for figures so short that one alone would end before the next part came.
constexpr std::size_t FirstPartRecordBytes = TREE_RECORD_MAX_SIZE;
constexpr std::int64_t FirstPartMs = 8;
constexpr std::size_t PartRecordBytes = TREE_MAX_PAYLOAD - 1;

// How long a part of `recordBytes` takes there, and its reply back.
double roundTripMs(std::size_t recordBytes)
{
    return double(recordBytes + 1 + TREE_FRAME_OVERHEAD + ReplyBytes) * MsPerByte + 1;
}

std::uint16_t roomOf(const ChannelReply &reply)
{
    return reply.rest.size() >= 3 ? le16(reply.rest, 1) : 0;
}

} // namespace

void TreeSession::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                           const std::function<bool()> &keepGoing)
{
    std::vector<std::uint8_t> part;
    std::vector<std::vector<std::uint8_t>> records;
    try {
        part = encodeWiring(wiring);
        records = encodeRecords(figures);
    } catch (const ShowError &error) {
        throw TreeLinkError(TreeLinkError::ShowTooLarge, error.message());
    }
    std::vector<std::int64_t> durations;
    for (const FigureState &figure : figures) {
        if (playsOnTree(figure))
            durations.push_back(playMs(figure));
    }

    // The first part: flags, wiring and the first records.
    std::size_t next = 0;
    std::size_t recordBytes = 0;
    std::int64_t sentMs = 0;
    std::vector<std::uint8_t> start(TREE_LIVE_START_SIZE, 0);
    start[TREE_LIVE_DARK_AT] = TREE_LIVE_NO_DARK;
    part.insert(part.end(), start.begin(), start.end());
    part.insert(part.begin(), 0);
    while (next < records.size()
           && (recordBytes == 0
               || (recordBytes + records[next].size() <= 2 * FirstPartRecordBytes
                   && (recordBytes + records[next].size() <= FirstPartRecordBytes
                       || sentMs < FirstPartMs)))) {
        part.insert(part.end(), records[next].begin(), records[next].end());
        recordBytes += records[next].size();
        sentMs += durations[next++];
    }
    part[0] = TREE_LIVE_AT_ONCE | (next == records.size() ? TREE_LIVE_LAST : 0);
    ChannelReply reply = m_channel->exchange(TREE_LIVE_PLAY, part, ReplyTimeoutMs);
    if (reply.status != TREE_OK)
        m_channel->refuse(TREE_LIVE_PLAY, reply);
    // The board's first switch is due two of its milliseconds after it took the part.
    const std::uint32_t startMs = reply.millis + 2;
    QElapsedTimer sinceReply;
    sinceReply.start();

    while (next < records.size()) {
        if (keepGoing && !keepGoing())
            return;
        std::size_t room = roomOf(reply);
        // The board's clock now: its reply's, plus the reply's way here.
        const auto boardNow = static_cast<std::uint32_t>(
                reply.millis + std::uint32_t(double(ReplyBytes) * MsPerByte)
                + sinceReply.elapsed());
        const std::int64_t aheadMs = sentMs - static_cast<std::int32_t>(boardNow - startMs);
        // A part that travels in half the time the board has ahead (so that the other half
        // absorbs a late line), but at least as much as plays while the part and its reply
        // travel, or the play would fall behind anyway. Parts grow as the board gets ahead.
        const auto travel = static_cast<std::int64_t>(double(aheadMs - MarginMs) / 2 / MsPerByte
                                                      - double(1 + TREE_FRAME_OVERHEAD));
        const std::size_t budget = static_cast<std::size_t>(std::max<std::int64_t>(travel, 0));
        part.assign(1, 0);
        recordBytes = 0;
        std::int64_t partMs = 0;
        while (next < records.size() && recordBytes + records[next].size() <= room
               && recordBytes + records[next].size() <= PartRecordBytes
               && (recordBytes + records[next].size() <= budget
                   || double(partMs) < roundTripMs(recordBytes + records[next].size()))) {
            part.insert(part.end(), records[next].begin(), records[next].end());
            recordBytes += records[next].size();
            partMs += durations[next];
            sentMs += durations[next++];
        }
        if (recordBytes == 0) {
            // No room: the board has plenty to play; ask again once some of it played.
            const std::int64_t waitMs = std::clamp<std::int64_t>(aheadMs / 4, 1, 50);
            QThread::msleep(static_cast<unsigned long>(waitMs));
        }
        part[0] = next == records.size() ? TREE_LIVE_LAST : 0;
        reply = m_channel->exchange(TREE_LIVE_MORE, part, ReplyTimeoutMs);
        sinceReply.restart();
        if (reply.status == TREE_NOT_LIVE && !reply.rest.empty()
            && reply.rest[0] == TREE_LIVE_LATE) {
            throw TreeLinkError(TreeLinkError::Refused,
                                Message::of<MessageId::LiveEndedEarly>(portName().toStdString()));
        }
        if (reply.status != TREE_OK)
            m_channel->refuse(TREE_LIVE_MORE, reply);
    }
}

void TreeSession::stopLive()
{
    m_channel->request(TREE_LIVE_STOP, {}, ReplyTimeoutMs);
}

void TreeSession::resume()
{
    m_channel->request(TREE_RESUME, {}, ReplyTimeoutMs);
}

HexImage embeddedPlayer()
{
    QFile file(QStringLiteral(":/board/player.hex"));
    if (!file.open(QIODevice::ReadOnly))
        throw HexError(Message::of<MessageId::PlayerImageMissing>());
    return readIntelHex(file.readAll().toStdString(), "player.hex");
}
