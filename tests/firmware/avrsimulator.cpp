#include "avrsimulator.h"

#include <avr_eeprom.h>
#include <avr_extint.h>
#include <avr_ioport.h>
#include <avr_uart.h>
#include <sim_avr.h>
#include <sim_cycle_timers.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

// simavr 1.6 never frees the IRQs it makes, their names and the hooks on them; only the
// functions that allocate those are exempt from leak detection in the sanitizer build.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:avr_alloc_irq\n"
           "leak:avr_init_irq\n"
           "leak:avr_irq_register_notify\n";
}

namespace {

// The default sleep callback sleeps in real time for as long as the simulated CPU sleeps.
void skipSleep(avr_t *, avr_cycle_count_t) { }

// A sleeping CPU skips to its next timer event: this one ends the skip where runUntil stops.
avr_cycle_count_t wake(avr_t *, avr_cycle_count_t, void *)
{
    return 0;
}

// The ATmega328P's registers, by data address.
constexpr int Mcusr = 0x54;
constexpr std::uint8_t Porf = 0x01;
constexpr std::uint8_t Extrf = 0x02;
constexpr int Ucsr0a = 0xC0;
constexpr std::uint8_t U2x0 = 0x02;
constexpr std::uint8_t Rxc0 = 0x80;
constexpr std::uint8_t Udre0 = 0x20;
constexpr int Ubrr0l = 0xC4;
constexpr int Ubrr0h = 0xC5;
constexpr int Spmcsr = 0x57;
constexpr std::uint8_t Spmen = 0x01;
constexpr std::uint8_t Pgers = 0x02;
constexpr std::uint8_t Pgwrt = 0x04;
// SPM, as it lies in flash.
constexpr std::uint8_t SpmLow = 0xE8;
constexpr std::uint8_t SpmHigh = 0x95;

avr_irq_t *uartIrq(avr_t *avr, int irq)
{
    return avr_io_getirq(avr, AVR_IOCTL_UART_GETIRQ('0'), irq);
}

} // namespace

AvrSimulator::AvrSimulator(const std::vector<std::uint8_t> &flash)
    : m_avr(avr_make_mcu_by_name("atmega328p"))
{
    if (!m_avr)
        throw std::runtime_error("simavr knows no atmega328p");
    avr_init(m_avr);
    m_avr->frequency = 16000000;
    m_avr->sleep = skipSleep;
    // A low INT0 or INT1 pin (D2, D3) would be polled every few cycles for a level-triggered
    // interrupt, which the program never enables; the poll only slows the simulation down.
    avr_extint_set_strict_lvl_trig(m_avr, 0, 0);
    avr_extint_set_strict_lvl_trig(m_avr, 1, 0);
    loadFlash(flash, 0);

    std::size_t next = 0;
    for (const char port : Ports) {
        for (int bit = 0; bit < 8; ++bit) {
            Probe &probe = m_probes[next++];
            probe = { this, { port, bit }, false };
            avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(port), bit),
                                    onPinChange, &probe);
        }
    }

    // Bytes go to the callback, not to simavr's console, and waiting for one never sleeps.
    std::uint32_t flags = 0;
    avr_ioctl(m_avr, AVR_IOCTL_UART_GET_FLAGS('0'), &flags);
    flags &= ~std::uint32_t(AVR_UART_FLAG_POLL_SLEEP | AVR_UART_FLAG_STDIO);
    avr_ioctl(m_avr, AVR_IOCTL_UART_SET_FLAGS('0'), &flags);
    avr_irq_register_notify(uartIrq(m_avr, UART_IRQ_OUTPUT), onUartOutput, this);
    avr_irq_register_notify(uartIrq(m_avr, UART_IRQ_OUT_XON), onUartXon, this);
    avr_irq_register_notify(uartIrq(m_avr, UART_IRQ_OUT_XOFF), onUartXoff, this);
}

AvrSimulator::~AvrSimulator()
{
    avr_terminate(m_avr);
    std::free(m_avr); // avr_make_mcu_by_name mallocs it; avr_terminate leaves it
}

void AvrSimulator::onPinChange(avr_irq_t *, std::uint32_t value, void *param)
{
    auto &probe = *static_cast<Probe *>(param);
    probe.simulator->recordPin(probe, value != 0);
}

void AvrSimulator::recordPin(Probe &probe, bool high)
{
    if (high == probe.high)
        return;
    probe.high = high;
    m_edges.push_back({ probe.pin, high, cycle() });
}

void AvrSimulator::loadFlash(const std::vector<std::uint8_t> &bytes, std::uint32_t address)
{
    if (bytes.size() > FlashSize || address > FlashSize - bytes.size())
        throw std::out_of_range("the bytes do not fit in flash at " + std::to_string(address));
    std::copy(bytes.begin(), bytes.end(), m_avr->flash + address);
}

