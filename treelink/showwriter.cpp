#include "treelink/showwriter.h"

#include "board/protocol.h"
#include "firmware/showslot.h"
#include "treelink/serialline.h"
#include "treelink/stk500client.h"
#include "treelink/treelinkerror.h"
#include "treelink/treelinkmessages.h"

#include <QThread>

#include <optional>
#include <vector>

namespace {

// As when the player is written (playerinstaller.cpp): the reset settles, then each sync try
// waits this long; the bootloader listens for a second.
constexpr int StoreSettleMs = 50;
constexpr int StoreSyncTimeoutMs = 60;
constexpr int StoreSyncTries = 15;

} // namespace

// The board restarts as the port opens again. The bootloader answers at the speed it answered
// when the session started; unknown (the player answered first), both are tried. A restart
// the board missed is tried once more.
void ShowWriter::enterBootloader(Stk500Client &client)
{
    std::vector<std::int32_t> speeds { m_bootloaderBaud };
    if (m_bootloaderBaud == 0)
        speeds = { 115200, 57600 };
    for (int restart = 0; restart < 2; ++restart) {
        for (const std::int32_t speed : speeds) {
            m_line.reopen();
            m_line.setBaudRate(speed);
            QThread::msleep(StoreSettleMs);
            for (int tries = 0; tries < StoreSyncTries; ++tries) {
                if (client.trySync(StoreSyncTimeoutMs))
                    return;
            }
        }
    }
    m_line.setBaudRate(TREE_BAUD);
    throw TreeLinkError(TreeLinkError::NoAnswer, Message::of<TreeLinkMessage::NoBootloaderToStore>(
                                                         m_line.portName().toStdString()));
}

void ShowWriter::write(const std::vector<std::uint8_t> &image, int slot, std::uint32_t generation,
                       std::uint32_t tickPeriod, const std::function<void(int, int)> &progress)
{
    Stk500Client client(m_line);
    try {
        writeSlot(client, image, slot, generation, tickPeriod, progress);
    } catch (const TreeLinkError &error) {
        // Out of the bootloader at once, rather than in a second: it starts the player, which
        // plays the show it finds whole.
        if (m_inBootloader && error.reason() != TreeLinkError::BoardGone) {
            const SerialLine::Uncancellable leaving(m_line);
            try {
                client.leaveProgramming();
            } catch (const TreeLinkError &) {
                // It leaves on its own a second later.
            }
        }
        m_line.setBaudRate(TREE_BAUD);
        throw;
    }
    m_line.setBaudRate(TREE_BAUD);
}

void ShowWriter::writeSlot(Stk500Client &client, const std::vector<std::uint8_t> &image, int slot,
                           std::uint32_t generation, std::uint32_t tickPeriod,
                           const std::function<void(int, int)> &progress)
{
    const std::vector<std::uint8_t> bytes = showSlotBytes(image, generation, tickPeriod);
    const std::uint32_t base = showSlotAddress(slot);
    const int pages = static_cast<int>(bytes.size() / TREE_FLASH_PAGE_SIZE);
    const int total = pages + 1;
    int done = 0;

    enterBootloader(client);
    m_inBootloader = true;
    progress(++done, total);
    // The body first; the first page, with the header that makes the slot valid, last. Once
    // that page goes, a cancel waits: the board has the new show.
    std::optional<SerialLine::Uncancellable> committed;
    for (int i = 1; i <= pages; ++i) {
        const int page = i % pages;
        if (page == 0)
            committed.emplace(m_line);
        const std::uint32_t address = base + std::uint32_t(page) * TREE_FLASH_PAGE_SIZE;
        const QByteArray wanted(reinterpret_cast<const char *>(bytes.data())
                                        + page * TREE_FLASH_PAGE_SIZE,
                                TREE_FLASH_PAGE_SIZE);
        client.programPage(address, wanted);
        const QByteArray read = client.readPage(address, TREE_FLASH_PAGE_SIZE);
        if (read != wanted) {
            qsizetype at = 0;
            while (at < read.size() && read[at] == wanted[at])
                ++at;
            const std::string port = m_line.portName().toStdString();
            const std::string where
                    = QStringLiteral("%1")
                              .arg(address + std::uint32_t(at), 4, 16, QLatin1Char('0'))
                              .toStdString();
            if (page != 0) {
                throw TreeLinkError(TreeLinkError::VerificationFailed,
                                    Message::of<TreeLinkMessage::ShowReadBackDiffers>(port, where));
            }
            throw TreeLinkError(
                    TreeLinkError::VerificationFailed,
                    Message::of<TreeLinkMessage::ShowHeaderReadBackDiffers>(port, where));
        }
        progress(++done, total);
    }
    client.leaveProgramming();
}
