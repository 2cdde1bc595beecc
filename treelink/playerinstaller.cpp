#include "treelink/playerinstaller.h"

#include "board/protocol.h"
#include "treelink/serialline.h"
#include "treelink/stk500client.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QCoreApplication>
#include <QThread>

#include <array>
#include <vector>

namespace {

constexpr std::uint32_t PageSize = 128; // the ATmega328P's flash page
constexpr std::array<std::uint8_t, 3> Atmega328pSignature { 0x1E, 0x95, 0x0F };
// Where each bootloader starts: optiboot takes the last 512 bytes, the older Nano bootloader
// the last 2 KiB. The player must stay below.
constexpr std::uint32_t OptibootStart = 0x7E00;
constexpr std::uint32_t OldBootloaderStart = 0x7800;
// Optiboot leaves for the program after a second without a command; each try takes at most
// this long, so both speeds fit in its window and the next.
constexpr int SyncTimeoutMs = 60;
// A pin's level after reset settles before the bootloader listens.
constexpr int SettleMs = 50;

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

} // namespace

PlayerInstaller::Outcome PlayerInstaller::installAtFullSpeed(const TreeProgress &progress)
{
    QThread::msleep(SettleMs);
    return install(115200, 12, progress);
}

PlayerInstaller::Outcome PlayerInstaller::installAtHalfSpeed(const TreeProgress &progress)
{
    m_line.setBaudRate(57600);
    m_line.pulseReset();
    QThread::msleep(SettleMs);
    const Outcome outcome = install(57600, 20, progress);
    m_line.setBaudRate(TREE_BAUD);
    return outcome;
}

PlayerInstaller::Outcome PlayerInstaller::install(std::int32_t baudRate, int syncTries,
                                                  const TreeProgress &progress)
{
    m_line.setBaudRate(baudRate);
    Stk500Client client(m_line);
    int tries = 0;
    while (!client.trySync(SyncTimeoutMs)) {
        if (++tries == syncTries)
            return NoBootloader;
    }
    checkSignature(client);
    const std::uint32_t bootStart = baudRate == 115200 ? OptibootStart : OldBootloaderStart;
    if (codeEnd() > bootStart) {
        throw TreeLinkError(
                TreeLinkError::VerificationFailed,
                Message::of<TreeLinkMessage::PlayerDoesNotFit>(m_line.portName().toStdString()));
    }
    if (!isInstalled(client, bootStart))
        write(client, bootStart, progress);
    client.leaveProgramming();
    m_line.setBaudRate(TREE_BAUD);
    return PlayerInstalled;
}

// The end of the player's code: the stamp alone may lie where the older Nano bootloader sits
// (it is then read from the image only).
std::uint32_t PlayerInstaller::codeEnd() const
{
    std::uint32_t end = m_player.start;
    for (std::uint32_t address = m_player.start; address < m_player.end(); ++address) {
        const bool inStamp = address >= TREE_STAMP_ADDRESS
                             && address < TREE_STAMP_ADDRESS + TREE_STAMP_SIZE;
        if (!inStamp && m_player.bytes[address - m_player.start] != 0xFF)
            end = address + 1;
    }
    return end;
}

void PlayerInstaller::checkSignature(Stk500Client &client)
{
    const std::array<std::uint8_t, 3> signature = client.signature();
    if (signature == Atmega328pSignature)
        return;
    const QByteArray bytes(reinterpret_cast<const char *>(signature.data()), 3);
    throw TreeLinkError(TreeLinkError::WrongChip,
                        Message::of<TreeLinkMessage::NotAnAtmega328p>(
                                m_line.portName().toStdString(), hexBytes(bytes).toStdString()));
}

