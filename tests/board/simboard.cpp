#include "simboard.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

// The simulation runs in slices, exchanging bytes with the port between them (bytes for the
// chip wake it at once; its own go out at a slice's end). 100 µs keeps the bootloader's
// replies prompt; the player's go out within a millisecond, as a USB adapter sends them, and
// the longer slices spare the system calls that a loaded machine would otherwise make the
// simulation wait for. Free-running, longer still (the bytes' own cycles are logged as they go
// in, whatever the slice).
constexpr std::uint64_t BootloaderSliceCycles = AvrSimulator::CyclesPerMs / 10;
constexpr std::uint64_t PacedSliceCycles = AvrSimulator::CyclesPerMs;
constexpr std::uint64_t FreeSliceCycles = 5 * AvrSimulator::CyclesPerMs;
// Paced, a simulation that falls behind wall time races to catch up, as the chip's time went
// on; one this far behind (stopped in a debugger, say) starts keeping time afresh instead.
constexpr auto MaxLag = std::chrono::milliseconds(500);

// The rebuilt optiboot, from 0x7E00 to the end of flash (OPTIBOOT_IMAGE names it).
std::vector<std::uint8_t> optibootImage()
{
    std::ifstream file(OPTIBOOT_IMAGE, std::ios::binary);
    std::vector<std::uint8_t> bytes { std::istreambuf_iterator<char>(file), {} };
    if (bytes.empty() || bytes.size() > AvrSimulator::FlashSize - SimBoard::BootloaderAddress)
        throw std::runtime_error(std::string("no usable bootloader image in ") + OPTIBOOT_IMAGE);
    return bytes;
}

std::runtime_error systemError(const std::string &what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

std::uint8_t garble(std::uint8_t byte)
{
    return std::uint8_t(byte ^ 0x5A);
}

} // namespace

SimBoard::SimBoard()
    : m_simulator({})
{
    openPort();
    m_simulator.loadFlash(optibootImage(), BootloaderAddress);
    m_simulator.setResetAddress(BootloaderAddress);
    m_simulator.setUartOutput(
            [this](std::uint8_t byte) { m_toHost.emplace_back(byte, m_simulator.cycle()); });
    m_simulator.setFlashOperationHook([this](const FlashOperation &) {
        // Under the mutex: the simulator runs only with it held.
        if (!m_cut || m_cut->afterOperation < 0 || m_cutCycle)
            return;
        const std::vector<FlashOperation> &operations = m_simulator.flashOperations();
        if (operations.size() == m_cutArmedOperations + std::size_t(m_cut->afterOperation) + 1)
            m_simulator.stopAt(operations.back().cycle + m_cut->delayCycles);
    });
    m_thread = std::thread(&SimBoard::run, this);
}

void SimBoard::openPort()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw systemError("cannot make a pseudo-terminal");
    const std::string name = ptsname(m_master);
    // The port's line settings outlive every opening: raw, so that nothing is echoed back to
    // the chip before a host sets them. This first opening also makes the master report the
    // hang-up of every later closing, which is how an opening is seen.
    const int slave = open(name.c_str(), O_RDWR | O_NOCTTY);
    if (slave < 0)
        throw systemError("cannot open " + name);
    termios settings {};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    cfsetspeed(&settings, B115200);
    tcsetattr(slave, TCSANOW, &settings);
    close(slave);
    const std::lock_guard lock(m_mutex);
    m_portName = name;
}

SimBoard::~SimBoard()
{
    m_stop = true;
    m_thread.join();
    if (m_master >= 0)
        close(m_master);
}

std::string SimBoard::portName() const
{
    const std::lock_guard lock(m_mutex);
    return m_portName;
}

void SimBoard::loadFlash(const std::vector<std::uint8_t> &bytes, std::uint32_t address)
{
    const std::lock_guard lock(m_mutex);
    m_simulator.loadFlash(bytes, address);
}

void SimBoard::setPaced(bool paced)
{
    m_paced = paced;
}

std::uint64_t SimBoard::powerCycle()
{
    const std::lock_guard lock(m_mutex);
    m_simulator.reset(AvrSimulator::ResetCause::PowerOn);
    m_poweredOn = true;
    m_failure.clear();
    return m_simulator.cycle();
}

void SimBoard::pressReset()
{
    const std::lock_guard lock(m_mutex);
    m_simulator.reset(AvrSimulator::ResetCause::External);
    m_poweredOn = true;
    m_failure.clear();
}

