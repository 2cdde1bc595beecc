#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class SerialLine;

// Stores a show in the board's flash through its bootloader, the only way to flash that the
// board's bootloaders give: restarts the board into the bootloader, writes the show's slot
// (board/protocol.h) page by page and reads each back, the slot's first page (its header)
// last, then leaves the bootloader, which starts the player again. A write cut anywhere
// before the first page is written leaves the old show playing.
class ShowWriter
{
public:
    // `bootloaderBaud`: the speed the bootloader answered at when the session started, or 0
    // when it did not (the player answered without a restart).
    ShowWriter(SerialLine &line, std::int32_t bootloaderBaud)
        : m_line(line)
        , m_bootloaderBaud(bootloaderBaud)
    {
    }

    // Writes the image into slot 0 or 1 with its generation and the board's tick period
    // (board/protocol.h), telling `progress` of each page stored. Throws TreeLinkError, after
    // leaving the bootloader where it still answers; the line is left at the player's speed
    // either way.
    void write(const std::vector<std::uint8_t> &image, int slot, std::uint32_t generation,
               std::uint32_t tickPeriod, const std::function<void(int done, int total)> &progress);

private:
    void enterBootloader(class Stk500Client &client);
    void writeSlot(class Stk500Client &client, const std::vector<std::uint8_t> &image, int slot,
                   std::uint32_t generation, std::uint32_t tickPeriod,
                   const std::function<void(int, int)> &progress);

    SerialLine &m_line;
    std::int32_t m_bootloaderBaud;
    bool m_inBootloader = false;
};