std::vector<std::uint8_t> AvrSimulator::flash() const
{
    return { m_avr->flash, m_avr->flash + FlashSize };
}

std::vector<std::uint8_t> AvrSimulator::eeprom() const
{
    std::vector<std::uint8_t> bytes(EepromSize);
    avr_eeprom_desc_t desc { bytes.data(), 0, std::uint32_t(bytes.size()) };
    avr_ioctl(m_avr, AVR_IOCTL_EEPROM_GET, &desc);
    return bytes;
}

void AvrSimulator::loadEeprom(const std::vector<std::uint8_t> &bytes, std::uint32_t address)
{
    if (bytes.size() > EepromSize || address > EepromSize - bytes.size())
        throw std::out_of_range("the bytes do not fit in EEPROM at " + std::to_string(address));
    std::vector<std::uint8_t> copy = bytes;
    // Checked above: the address fits the descriptor's 16 bits.
    avr_eeprom_desc_t desc { copy.data(), std::uint16_t(address), std::uint32_t(copy.size()) };
    avr_ioctl(m_avr, AVR_IOCTL_EEPROM_SET, &desc);
}

void AvrSimulator::setResetAddress(std::uint32_t byteAddress)
{
    m_avr->reset_pc = byteAddress;
}

void AvrSimulator::reset(ResetCause cause)
{
    avr_reset(m_avr);
    // simavr clears MCUSR on reset; the program reads the cause from it.
    m_avr->data[Mcusr] = cause == ResetCause::PowerOn ? Porf : Extrf;
    // Every pin is an input again, without its pull-up. simavr says nothing of it and keeps
    // each pin's last level, so that the program's first write of the same level would go
    // unseen: both learn the level here.
    for (Probe &probe : m_probes) {
        avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(probe.pin.port), probe.pin.bit)->value = 0;
        recordPin(probe, false);
    }
    m_uartInput.clear();
    m_uartBlocked = true;
    m_flashBusyUntil = 0;
}

void AvrSimulator::sendToUart(const std::vector<std::uint8_t> &bytes)
{
    m_uartInput.insert(m_uartInput.end(), bytes.begin(), bytes.end());
    feedUart();
}

std::uint64_t AvrSimulator::uartByteCycles() const
{
    const unsigned ubrr = unsigned(m_avr->data[Ubrr0l] | (m_avr->data[Ubrr0h] & 0x0F) << 8);
    const unsigned perBit = (ubrr + 1) * ((m_avr->data[Ucsr0a] & U2x0) ? 8 : 16);
    return std::uint64_t(perBit) * 10; // start, 8 data bits, stop
}

// One byte at a time, as the line carries them: simavr would let the program read a queue of
// bytes twice as fast.
void AvrSimulator::feedUart()
{
    while (!m_uartBlocked && !m_uartInput.empty() && cycle() >= lineFreeCycle()) {
        const std::uint8_t byte = m_uartInput.front();
        m_uartInput.pop_front();
        // On a line, a byte ends one byte time after it started.
        m_uartReceived.push_back({ byte, cycle() + uartByteCycles() });
        // May call back into onUartXoff when the receive buffer fills.
        avr_raise_irq(uartIrq(m_avr, UART_IRQ_INPUT), byte);
    }
}

std::uint64_t AvrSimulator::lineFreeCycle() const
{
    return m_uartReceived.empty() ? 0 : m_uartReceived.back().cycle;
}

void AvrSimulator::onUartOutput(avr_irq_t *, std::uint32_t value, void *param)
{
    auto *simulator = static_cast<AvrSimulator *>(param);
    if (simulator->m_uartOutput)
        simulator->m_uartOutput(std::uint8_t(value));
}

void AvrSimulator::onUartXon(avr_irq_t *, std::uint32_t, void *param)
{
    auto *simulator = static_cast<AvrSimulator *>(param);
    simulator->m_uartBlocked = false;
    simulator->feedUart();
}

void AvrSimulator::onUartXoff(avr_irq_t *, std::uint32_t, void *param)
{
    static_cast<AvrSimulator *>(param)->m_uartBlocked = true;
}