void SimBoard::setResetOnOpen(bool reset)
{
    const std::lock_guard lock(m_mutex);
    m_resetOnOpen = reset;
}

bool SimBoard::waitForPortOpen(int wallTimeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_advanced.wait_for(lock, std::chrono::milliseconds(wallTimeoutMs),
                               [&] { return m_portOpen; });
}

bool SimBoard::portOpen() const
{
    const std::lock_guard lock(m_mutex);
    return m_portOpen;
}

void SimBoard::setWrongSpeed(bool wrong)
{
    const std::lock_guard lock(m_mutex);
    m_wrongSpeed = wrong;
}

void SimBoard::unplug()
{
    const std::lock_guard lock(m_mutex);
    m_unplugged = true;
}

void SimBoard::replug()
{
    std::unique_lock lock(m_mutex);
    m_replug = true;
    m_advanced.wait(lock, [this] { return !m_replug; });
}

void SimBoard::armCut(const Cut &cut, unsigned tearSeed)
{
    const std::lock_guard lock(m_mutex);
    m_cut = cut;
    m_cutCycle.reset();
    m_cutTore = false;
    m_tearSeed = tearSeed;
    m_cutArmedCycle = m_simulator.cycle();
    m_cutArmedOperations = m_simulator.flashOperations().size();
    m_simulator.stopAt(cut.afterOperation < 0 ? m_cutArmedCycle + cut.delayCycles : UINT64_MAX);
}

std::optional<std::uint64_t> SimBoard::cutCycle() const
{
    const std::lock_guard lock(m_mutex);
    return m_cutCycle;
}

bool SimBoard::cutTorePage() const
{
    const std::lock_guard lock(m_mutex);
    return m_cutTore;
}

// Under the mutex, with the chip stopped at the cut's cycle.
void SimBoard::strikeCut()
{
    m_cutCycle = m_simulator.cycle();
    m_simulator.stopAt(UINT64_MAX);
    m_unplugged = true;
    if (m_cut->what == Cut::Cable)
        return;
    m_poweredOn = false;
    const std::vector<FlashOperation> &operations = m_simulator.flashOperations();
    if (operations.empty()
        || m_simulator.cycle() >= operations.back().cycle + AvrSimulator::PageProgrammingCycles)
        return;
    // The chip was still erasing the page (bits going to 1) or writing it (bits going to 0):
    // some bits changed, some not.
    const FlashOperation &last = operations.back();
    std::mt19937 random(m_tearSeed);
    std::vector<std::uint8_t> torn(AvrSimulator::PageSize);
    for (std::size_t i = 0; i < torn.size(); ++i) {
        const auto changed = std::uint8_t(random());
        torn[i] = std::uint8_t((last.after[i] & changed) | (last.before[i] & ~changed));
    }
    m_simulator.loadFlash(torn, last.page);
    m_cutTore = torn != last.after;
}

void SimBoard::setChipProgrammingTime(bool chipTiming)
{
    const std::lock_guard lock(m_mutex);
    m_simulator.setChipProgrammingTime(chipTiming);
}

std::vector<FlashOperation> SimBoard::flashOperations() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.flashOperations();
}

void SimBoard::loadEeprom(const std::vector<std::uint8_t> &bytes, std::uint32_t address)
{
    const std::lock_guard lock(m_mutex);
    m_simulator.loadEeprom(bytes, address);
}

std::uint64_t SimBoard::cycle() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.cycle();
}

bool SimBoard::waitForCycle(std::uint64_t cycle, int wallTimeoutMs)
{
    std::unique_lock lock(m_mutex);
    return m_advanced.wait_for(lock, std::chrono::milliseconds(wallTimeoutMs), [&] {
        return m_simulator.cycle() >= cycle || !m_failure.empty();
    }) && m_failure.empty();
}

std::vector<PinEdge> SimBoard::edges() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.edges();
}

std::array<PortState, 3> SimBoard::portStates() const
{
    const std::lock_guard lock(m_mutex);
    std::array<PortState, 3> states {};
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i] = m_simulator.portState(AvrSimulator::Ports[i]);
    return states;
}

std::size_t SimBoard::edgeCount() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.edges().size();
}

std::vector<UartByte> SimBoard::received() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.uartReceived();
}

std::vector<std::uint8_t> SimBoard::flash() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.flash();
}

