#include "treelink/treesession.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "model/ledtable.h"
#include "treelink/boardclock.h"
#include "treelink/playerchannel.h"
#include "treelink/serialline.h"
#include "treelink/showwriter.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace {

// The player starts some milliseconds after the bootloader leaves; a board that was not reset
// by the open (no DTR) is asked instead.
constexpr int HelloTimeoutMs = 2000;
constexpr int SessionReplyTimeoutMs = 1000;
// On connect the board's clock is read for this long: a first measure to trim its tick by.
constexpr double ConnectMeasureSeconds = 0.2;
constexpr int MeasureIntervalMs = 20;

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
    , m_clock(std::make_unique<BoardClock>(*m_channel, portName.toStdString()))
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
                throw TreeLinkError(
                        TreeLinkError::NoAnswer,
                        Message::of<TreeLinkMessage::AnswersGarbled>(portName().toStdString()));
            }
            if (outcome == PlayerInstaller::NoBootloader) {
                throw TreeLinkError(
                        TreeLinkError::NoAnswer,
                        Message::of<TreeLinkMessage::NoAnswerFromBoard>(portName().toStdString()));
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
                            Message::of<TreeLinkMessage::OtherPlayer>(
                                    portName().toStdString(), int(m_hello.playerVersion),
                                    int(m_hello.protocolVersion), int(TREE_PLAYER_VERSION)));
    }
    m_clock->boardRestarted();
    m_clock->measure(ConnectMeasureSeconds, MeasureIntervalMs);
}

TreeHello TreeSession::askHello()
{
    return readHello(m_channel->request(TREE_HELLO, {}, SessionReplyTimeoutMs));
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
                            Message::of<TreeLinkMessage::HelloTooShort>(portName().toStdString()));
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
    // The board's tick as measured so far goes with the show, so that the tree keeps time alone.
    const std::uint32_t period = m_clock->measuredPeriod();
    int total = 1;
    try {
        ShowWriter(*m_line, m_bootloaderBaud)
                .write(image, slot, generation, period, [&](int done, int all) {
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
        || m_hello.showLength != static_cast<int>(image.size()) || m_hello.showCrc != crc
        || m_hello.storedTickPeriod != period) {
        throw TreeLinkError(
                TreeLinkError::VerificationFailed,
                Message::of<TreeLinkMessage::ShowVerificationFailed>(portName().toStdString()));
    }
    progress(total, total, storing);
}

// After the bootloader left: the player's hello, or its answer when the hello was missed.
void TreeSession::learnWhatPlays()
{
    const SerialLine::Uncancellable asking(*m_line);
    m_clock->boardRestarted();
    const std::optional<std::vector<std::uint8_t>> hello = m_channel->waitForHello(HelloTimeoutMs);
    try {
        m_hello = hello ? readHello(*hello) : askHello();
    } catch (const TreeLinkError &) {
        if (!hello)
            return; // silent: the error that led here says more
        throw;
    }
}

void TreeSession::stopLive()
{
    m_channel->request(TREE_LIVE_STOP, {}, SessionReplyTimeoutMs);
    m_clock->releaseGrid();
}

void TreeSession::keepTime()
{
    m_clock->read();
}

void TreeSession::measureClock(double seconds, const std::function<bool()> &keepGoing)
{
    m_clock->measure(seconds, MeasureIntervalMs, keepGoing);
}

void TreeSession::resume()
{
    m_channel->request(TREE_RESUME, {}, SessionReplyTimeoutMs);
}

HexImage embeddedPlayer()
{
    QFile file(QStringLiteral(":/board/player.hex"));
    if (!file.open(QIODevice::ReadOnly))
        throw HexError(Message::of<TreeLinkMessage::PlayerImageMissing>());
    return readIntelHex(file.readAll().toStdString(), "player.hex");
}
