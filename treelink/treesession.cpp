#include "treelink/treesession.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "treelink/playerchannel.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

#include <QCoreApplication>
#include <QFile>

namespace {

// The player starts some milliseconds after the bootloader leaves; a board that was not reset
// by the open (no DTR) is asked instead.
constexpr int HelloTimeoutMs = 2000;
constexpr int ReplyTimeoutMs = 1000;

std::uint16_t le16(const std::vector<std::uint8_t> &bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void appendLe16(std::vector<std::uint8_t> &bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

struct ShowInfo {
    bool stored;
    bool live;
    int length;
    std::uint16_t crc;
    int figureCount;
    TreeWiring wiring;
};

// The info block (board/protocol.h); nullopt when it is too short.
std::optional<ShowInfo> readInfo(const std::vector<std::uint8_t> &block, std::size_t at)
{
    if (block.size() < at + TREE_INFO_BLOCK_SIZE)
        return std::nullopt;
    ShowInfo info;
    info.stored = block[at] & TREE_INFO_SHOW_STORED;
    info.live = block[at] & TREE_INFO_LIVE;
    info.length = le16(block, at + 1);
    info.crc = le16(block, at + 3);
    info.figureCount = le16(block, at + 5);
    for (std::size_t led = 0; led < 8; ++led)
        info.wiring.pins[led] = block[at + 7 + led];
    info.wiring.litWhenHigh = block[at + 15] != 0;
    return info;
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

void TreeSession::cancel()
{
    m_line->cancel();
}

void TreeSession::start(const HexImage &player, const TreeProgress &progress)
{
    m_line->clearCancel();
    PlayerInstaller installer(*m_line, player);
    PlayerInstaller::Outcome outcome = installer.installAtFullSpeed(progress);
    if (outcome == PlayerInstaller::NoBootloader) {
        // No bootloader at full speed: perhaps the player runs already (the board was not
        // reset by the open), or the older Nano bootloader listens at half speed.
        try {
            m_hello = askHello();
        } catch (const TreeLinkError &error) {
            if (error.reason() != TreeLinkError::NoAnswer)
                throw;
            outcome = installer.installAtHalfSpeed(progress);
            if (outcome == PlayerInstaller::NoBootloader && m_line->bytesHeard() > 0) {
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
    const std::optional<ShowInfo> info = readInfo(block, 3);
    if (!info) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<MessageId::HelloTooShort>(portName().toStdString()));
    }
    TreeHello hello;
    hello.protocolVersion = block[0];
    hello.playerVersion = le16(block, 1);
    hello.showStored = info->stored;
    hello.live = info->live;
    hello.showLength = info->length;
    hello.showCrc = info->crc;
    hello.figureCount = info->figureCount;
    hello.wiring = info->wiring;
    return hello;
}

void TreeSession::storeShow(const std::vector<FigureState> &figures, const TreeWiring &wiring,
                            const TreeProgress &progress)
{
    m_line->clearCancel();
    std::vector<std::uint8_t> image;
    try {
        image = encodeShow(figures, wiring);
    } catch (const ShowError &error) {
        throw TreeLinkError(TreeLinkError::ShowTooLarge, error.message());
    }
    const std::uint16_t crc = treeCrc16(image);
    std::vector<std::uint8_t> begin;
    appendLe16(begin, image.size());
    appendLe16(begin, crc);
    const int chunks = static_cast<int>((image.size() + TREE_MAX_CHUNK - 1) / TREE_MAX_CHUNK);
    const int total = chunks + 2;
    const QString sending = QCoreApplication::translate("TreeLink", "Sending the show");
    m_channel->request(TREE_SHOW_BEGIN, begin, ReplyTimeoutMs);
    progress(1, total, sending);
    for (std::size_t offset = 0; offset < image.size(); offset += TREE_MAX_CHUNK) {
        std::vector<std::uint8_t> chunk;
        appendLe16(chunk, offset);
        const std::size_t end = std::min(image.size(), offset + TREE_MAX_CHUNK);
        chunk.insert(chunk.end(), image.begin() + static_cast<std::ptrdiff_t>(offset),
                     image.begin() + static_cast<std::ptrdiff_t>(end));
        m_channel->request(TREE_SHOW_CHUNK, chunk, ReplyTimeoutMs);
        progress(static_cast<int>(offset / TREE_MAX_CHUNK) + 2, total, sending);
    }
    {
        // Once the board has the whole show it stores it; a cancel now would only hide that.
        const SerialLine::Uncancellable storing(*m_line);
        m_channel->request(TREE_SHOW_COMMIT, {},
                           static_cast<int>(image.size()) * TREE_EEPROM_MS_PER_BYTE
                                   + ReplyTimeoutMs);
        const std::optional<ShowInfo> info
                = readInfo(m_channel->request(TREE_SHOW_INFO, {}, ReplyTimeoutMs), 0);
        if (!info || !info->stored || info->length != static_cast<int>(image.size())
            || info->crc != crc) {
            throw TreeLinkError(
                    TreeLinkError::VerificationFailed,
                    Message::of<MessageId::ShowVerificationFailed>(portName().toStdString()));
        }
        m_hello.showStored = true;
        m_hello.showLength = info->length;
        m_hello.showCrc = info->crc;
        m_hello.figureCount = info->figureCount;
        m_hello.wiring = info->wiring;
    }
    progress(total, total, QStringLiteral("Stored"));
}

void TreeSession::playLive(const std::vector<FigureState> &figures, const TreeWiring &wiring)
{
    std::vector<std::uint8_t> image;
    try {
        image = encodeShow(figures, wiring, TREE_LIVE_CAPACITY);
    } catch (const ShowError &error) {
        throw TreeLinkError(TreeLinkError::ShowTooLarge, error.message());
    }
    m_channel->request(TREE_LIVE_PLAY, image, ReplyTimeoutMs);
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