std::vector<std::uint8_t> SimBoard::eeprom() const
{
    const std::lock_guard lock(m_mutex);
    return m_simulator.eeprom();
}

int SimBoard::portResets() const
{
    const std::lock_guard lock(m_mutex);
    return m_portResets;
}

std::string SimBoard::failure() const
{
    const std::lock_guard lock(m_mutex);
    return m_failure;
}

void SimBoard::setClockError(double ppm)
{
    const std::lock_guard lock(m_mutex);
    m_clockErrorPpm = ppm;
}

double SimBoard::clockError() const
{
    const std::lock_guard lock(m_mutex);
    return m_clockErrorPpm;
}

double SimBoard::cyclesPerSecond() const
{
    const std::lock_guard lock(m_mutex);
    return 1e3 * double(AvrSimulator::CyclesPerMs) * (1 + m_clockErrorPpm / 1e6);
}

SimBoard::Pace SimBoard::pace() const
{
    const std::lock_guard lock(m_mutex);
    return m_pace;
}

void SimBoard::resetLag()
{
    const std::lock_guard lock(m_mutex);
    m_pace.maxLag = {};
}

Clock::time_point SimBoard::wallTimeOf(const Pace &pace, std::uint64_t cycle) const
{
    const double cyclesPerUs = cyclesPerSecond() / 1e6;
    const double us = (double(cycle) - double(pace.anchorCycle)) / cyclesPerUs;
    return pace.anchorWall
           + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double, std::micro>(us));
}

Clock::time_point SimBoard::dueAt(std::uint64_t cycle) const
{
    const double cyclesPerUs = double(AvrSimulator::CyclesPerMs) / 1e3
                               * (1 + m_clockErrorPpm / 1e6);
    const double us = (double(cycle) - double(m_pace.anchorCycle)) / cyclesPerUs;
    return m_pace.anchorWall
           + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double, std::micro>(us));
}

bool SimBoard::aheadOfWall(Clock::time_point wall)
{
    const std::uint64_t now = m_simulator.cycle();
    const Clock::time_point due = dueAt(now);
    const bool kept = m_keepingTime;
    m_keepingTime = true;
    // Behind by more than the lag, or ahead (after running free or off), it keeps time afresh.
    if (!kept || now < m_pace.anchorCycle || wall - due > MaxLag || due - wall > MaxLag) {
        if (kept && wall - due > MaxLag)
            m_pace.maxLag
                    = std::max(m_pace.maxLag,
                               std::chrono::duration_cast<std::chrono::microseconds>(wall - due));
        m_pace.anchorCycle = now;
        m_pace.anchorWall = wall;
        ++m_pace.epoch;
        return false;
    }
    if (wall > due)
        m_pace.maxLag = std::max(m_pace.maxLag,
                                 std::chrono::duration_cast<std::chrono::microseconds>(wall - due));
    return due > wall;
}

std::vector<std::uint8_t> SimBoard::takeDueBytes(Clock::time_point wall)
{
    std::vector<std::uint8_t> due;
    std::size_t taken = 0;
    const bool paced = m_paced && m_keepingTime;
    while (taken < m_toHost.size() && (!paced || dueAt(m_toHost[taken].second) <= wall))
        due.push_back(m_toHost[taken++].first);
    m_toHost.erase(m_toHost.begin(), m_toHost.begin() + std::ptrdiff_t(taken));
    return due;
}

void SimBoard::run()
{
    bool slaveOpen = false;
    while (!m_stop) {
        {
            const std::lock_guard lock(m_mutex);
            const bool running = m_poweredOn && m_failure.empty();
            if (!running || !m_paced)
                m_keepingTime = false;
            // Paced, a slice runs once wall time has caught up with the last one.
            if (running && (!m_paced || !aheadOfWall(Clock::now()))) {
                const std::uint64_t slice = !m_paced ? FreeSliceCycles
                                            : m_simulator.programCounter() >= BootloaderAddress
                                                    ? BootloaderSliceCycles
                                                    : PacedSliceCycles;
                const std::uint64_t end = m_simulator.cycle() + slice;
                try {
                    m_simulator.runUntil(end);
                } catch (const std::runtime_error &error) {
                    m_failure = error.what();
                }
                if (m_cut && !m_cutCycle && m_simulator.cycle() >= m_simulator.stopAtCycle()
                    && m_failure.empty())
                    strikeCut();
            }
        }
        m_advanced.notify_all();
        exchange(slaveOpen);
    }
}

