#include "treelink/playerchannel.h"

#include "board/protocol.h"
#include "firmware/frame.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

std::string portOf(const SerialLine &line)
{
    return line.portName().toStdString();
}

Message statusText(std::uint8_t status, std::uint8_t reason)
{
    switch (status) {
    case TREE_BAD_CRC:
        return Message::of<MessageId::FrameDamaged>();
    case TREE_TOO_LONG:
        return Message::of<MessageId::FrameTooLong>();
    case TREE_BAD_LENGTH:
        return Message::of<MessageId::FrameWrongLength>();
    case TREE_UNKNOWN_TYPE:
        return Message::of<MessageId::RequestUnknown>();
    case TREE_BAD_OFFSET:
        return Message::of<MessageId::ShowPartMissing>();
    case TREE_BUSY:
        return Message::of<MessageId::StillStoring>();
    case TREE_CUT_FRAME:
        return Message::of<MessageId::FrameCut>();
    case TREE_BAD_SHOW:
        switch (reason) {
        case TREE_SHOW_NOT_BEGUN:
            return Message::of<MessageId::ShowStartMissing>();
        case TREE_SHOW_TOO_BIG:
            return Message::of<MessageId::ShowTooLargeForBoard>();
        case TREE_SHOW_INCOMPLETE:
            return Message::of<MessageId::ShowPartMissing>();
        case TREE_SHOW_CRC:
            return Message::of<MessageId::ShowDamaged>();
        case TREE_SHOW_WIRING:
            return Message::of<MessageId::WiringNotValid>();
        case TREE_SHOW_RECORD:
            return Message::of<MessageId::ShowFigureNotValid>();
        }
        return Message::of<MessageId::ShowNotValid>();
    }
    return Message::of<MessageId::StatusNumber>(int(status));
}

} // namespace

std::vector<std::uint8_t> PlayerChannel::request(std::uint8_t type,
                                                 const std::vector<std::uint8_t> &payload,
                                                 int timeoutMs)
{
    const std::uint8_t seq = ++m_seq;
    const std::vector<std::uint8_t> bytes = buildFrame({ type, seq, payload });
    m_line.write(QByteArray(reinterpret_cast<const char *>(bytes.data()),
                            static_cast<qsizetype>(bytes.size())));

    std::vector<std::uint8_t> answer;
    const bool answered = readFrames(timeoutMs, [&](const ParsedFrame &parsed) {
        const TreeFrame &frame = parsed.frame;
        if (parsed.result == FrameResult::Complete && frame.type == TREE_HELLO_UNSOLICITED) {
            throw TreeLinkError(TreeLinkError::BoardGone,
                                Message::of<MessageId::BoardRestarted>(portOf(m_line)));
        }
        if (frame.type != TREE_REPLY(type) || frame.seq != seq)
            return false; // a late reply to an earlier request, or noise
        if (parsed.result != FrameResult::Complete
            || frame.payload.size() < TREE_STATUS_BLOCK_SIZE) {
            throw TreeLinkError(TreeLinkError::NoAnswer,
                                Message::of<MessageId::AnswerDamaged>(portOf(m_line)));
        }
        if (frame.payload[0] != TREE_OK)
            refuse(type, frame.payload);
        answer.assign(frame.payload.begin() + TREE_STATUS_BLOCK_SIZE, frame.payload.end());
        return true;
    });
    if (!answered) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<MessageId::PlayerStoppedAnswering>(portOf(m_line)));
    }
    return answer;
}

bool PlayerChannel::readFrames(int timeoutMs, const std::function<bool(const ParsedFrame &)> &take)
{
    FrameParser parser;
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

void PlayerChannel::refuse(std::uint8_t type, const std::vector<std::uint8_t> &reply) const
{
    const std::uint8_t reason
            = reply.size() > TREE_STATUS_BLOCK_SIZE ? reply[TREE_STATUS_BLOCK_SIZE] : 0;
    const bool show = type == TREE_SHOW_BEGIN || type == TREE_SHOW_CHUNK
                      || type == TREE_SHOW_COMMIT;
    const Message what = show                     ? Message::of<MessageId::RefusedTheShow>()
                         : type == TREE_LIVE_PLAY ? Message::of<MessageId::RefusedToPlayLive>()
                                                  : Message::of<MessageId::RefusedARequest>();
    throw TreeLinkError(TreeLinkError::Refused,
                        Message::of<MessageId::BoardRefused>(
                                portOf(m_line), what, statusText(reply[0], reason),
                                show ? MessageArgument(Message::of<MessageId::KeepsItsOldShow>())
                                     : MessageArgument("")));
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
