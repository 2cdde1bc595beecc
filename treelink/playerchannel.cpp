/*
 * Sends one framed request at a time to the player and picks its reply out of whatever the line
 * delivers. Requests go through exchange, which numbers and writes the frame and then lets
 * readFrames hand it parsed frames until one matches; request adds the status check and turns a
 * bad status into an error. Input is not dropped before sending, so a hello still unread ends the
 * next exchange with BoardGone: take it with waitForHello first.
 */
#include "treelink/playerchannel.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

// The player sends a reply in one go, but the host may take its bytes with pauses (a loaded
// machine, a USB adapter's packets): a pause no longer than this is no cut.
constexpr std::int64_t ReplyGapMs = 500;

std::string portOf(const SerialLine &line)
{
    return line.portName().toStdString();
}

// The reason matters only for TREE_BAD_SHOW and TREE_NOT_LIVE. An unlisted reason falls back to
// the general text of its status, and an unlisted status is reported by its number.
Message statusText(std::uint8_t status, std::uint8_t reason)
{
    switch (status) {
    case TREE_BAD_CRC:
        return Message::of<TreeLinkMessage::FrameDamaged>();
    case TREE_TOO_LONG:
        return Message::of<TreeLinkMessage::FrameTooLong>();
    case TREE_BAD_LENGTH:
        return Message::of<TreeLinkMessage::FrameWrongLength>();
    case TREE_UNKNOWN_TYPE:
        return Message::of<TreeLinkMessage::RequestUnknown>();
    case TREE_CUT_FRAME:
        return Message::of<TreeLinkMessage::FrameCut>();
    case TREE_BAD_SHOW:
        switch (reason) {
        case TREE_SHOW_TOO_BIG:
            return Message::of<TreeLinkMessage::LiveNoRoom>();
        case TREE_SHOW_WIRING:
            return Message::of<TreeLinkMessage::WiringNotValid>();
        case TREE_SHOW_RECORD:
            return Message::of<TreeLinkMessage::ShowFigureNotValid>();
        }
        return Message::of<TreeLinkMessage::ShowNotValid>();
    case TREE_NOT_LIVE:
        return reason == TREE_LIVE_LATE ? Message::of<TreeLinkMessage::LiveLate>()
                                        : Message::of<TreeLinkMessage::LiveEnded>();
    }
    return Message::of<TreeLinkMessage::StatusNumber>(int(status));
}

} // namespace

std::vector<std::uint8_t> PlayerChannel::request(std::uint8_t type,
                                                 const std::vector<std::uint8_t> &payload,
                                                 int timeoutMs)
{
    ChannelReply reply = exchange(type, payload, timeoutMs);
    if (reply.status != TREE_OK)
        refuse(type, reply);
    return std::move(reply.rest);
}

ChannelReply PlayerChannel::exchange(std::uint8_t type, const std::vector<std::uint8_t> &payload,
                                     int timeoutMs)
{
    // Each request takes a new number, starting at 1 and wrapping from 255 to 0, so that a late
    // reply to the one before cannot pass for this one's.
    const std::uint8_t seq = ++m_seq;
    const std::vector<std::uint8_t> bytes = buildFrame({ type, seq, payload });
    m_line.write(QByteArray(reinterpret_cast<const char *>(bytes.data()),
                            static_cast<qsizetype>(bytes.size())));

    ChannelReply reply;
    // The timeout starts here, after the write has finished, so a slow write does not shorten the
    // wait for the reply.
    const bool answered = readFrames(timeoutMs, [&](const ParsedFrame &parsed) {
        const TreeFrame &frame = parsed.frame;
        // Checked before the sequence number: a restarted board has lost the request, and waiting
        // on would only end in a timeout.
        if (parsed.result == FrameResult::Complete && frame.type == TREE_HELLO_UNSOLICITED) {
            throw TreeLinkError(TreeLinkError::BoardGone,
                                Message::of<TreeLinkMessage::BoardRestarted>(portOf(m_line)));
        }
        if (frame.type != TREE_REPLY(type) || frame.seq != seq)
            return false; // a late reply to an earlier request, or noise
        // Damage counts only in a frame that matches this request; then it fails at once instead
        // of waiting out the timeout. The size check must stay ahead of the payload reads below.
        if (parsed.result != FrameResult::Complete
            || frame.payload.size() < TREE_STATUS_BLOCK_SIZE) {
            throw TreeLinkError(TreeLinkError::NoAnswer,
                                Message::of<TreeLinkMessage::AnswerDamaged>(portOf(m_line)));
        }
        reply.status = frame.payload[0];
        // The count comes low byte first: 0x10, 0x27, 0, 0 gives 0x2710, or 10000 ms. The OR
        // relies on millis starting at 0.
        for (int i = 0; i < 4; ++i)
            reply.millis |= std::uint32_t(frame.payload[std::size_t(1 + i)]) << (8 * i);
        reply.rest.assign(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
        return true;
    });
    if (!answered) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<TreeLinkMessage::PlayerStoppedAnswering>(portOf(m_line)));
    }
    return reply;
}

bool PlayerChannel::readFrames(int timeoutMs, const std::function<bool(const ParsedFrame &)> &take)
{
    // The parser lives for one call, so a frame half received when the call ends is not continued
    // by the next.
    FrameParser parser(ReplyGapMs);
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QByteArray more = m_line.readSome(256, static_cast<int>(deadline.remainingTime()));
        // An empty read is fed too, with the current time, since the parser measures pauses by the
        // clock value it is given.
        for (const ParsedFrame &parsed :
             parser.feed(reinterpret_cast<const std::uint8_t *>(more.constData()),
                         static_cast<std::size_t>(more.size()), clock.elapsed())) {
            // Frames parsed from the same bytes after the accepted one are dropped.
            if (take(parsed))
                return true;
        }
    }
    return false;
}

void PlayerChannel::refuse(std::uint8_t type, const ChannelReply &reply) const
{
    // A refusal may carry no bytes after its status block; the reason is then 0.
    const std::uint8_t reason = reply.rest.empty() ? 0 : reply.rest[0];
    const bool live = type == TREE_LIVE_PLAY || type == TREE_LIVE_MORE;
    const Message what = live ? Message::of<TreeLinkMessage::RefusedToPlayLive>()
                              : Message::of<TreeLinkMessage::RefusedARequest>();
    throw TreeLinkError(TreeLinkError::Refused,
                        Message::of<TreeLinkMessage::BoardRefused>(
                                portOf(m_line), what, statusText(reply.status, reason)));
}

std::optional<std::vector<std::uint8_t>> PlayerChannel::waitForHello(int timeoutMs)
{
    std::optional<std::vector<std::uint8_t>> hello;
    readFrames(timeoutMs, [&hello](const ParsedFrame &parsed) {
        const TreeFrame &frame = parsed.frame;
        // Other frames are passed over, damaged hellos included, and the wait goes on. A hello
        // with nothing after its status block still counts: it gives an empty vector, not nullopt.
        if (parsed.result != FrameResult::Complete || frame.type != TREE_HELLO_UNSOLICITED
            || frame.payload.size() < TREE_STATUS_BLOCK_SIZE)
            return false;
        hello.emplace(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
        return true;
    });
    return hello;
}