void AvrSimulator::runUntil(std::uint64_t cycle)
{
    std::uint64_t woken = 0;
    while (m_avr->cycle < cycle && m_avr->cycle < m_stopAt) {
        std::uint64_t end = std::min(cycle, m_stopAt);
        if (!m_uartInput.empty() && !m_uartBlocked) {
            feedUart();
            // A sleeping chip wakes for the next byte too.
            if (!m_uartInput.empty())
                end = std::min(end, std::max(lineFreeCycle(), m_avr->cycle + 1));
        }
        if (end != woken) {
            avr_cycle_timer_register(m_avr, end - m_avr->cycle, wake, this);
            woken = end;
        }
        if (m_flashBusyUntil != 0 && m_avr->cycle >= m_flashBusyUntil) {
            m_avr->data[Spmcsr] &= std::uint8_t(~Spmen);
            m_flashBusyUntil = 0;
        }
        const avr_flashaddr_t pc = m_avr->pc;
        if (m_avr->cycle + 1 < end && waitsForByte(pc))
            m_avr->cycle = end - 1; // its last look sees the byte, if one came
        const bool spm = pc + 1 < FlashSize && m_avr->flash[pc] == SpmLow
                         && m_avr->flash[pc + 1] == SpmHigh;
        PendingSpm pending;
        if (spm)
            pending = beforeSpm();
        const int state = avr_run(m_avr);
        // Only when the instruction ran, not an interrupt instead.
        if (spm && m_avr->pc == pc + 2)
            afterSpm(pending);
        if (state == cpu_Done || state == cpu_Crashed)
            throw std::runtime_error("the program stopped at cycle "
                                     + std::to_string(m_avr->cycle));
    }
}

// A bootloader waits for the host's next byte by reading UCSR0A in a tight loop, millions of
// times a second. While nothing is on its way to it and it has nothing to send, every look
// until the run's end would see the same, so the run skips to its last look: the chip's state
// and its timers (the watchdog) come out the same, but the skipped looks cost no time.
bool AvrSimulator::waitsForByte(avr_flashaddr_t pc) const
{
    // lds Rd, UCSR0A
    const bool reads = pc + 3 < FlashSize && (m_avr->flash[pc] & 0x0F) == 0
                       && (m_avr->flash[pc + 1] & 0xFE) == 0x90 && m_avr->flash[pc + 2] == Ucsr0a
                       && m_avr->flash[pc + 3] == 0;
    if (!reads)
        return false;
    // Nothing received, nothing to send, and no byte on its way in (simavr hands a byte over a
    // bit after the line's end of it: a byte's time leaves room).
    const std::uint8_t status = m_avr->data[Ucsr0a];
    return !(status & Rxc0) && (status & Udre0) && m_uartInput.empty()
           && m_avr->cycle > lineFreeCycle() + uartByteCycles();
}

AvrSimulator::PendingSpm AvrSimulator::beforeSpm() const
{
    PendingSpm pending;
    const std::uint8_t control = m_avr->data[Spmcsr];
    if (!(control & Spmen) || !(control & (Pgers | Pgwrt)))
        return pending;
    pending.kind = (control & Pgers) ? FlashOperation::Erase : FlashOperation::Write;
    pending.z = std::uint32_t(m_avr->data[30] | m_avr->data[31] << 8);
    const std::uint32_t page = pending.z & ~(PageSize - 1);
    const std::uint32_t end = std::min(FlashSize, page + 2 * PageSize);
    pending.pages.assign(m_avr->flash + page, m_avr->flash + end);
    return pending;
}

void AvrSimulator::afterSpm(const PendingSpm &pending)
{
    if (pending.kind < 0)
        return;
    const std::uint32_t page = pending.z & ~(PageSize - 1);
    std::uint8_t *flash = m_avr->flash + page;
    FlashOperation operation { FlashOperation::Kind(pending.kind),
                               page,
                               m_avr->cycle,
                               { pending.pages.begin(), pending.pages.begin() + PageSize },
                               {} };
    if (operation.kind == FlashOperation::Erase) {
        // The page of Z, and nothing of the next one.
        std::fill(flash, flash + PageSize, 0xFF);
        std::copy(pending.pages.begin() + PageSize, pending.pages.end(), flash + PageSize);
    } else {
        for (std::uint32_t i = 0; i < PageSize; ++i)
            flash[i] &= pending.pages[i];
    }
    operation.after.assign(flash, flash + PageSize);
    if (m_chipTiming) {
        m_avr->data[Spmcsr] |= Spmen;
        m_flashBusyUntil = m_avr->cycle + PageProgrammingCycles;
    }
    m_flashOperations.push_back(std::move(operation));
    if (m_flashHook)
        m_flashHook(m_flashOperations.back());
}

std::uint32_t AvrSimulator::programCounter() const
{
    return m_avr->pc;
}

std::uint64_t AvrSimulator::cycle() const
{
    return m_avr->cycle;
}

PortState AvrSimulator::portState(char port) const
{
    avr_ioport_state_t state {};
    avr_ioctl(m_avr, AVR_IOCTL_IOPORT_GETSTATE(port), &state);
    return { std::uint8_t(state.ddr), std::uint8_t(state.port) };
}
