#pragma once

#include "avrsimulator.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// An Arduino Uno on the desk, simulated: an ATmega328P at 16 MHz with the optiboot bootloader
// at 0x7E00, its serial port a pseudo-terminal that a program opens as it would open
// /dev/ttyACM0. Opening the port resets the chip, as the board's DTR line does, so the
// bootloader listens first and then starts the program in flash.
//
// The chip runs in a thread of its own, so that code in the same process can talk to it over
// the port. Paced, simulated time keeps to wall time (the bootloader's timeout and the host's
// must agree); free-running, it goes as fast as the simulation can, to check long playbacks
// quickly. Every pin change is logged with its cycle, every byte received with the cycle its
// last bit came in.
//
// Paced, the chip's clock may be off by some parts per million, as a resonator is: it then runs
// 16 MHz x (1 + ppm / 10^6) cycles per wall second, and its edges can be read back on wall
// time. A loaded machine can make the simulation fall behind wall time; how far behind it fell
// is kept, so that a test can tell a run that did not keep time from a result.
class SimBoard
{
public:
    static constexpr std::uint32_t BootloaderAddress = 0x7E00;

    // Flash erased but for the bootloader, EEPROM erased; the chip is off until powerOn().
    SimBoard();
    ~SimBoard();
    SimBoard(const SimBoard &) = delete;
    SimBoard &operator=(const SimBoard &) = delete;

    // The device to open, e.g. /dev/pts/5; another one after replug().
    std::string portName() const;

    // Writes a program into flash as a programmer on the ISP header would.
    void loadFlash(const std::vector<std::uint8_t> &bytes, std::uint32_t address = 0);
    void setPaced(bool paced);
    // The chip's clock error against wall time while paced, in parts per million.
    void setClockError(double ppm);
    double clockError() const;
    // Simulated cycles per wall second while paced.
    double cyclesPerSecond() const;

    // How simulated time keeps to wall time while paced: the wall time of a cycle, for as long
    // as the simulation keeps time from the same anchor.
    struct Pace {
        std::uint64_t anchorCycle = 0;
        std::chrono::steady_clock::time_point anchorWall;
        std::uint64_t epoch = 0; // counts the times the simulation started keeping time afresh
        // The furthest simulated time fell behind wall time since resetLag().
        std::chrono::microseconds maxLag { 0 };
    };
    Pace pace() const;
    void resetLag();
    // The wall time of `cycle` on the anchor of `pace`.
    std::chrono::steady_clock::time_point wallTimeOf(const Pace &pace, std::uint64_t cycle) const;

    // Power on (the first time) or off and on again: RAM and registers start afresh, flash and
    // EEPROM keep their bytes, and the bootloader starts the program at once. Returns the
    // cycle the power came back on.
    std::uint64_t powerCycle();
    // The reset button, or the DTR line: the bootloader listens first.
    void pressReset();
    // Whether opening the port resets the chip (true, as on an Uno), or leaves it running, as
    // on a board whose reset jumper is cut: for tests that start the program at once.
    void setResetOnOpen(bool reset);
    // Waits until a program has the port open and the board has seen it.
    bool waitForPortOpen(int wallTimeoutMs);
    // Whether the board sees the port open (it looks every slice of its time).
    bool portOpen() const;

    // The line to the host garbles every byte, both ways, as a host at another speed sees it.
    void setWrongSpeed(bool wrong);
    // The USB cable pulled: the port goes away, the chip keeps running.
    void unplug();
    // The cable plugged in again: a new port, its name in portName().
    void replug();

    // A cut while the host writes: the power (the chip stops where it is and the port goes
    // away, as when the USB cable powers the board) or the cable alone (the board has a
    // supply of its own and runs on). It strikes `delayCycles` after the flash operation
    // number `afterOperation` (counted from 0 from when it is armed), or after arming when
    // that is -1. A power cut while the chip erases or writes a page (for as long as the chip
    // takes, whatever the simulator's timing) leaves that page torn: some of its bits changed
    // and some not, as on the chip.
    struct Cut {
        enum What { Power, Cable } what = Power;
        int afterOperation = -1;
        std::uint64_t delayCycles = 0;
    };
    void armCut(const Cut &cut, unsigned tearSeed = 1);
    // The cycle the armed cut struck, once it did.
    std::optional<std::uint64_t> cutCycle() const;
    // Whether the cut tore a page.
    bool cutTorePage() const;

    // The chip's own time to erase or write a flash page (AvrSimulator::setChipProgrammingTime).
    void setChipProgrammingTime(bool chipTiming);
    std::vector<FlashOperation> flashOperations() const;
    void loadEeprom(const std::vector<std::uint8_t> &bytes, std::uint32_t address = 0);

    std::uint64_t cycle() const;
    // Waits until simulated time reaches `cycle`, at most `wallTimeoutMs` of wall time.
    // False on timeout or when the chip stopped.
    bool waitForCycle(std::uint64_t cycle, int wallTimeoutMs);

    std::vector<PinEdge> edges() const;
    std::array<PortState, 3> portStates() const;
    std::size_t edgeCount() const;
    std::vector<UartByte> received() const;
    std::vector<std::uint8_t> flash() const;
    std::vector<std::uint8_t> eeprom() const;
    // How often opening the port reset the chip.
    int portResets() const;
    // Why the chip stopped (it crashed, or its program ended); empty while it runs.
    std::string failure() const;

private:
    void run();
    void openPort();
    void strikeCut();
    void exchange(bool &slaveOpen);
    bool pollPort(bool &slaveOpen, std::chrono::steady_clock::duration wait);
    // Under the mutex: whether the simulation is ahead of wall time, keeping the pace's
    // anchor and lag; and the wall time a cycle is due at.
    bool aheadOfWall(std::chrono::steady_clock::time_point wall);
    std::chrono::steady_clock::time_point dueAt(std::uint64_t cycle) const;
    // Under the mutex: the bytes for the host whose time has come, paced; all of them else.
    std::vector<std::uint8_t> takeDueBytes(std::chrono::steady_clock::time_point wall);

    std::string m_portName;
    int m_master = -1;
    std::thread m_thread;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_paced = false;

    mutable std::mutex m_mutex; // guards everything below, and the simulator
    std::condition_variable m_advanced;
    AvrSimulator m_simulator;
    bool m_poweredOn = false;
    bool m_wrongSpeed = false;
    bool m_unplugged = false;
    // The bytes the chip sent, each with the cycle it went out on; paced, a byte goes to the
    // host once wall time reaches its cycle.
    std::vector<std::pair<std::uint8_t, std::uint64_t>> m_toHost;
    double m_clockErrorPpm = 0;
    Pace m_pace;
    bool m_keepingTime = false; // paced and running since the pace's anchor
    std::string m_failure;
    int m_portResets = 0;
    bool m_resetOnOpen = true;
    bool m_portOpen = false;
    bool m_replug = false;
    std::optional<Cut> m_cut;
    std::uint64_t m_cutArmedCycle = 0;
    std::size_t m_cutArmedOperations = 0;
    std::optional<std::uint64_t> m_cutCycle;
    bool m_cutTore = false;
    unsigned m_tearSeed = 1;
};
