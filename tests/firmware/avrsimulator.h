#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct avr_t;
struct avr_irq_t;

// A pin of the ATmega328P: its port letter and bit.
struct AvrPin {
    char port;
    int bit;

    friend constexpr bool operator==(const AvrPin &, const AvrPin &) = default;
};

// A change of a pin's level and the cycle it happened on.
struct PinEdge {
    AvrPin pin;
    bool high;
    std::uint64_t cycle;
};

struct PortState {
    std::uint8_t ddr;
    std::uint8_t port;
};

// An ATmega328P at 16 MHz in simavr running one flash image, with every change of a pin of
// ports B, C and D logged with its cycle. A sleeping CPU skips straight to its next timer event,
// so nothing waits in real time.
class AvrSimulator
{
public:
    static constexpr std::uint64_t CyclesPerMs = 16000;
    static constexpr std::array<char, 3> Ports { 'B', 'C', 'D' };

    explicit AvrSimulator(const std::vector<std::uint8_t> &flash);
    ~AvrSimulator();
    AvrSimulator(const AvrSimulator &) = delete;
    AvrSimulator &operator=(const AvrSimulator &) = delete;

    // Throws std::runtime_error when the program stops or crashes first.
    void runUntil(std::uint64_t cycle);

    std::uint64_t cycle() const;
    PortState portState(char port) const;
    const std::vector<PinEdge> &edges() const { return m_edges; }

private:
    struct Probe {
        AvrSimulator *simulator;
        AvrPin pin;
        bool high;
    };

    static void onPinChange(avr_irq_t *irq, std::uint32_t value, void *param);

    avr_t *m_avr;
    std::array<Probe, Ports.size() * 8> m_probes;
    std::vector<PinEdge> m_edges;
};