// The player carries a stamp at a fixed address (board/protocol.h). Where the bootloader
// covers that address (the older Nano's), the whole image is read back instead.
bool PlayerInstaller::isInstalled(Stk500Client &client, std::uint32_t bootStart)
{
    const QByteArray image(reinterpret_cast<const char *>(m_player.bytes.data()),
                           static_cast<qsizetype>(m_player.bytes.size()));
    const std::uint32_t stampOffset = TREE_STAMP_ADDRESS - m_player.start;
    if (TREE_STAMP_ADDRESS + TREE_STAMP_SIZE <= bootStart && TREE_STAMP_ADDRESS >= m_player.start
        && TREE_STAMP_ADDRESS + TREE_STAMP_SIZE <= m_player.end()) {
        const QByteArray stamp = image.mid(stampOffset, TREE_STAMP_SIZE);
        if (client.readPage(TREE_STAMP_ADDRESS, TREE_STAMP_SIZE) != stamp)
            return false;
    }
    for (std::uint32_t address = m_player.start; address < std::min(m_player.end(), bootStart);
         address += PageSize) {
        // With a matching stamp, the first page shows that the rest was written after it.
        const int length = static_cast<int>(std::min(PageSize, m_player.end() - address));
        if (client.readPage(address, length) != image.mid(address - m_player.start, length))
            return false;
        if (TREE_STAMP_ADDRESS + TREE_STAMP_SIZE <= bootStart)
            return true;
    }
    return true;
}

// Page 0 (the reset vector) is blanked first and written last, so that a write cut short
// leaves a board that starts nothing rather than half a player.
void PlayerInstaller::write(Stk500Client &client, std::uint32_t bootStart,
                            const TreeProgress &progress)
{
    std::vector<std::uint32_t> pages;
    for (std::uint32_t page = m_player.start / PageSize * PageSize; page < m_player.end();
         page += PageSize) {
        bool blank = true;
        for (std::uint32_t a = std::max(page, m_player.start);
             a < std::min(page + PageSize, m_player.end()); ++a)
            blank = blank && m_player.bytes[a - m_player.start] == 0xFF;
        if (!blank && page < bootStart)
            pages.push_back(page);
    }
    const auto pageBytes = [this](std::uint32_t page) {
        QByteArray bytes(PageSize, char(0xFF));
        for (std::uint32_t i = 0; i < PageSize; ++i) {
            const std::uint32_t address = page + i;
            if (address >= m_player.start && address < m_player.end())
                bytes[i] = char(m_player.bytes[address - m_player.start]);
        }
        return bytes;
    };
    const bool hasPageZero = !pages.empty() && pages.front() == 0;
    const int total = static_cast<int>(2 * pages.size()) + 1;
    int done = 0;
    const QString writing = QCoreApplication::translate("TreeLink", "Writing the player");
    if (hasPageZero)
        client.programPage(0, QByteArray(PageSize, char(0xFF)));
    progress(++done, total, writing);
    for (std::size_t i = hasPageZero ? 1 : 0; i < pages.size(); ++i) {
        client.programPage(pages[i], pageBytes(pages[i]));
        progress(++done, total, writing);
    }
    if (hasPageZero) {
        client.programPage(0, pageBytes(0));
        progress(++done, total, writing);
    }
    m_wrote = true;
    for (const std::uint32_t page : pages) {
        const QByteArray read = client.readPage(page, PageSize);
        const QByteArray wanted = pageBytes(page);
        if (read != wanted) {
            if (hasPageZero)
                client.programPage(0, QByteArray(PageSize, char(0xFF)));
            qsizetype at = 0;
            while (at < read.size() && read[at] == wanted[at])
                ++at;
            throw TreeLinkError(TreeLinkError::VerificationFailed,
                                Message::of<TreeLinkMessage::PlayerVerificationFailed>(
                                        m_line.portName().toStdString(),
                                        QStringLiteral("%1")
                                                .arg(page + at, 4, 16, QLatin1Char('0'))
                                                .toStdString()));
        }
        progress(++done, total, QCoreApplication::translate("TreeLink", "Verifying the player"));
    }
}
