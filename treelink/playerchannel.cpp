#include "treelink/playerchannel.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

constexpr std::int64_t ReplyGapMs = 500;

QString statusText(std::uint8_t status, std::uint8_t reason)
{
    switch (status) {
    case TREE_BAD_CRC:
        return QCoreApplication::translate("TreeLink", "a frame arrived damaged (CRC)");
    case TREE_TOO_LONG:
        return QCoreApplication::translate("TreeLink", "a frame was too long");
    case TREE_BAD_LENGTH:
        return QCoreApplication::translate("TreeLink", "a frame had the wrong length");
    case TREE_UNKNOWN_TYPE:
        return QCoreApplication::translate("TreeLink", "its player does not know the request");
    case TREE_CUT_FRAME:
        return QCoreApplication::translate("TreeLink", "a frame stopped before its end");
    case TREE_BAD_SHOW:
        switch (reason) {
        case TREE_SHOW_TOO_BIG:
            return QCoreApplication::translate("TreeLink",
                                               "more figures came than it had room for");
        case TREE_SHOW_WIRING:
            return QCoreApplication::translate("TreeLink", "the wiring is not valid");
        case TREE_SHOW_RECORD:
            return QCoreApplication::translate("TreeLink", "a figure of the show is not valid");
        }
        return QCoreApplication::translate("TreeLink", "the show is not valid");
    case TREE_NOT_LIVE:
        if (reason == TREE_LIVE_LATE)
            return QCoreApplication::translate("TreeLink",
                                               "the next figures did not reach it in time, so "
                                               "it ended the play after the last whole figure");
        return QCoreApplication::translate("TreeLink", "the live play had ended");
    }
    return QCoreApplication::translate("TreeLink", "status %1").arg(status);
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
    const std::uint8_t seq = ++m_seq;
    const std::vector<std::uint8_t> bytes = buildFrame({ type, seq, payload });
    m_line.write(QByteArray(reinterpret_cast<const char *>(bytes.data()),
                            static_cast<qsizetype>(bytes.size())));

    ChannelReply reply;
    const bool answered = readFrames(timeoutMs, [&](const ParsedFrame &parsed) {
        const TreeFrame &frame = parsed.frame;
        if (parsed.result == FrameResult::Complete && frame.type == TREE_HELLO_UNSOLICITED) {
            throw TreeLinkError(TreeLinkError::BoardGone,
                                QCoreApplication::translate(
                                        "TreeLink", "The board on %1 restarted in the middle "
                                                    "(a loose cable or a weak supply?)")
                                        .arg(m_line.portName()));
        }
        if (frame.type != TREE_REPLY(type) || frame.seq != seq)
            return false; // a late reply to an earlier request, or noise
        if (parsed.result != FrameResult::Complete
            || frame.payload.size() < TREE_STATUS_BLOCK_SIZE) {
            throw TreeLinkError(TreeLinkError::NoAnswer,
                                QCoreApplication::translate("TreeLink",
                                                            "The answer of the board on %1 arrived "
                                                            "damaged")
                                        .arg(m_line.portName()));
        }
        reply.status = frame.payload[0];
        for (int i = 0; i < 4; ++i)
            reply.millis |= std::uint32_t(frame.payload[std::size_t(1 + i)]) << (8 * i);
        reply.rest.assign(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
        return true;
    });
    if (!answered) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            QCoreApplication::translate(
                                    "TreeLink", "No answer from the player on the board on %1 (it "
                                                "stopped answering)")
                                    .arg(m_line.portName()));
    }
    return reply;
}

bool PlayerChannel::readFrames(int timeoutMs, const std::function<bool(const ParsedFrame &)> &take)
{
    // The player sends a reply in one go, but the host may take its bytes with pauses (a
    // loaded machine, a USB adapter's packets): a pause no longer than this is no cut.
    FrameParser parser(ReplyGapMs);
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        const QByteArray more = m_line.readSome(256, static_cast<int>(deadline.remainingTime()));
        for (const ParsedFrame &parsed :
             parser.feed(reinterpret_cast<const std::uint8_t *>(more.constData()),
                         static_cast<std::size_t>(more.size()), clock.elapsed())) {
            if (take(parsed))
                return true;
        }
    }
    return false;
}

void PlayerChannel::refuse(std::uint8_t type, const ChannelReply &reply) const
{
    const std::uint8_t reason = reply.rest.empty() ? 0 : reply.rest[0];
    const bool live = type == TREE_LIVE_PLAY || type == TREE_LIVE_MORE;
    const QString what = live ? QCoreApplication::translate("TreeLink", "refused to play live")
                              : QCoreApplication::translate("TreeLink", "refused a request");
    throw TreeLinkError(TreeLinkError::Refused,
                        QCoreApplication::translate("TreeLink", "The board on %1 %2: %3")
                                .arg(m_line.portName(), what, statusText(reply.status, reason)));
}

std::optional<std::vector<std::uint8_t>> PlayerChannel::waitForHello(int timeoutMs)
{
    std::optional<std::vector<std::uint8_t>> hello;
    readFrames(timeoutMs, [&hello](const ParsedFrame &parsed) {
        const TreeFrame &frame = parsed.frame;
        if (parsed.result != FrameResult::Complete || frame.type != TREE_HELLO_UNSOLICITED
            || frame.payload.size() < TREE_STATUS_BLOCK_SIZE)
            return false;
        hello.emplace(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
        return true;
    });
    return hello;
}
