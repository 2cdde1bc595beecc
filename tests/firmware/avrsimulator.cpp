#include "avrsimulator.h"

#include <avr_extint.h>
#include <avr_ioport.h>
#include <sim_avr.h>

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
    // avr_loadcode takes a non-const pointer but only copies from it.
    avr_loadcode(m_avr, const_cast<std::uint8_t *>(flash.data()), std::uint32_t(flash.size()), 0);

    std::size_t next = 0;
    for (const char port : Ports) {
        for (int bit = 0; bit < 8; ++bit) {
            Probe &probe = m_probes[next++];
            probe = { this, { port, bit }, false };
            avr_irq_register_notify(avr_io_getirq(m_avr, AVR_IOCTL_IOPORT_GETIRQ(port), bit),
                                    onPinChange, &probe);
        }
    }
}

AvrSimulator::~AvrSimulator()
{
    avr_terminate(m_avr);
    std::free(m_avr); // avr_make_mcu_by_name mallocs it; avr_terminate leaves it
}

void AvrSimulator::onPinChange(avr_irq_t *, std::uint32_t value, void *param)
{
    auto &probe = *static_cast<Probe *>(param);
    const bool high = value != 0;
    if (high == probe.high)
        return;
    probe.high = high;
    probe.simulator->m_edges.push_back({ probe.pin, high, probe.simulator->cycle() });
}

void AvrSimulator::runUntil(std::uint64_t cycle)
{
    while (m_avr->cycle < cycle) {
        const int state = avr_run(m_avr);
        if (state == cpu_Done || state == cpu_Crashed)
            throw std::runtime_error("the program stopped at cycle "
                                     + std::to_string(m_avr->cycle));
    }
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