// Passes bytes between the port and the chip, sees the port opened, and keeps time: paced, it
// waits until wall time reaches the simulated time, handing each byte for the host over as
// wall time reaches the cycle it went out on.
void SimBoard::exchange(bool &slaveOpen)
{
    bool unplugged;
    bool running;
    bool paced;
    {
        const std::lock_guard lock(m_mutex);
        unplugged = m_unplugged;
        running = m_poweredOn && m_failure.empty();
        paced = m_paced && m_keepingTime && running;
    }
    if (unplugged && m_master >= 0) {
        close(m_master);
        m_master = -1;
        slaveOpen = false;
        const std::lock_guard lock(m_mutex);
        m_portOpen = false;
    }
    bool replug;
    {
        const std::lock_guard lock(m_mutex);
        replug = m_replug;
    }
    if (replug) {
        if (m_master >= 0)
            close(m_master);
        openPort();
        slaveOpen = false;
        {
            const std::lock_guard lock(m_mutex);
            m_unplugged = false;
            m_portOpen = false;
            m_replug = false;
        }
        m_advanced.notify_all();
        return;
    }

    for (;;) {
        const Clock::time_point wall = Clock::now();
        std::vector<std::uint8_t> toHost;
        Clock::time_point due = wall;
        Clock::time_point nextByte = Clock::time_point::max();
        {
            const std::lock_guard lock(m_mutex);
            toHost = takeDueBytes(wall);
            if (m_wrongSpeed) {
                for (std::uint8_t &byte : toHost)
                    byte = garble(byte);
            }
            if (paced) {
                due = dueAt(m_simulator.cycle());
                if (!m_toHost.empty())
                    nextByte = dueAt(m_toHost.front().second);
            }
        }
        // How long to wait for the port: until the simulation or the next byte is due.
        Clock::duration wait {};
        if (paced)
            wait = std::max(Clock::duration {}, std::min(due, nextByte) - wall);
        else if (!running)
            wait = std::chrono::milliseconds(1);

        if (m_master < 0) {
            std::this_thread::sleep_for(wait);
            return;
        }
        if (slaveOpen && !toHost.empty()) {
            // A host that reads nothing for long loses what does not fit, as on a real line.
            if (write(m_master, toHost.data(), toHost.size()) < 0 && errno != EAGAIN)
                slaveOpen = false;
        }
        if (!pollPort(slaveOpen, wait))
            return;
        if (!paced || Clock::now() >= due)
            return;
    }
}

// Waits up to `wait` for the port; false when no program holds it open.
bool SimBoard::pollPort(bool &slaveOpen, Clock::duration wait)
{
    pollfd port { m_master, POLLIN, 0 };
    const auto waitNs = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    const timespec timeout { time_t(waitNs / 1000000000), long(waitNs % 1000000000) };
    const timespec none { 0, 0 };
    // While no program holds the port open, the master reports a hang-up at once: sleep then.
    ppoll(&port, 1, slaveOpen ? &timeout : &none, nullptr);
    const bool open = !(port.revents & POLLHUP);
    if (!open) {
        if (slaveOpen) {
            const std::lock_guard lock(m_mutex);
            m_portOpen = false;
        }
        slaveOpen = false;
        std::this_thread::sleep_for(wait);
        return false;
    }
    if (!slaveOpen) {
        slaveOpen = true;
        tcflush(m_master, TCIOFLUSH);
        const std::lock_guard lock(m_mutex);
        m_portOpen = true;
        if (m_resetOnOpen) {
            // The opening pulls DTR low: the chip starts again, whatever was on the line gone.
            m_simulator.reset(AvrSimulator::ResetCause::External);
            m_poweredOn = true;
            m_failure.clear();
            ++m_portResets;
            m_toHost.clear();
        }
    }
    if (port.revents & POLLIN) {
        std::vector<std::uint8_t> bytes(4096);
        const ssize_t count = read(m_master, bytes.data(), bytes.size());
        if (count > 0) {
            bytes.resize(std::size_t(count));
            const std::lock_guard lock(m_mutex);
            if (m_wrongSpeed) {
                for (std::uint8_t &byte : bytes)
                    byte = garble(byte);
            }
            m_simulator.sendToUart(bytes);
        }
    }
    return true;
}
