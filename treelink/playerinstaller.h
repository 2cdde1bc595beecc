#pragma once

#include "treelink/intelhex.h"

#include <QString>

#include <cstdint>
#include <functional>

class SerialLine;

// Steps of a long job: how far it is, out of how much, and what it does.
using TreeProgress = std::function<void(int done, int total, const QString &step)>;

// Puts our player onto the board through its serial bootloader, right after the port opened
// (which reset the board): finds the bootloader at 115,200 baud, then at 57,600; checks that
// the chip is an ATmega328P; writes and verifies the player unless the same one is installed;
// and starts it. The line is left at the player's speed.
class PlayerInstaller
{
public:
    enum Outcome {
        PlayerInstalled, // written and verified, or the same player was there already
        NoBootloader, // nothing answered at either speed
    };

    PlayerInstaller(SerialLine &line, const HexImage &player)
        : m_line(line)
        , m_player(player)
    {
    }

    // Tries 115,200 baud only: optiboot (Uno, newer Nano).
    Outcome installAtFullSpeed(const TreeProgress &progress);
    // Resets the board again where the line can, then tries 57,600 baud: the older Nano
    // bootloader.
    Outcome installAtHalfSpeed(const TreeProgress &progress);

    bool wroteThePlayer() const { return m_wrote; }

private:
    Outcome install(std::int32_t baudRate, int syncTries, const TreeProgress &progress);
    std::uint32_t codeEnd() const;
    void checkSignature(class Stk500Client &client);
    bool isInstalled(class Stk500Client &client, std::uint32_t bootStart);
    void write(class Stk500Client &client, std::uint32_t bootStart, const TreeProgress &progress);

    SerialLine &m_line;
    const HexImage &m_player;
    bool m_wrote = false;
};
