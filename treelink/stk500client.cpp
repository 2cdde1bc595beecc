#include "treelink/stk500client.h"

#include "treelink/treelinkmessages.h"

#include <QDeadlineTimer>

#include <algorithm>

#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

namespace {

namespace Stk {
    constexpr char Ok = 0x10;
    constexpr char InSync = 0x14;
    constexpr char CrcEop = 0x20;
    constexpr char GetSync = 0x30;
    constexpr char GetParameter = 0x41;
    constexpr char LeaveProgmode = 0x51;
    constexpr char LoadAddress = 0x55;
    constexpr char ProgPage = 0x64;
    constexpr char ReadPage = 0x74;
    constexpr char ReadSign = 0x75;
    constexpr std::uint8_t SwMajor = 0x81;
    constexpr std::uint8_t SwMinor = 0x82;
    constexpr char FlashMemory = 'F';
} // namespace Stk

// An answer takes well under a millisecond on the board; a page write some milliseconds.
// These leave room for USB latency and a slow simulated board.
constexpr int AnswerTimeoutMs = 300;
constexpr int PageTimeoutMs = 1000;
// A line this long without a byte has nothing more on its way.
constexpr int QuietMs = 20;
constexpr int ResyncTries = 5;

QByteArray bytes(std::initializer_list<char> list)
{
    return QByteArray(list.begin(), static_cast<qsizetype>(list.size()));
}

} // namespace

// A command whose answer went astray (a byte lost, a late answer to an earlier sync) is sent
// once more after the line is in sync again; a bootloader that left stays gone.
template<typename Command> auto Stk500Client::retried(Command command)
{
    try {
        return command();
    } catch (const TreeLinkError &error) {
        if (error.reason() != TreeLinkError::NoAnswer)
            throw;
        for (int tries = 0; !trySync(AnswerTimeoutMs); ++tries) {
            if (tries + 1 == ResyncTries)
                throw;
        }
    }
    return command();
}

// The whole try keeps to `timeoutMs`, however much the device sends: a port that never falls
// quiet would otherwise hold every wait open.
bool Stk500Client::trySync(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    m_line.discardInput(1, timeoutMs / 4);
    m_line.write(bytes({ Stk::GetSync, Stk::CrcEop }));
    // A late answer to an earlier try may come first; look for the pair.
    QByteArray seen;
    const QByteArray wanted = bytes({ Stk::InSync, Stk::Ok });
    while (!seen.contains(wanted)) {
        if (deadline.hasExpired())
            return false;
        const QByteArray more = m_line.readSome(64, static_cast<int>(deadline.remainingTime()));
        if (more.isEmpty())
            return false;
        // Only the last byte can start the pair with the next read.
        seen = seen.right(1) + more;
    }
    // Answers to earlier tries may still be on their way; let the line fall quiet.
    m_line.discardInput(QuietMs,
                        static_cast<int>(std::max<qint64>(deadline.remainingTime(), 2 * QuietMs)));
    return true;
}

std::array<std::uint8_t, 2> Stk500Client::softwareVersion()
{
    return { parameter(Stk::SwMajor), parameter(Stk::SwMinor) };
}

std::uint8_t Stk500Client::parameter(std::uint8_t which)
{
    const QByteArray answer
            = exchange(bytes({ Stk::GetParameter, static_cast<char>(which), Stk::CrcEop }), 1,
                       AnswerTimeoutMs);
    return static_cast<std::uint8_t>(answer[0]);
}

// The first question after the sync: a device that cannot answer it only looked like a
// bootloader (it answers everything with "in sync", or a flood of bytes held the pair).
std::array<std::uint8_t, 3> Stk500Client::signature()
{
    QByteArray answer;
    try {
        answer = retried([&] {
            return exchange(bytes({ Stk::ReadSign, Stk::CrcEop }), 3, AnswerTimeoutMs);
        });
    } catch (const TreeLinkError &error) {
        if (error.reason() != TreeLinkError::NoAnswer)
            throw;
        m_line.failOtherDevice();
    }
    return { static_cast<std::uint8_t>(answer[0]), static_cast<std::uint8_t>(answer[1]),
             static_cast<std::uint8_t>(answer[2]) };
}

// The bootloaders count flash in 16-bit words.
void Stk500Client::loadAddress(std::uint32_t address)
{
    const std::uint32_t word = address / 2;
    exchange(bytes({ Stk::LoadAddress, static_cast<char>(word & 0xFF),
                     static_cast<char>(word >> 8 & 0xFF), Stk::CrcEop }),
             0, AnswerTimeoutMs);
}

void Stk500Client::programPage(std::uint32_t address, const QByteArray &data)
{
    retried([&] { writePage(address, data); });
}

void Stk500Client::writePage(std::uint32_t address, const QByteArray &data)
{
    loadAddress(address);
    QByteArray command = bytes({ Stk::ProgPage, static_cast<char>(data.size() >> 8 & 0xFF),
                                 static_cast<char>(data.size() & 0xFF), Stk::FlashMemory });
    command += data;
    command += Stk::CrcEop;
    exchange(command, 0, PageTimeoutMs);
}

QByteArray Stk500Client::readPage(std::uint32_t address, int length)
{
    return retried([&] {
        loadAddress(address);
        return exchange(bytes({ Stk::ReadPage, static_cast<char>(length >> 8 & 0xFF),
                                static_cast<char>(length & 0xFF), Stk::FlashMemory, Stk::CrcEop }),
                        length, PageTimeoutMs);
    });
}

void Stk500Client::leaveProgramming()
{
    exchange(bytes({ Stk::LeaveProgmode, Stk::CrcEop }), 0, AnswerTimeoutMs);
}

QByteArray Stk500Client::exchange(const QByteArray &command, int answerLength, int timeoutMs)
{
    m_line.write(command);
    const QByteArray answer = m_line.read(answerLength + 2, timeoutMs);
    if (answer.size() != answerLength + 2 || answer.front() != Stk::InSync
        || answer.back() != Stk::Ok) {
        throw TreeLinkError(TreeLinkError::NoAnswer,
                            Message::of<TreeLinkMessage::BootloaderStoppedAnswering>(
                                    m_line.portName().toStdString(),
                                    QStringLiteral("%1")
                                            .arg(static_cast<std::uint8_t>(command.front()), 2, 16,
                                                 QLatin1Char('0'))
                                            .toStdString()));
    }
    return answer.mid(1, answerLength);
}
