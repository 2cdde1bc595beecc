#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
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

// A byte the program received on its serial port, and the cycle its last bit came in on a
// real line (the simulator hands it over a little later, since it counts 11 bits a byte).
struct UartByte {
    std::uint8_t value;
    std::uint64_t cycle;
};

// A flash page erased or written by the program (SPM), when, and what the page held before and
// after.
struct FlashOperation {
    enum Kind { Erase, Write } kind;
    std::uint32_t page; // its first byte's address
    std::uint64_t cycle;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
};

// An ATmega328P at 16 MHz in simavr running one flash image, with every change of a pin of
// ports B, C and D logged with its cycle. A sleeping CPU skips straight to its next timer event,
// so nothing waits in real time. Its serial port takes bytes at the line's pace, one byte time
// each, and hands every byte it sends to a callback.
class AvrSimulator
{
public:
    static constexpr std::uint64_t CyclesPerMs = 16000;
    static constexpr std::array<char, 3> Ports { 'B', 'C', 'D' };
    static constexpr std::uint32_t FlashSize = 0x8000;
    static constexpr std::size_t EepromSize = 1024;
    static constexpr std::uint32_t PageSize = 128;
    // How long the chip takes to erase or write a flash page (t_WD_FLASH in its datasheet).
    static constexpr std::uint64_t PageProgrammingCycles = 4500 * CyclesPerMs / 1000;

    // Flash holds `flash` from address 0, the rest erased, as does the EEPROM.
    explicit AvrSimulator(const std::vector<std::uint8_t> &flash);
    ~AvrSimulator();
    AvrSimulator(const AvrSimulator &) = delete;
    AvrSimulator &operator=(const AvrSimulator &) = delete;

    // Throws std::runtime_error when the program stops or crashes first. Stops early at the
    // cycle stopAt() sets.
    void runUntil(std::uint64_t cycle);
    // Where runUntil stops, whatever it is asked; UINT64_MAX for nowhere.
    void stopAt(std::uint64_t cycle) { m_stopAt = cycle; }
    std::uint64_t stopAtCycle() const { return m_stopAt; }

    std::uint64_t cycle() const;
    // The byte address of the next instruction.
    std::uint32_t programCounter() const;
    PortState portState(char port) const;
    const std::vector<PinEdge> &edges() const { return m_edges; }

    // Writes bytes into flash as a programmer would.
    void loadFlash(const std::vector<std::uint8_t> &bytes, std::uint32_t address);
    std::vector<std::uint8_t> flash() const;
    std::vector<std::uint8_t> eeprom() const;
    void loadEeprom(const std::vector<std::uint8_t> &bytes, std::uint32_t address);

    // The program's flash programming, as the chip does it: an erase clears the page that holds
    // Z (simavr 1.6 clears 128 bytes from Z, into the next page when Z is not a page's start),
    // and a write can only clear bits, as on the chip. With the chip's timing, each erase and
    // write keeps SPMEN set for as long as the chip takes, which the bootloader waits for; by
    // default they take no time, as in simavr.
    const std::vector<FlashOperation> &flashOperations() const { return m_flashOperations; }
    void setChipProgrammingTime(bool chipTiming) { m_chipTiming = chipTiming; }
    // Called from runUntil after each erase or write.
    void setFlashOperationHook(std::function<void(const FlashOperation &)> hook)
    {
        m_flashHook = std::move(hook);
    }
    // Where every reset starts, as the BOOTRST fuse sets it: a bootloader's address, or 0.
    void setResetAddress(std::uint32_t byteAddress);

    // What caused a reset, as MCUSR tells the program: power-up, or the reset pin (the
    // serial adapter's DTR pulls it), after which a bootloader waits for a programmer.
    enum class ResetCause { PowerOn, External };
    // Registers, RAM and the ports start again; flash and EEPROM keep what they hold.
    void reset(ResetCause cause);

    // Bytes for the program's serial port, fed as it has room for them.
    void sendToUart(const std::vector<std::uint8_t> &bytes);
    std::size_t uartBytesWaiting() const { return m_uartInput.size(); }
    const std::vector<UartByte> &uartReceived() const { return m_uartReceived; }
    void setUartOutput(std::function<void(std::uint8_t)> output)
    {
        m_uartOutput = std::move(output);
    }

private:
    struct Probe {
        AvrSimulator *simulator;
        AvrPin pin;
        bool high;
    };

    static void onPinChange(avr_irq_t *irq, std::uint32_t value, void *param);
    static void onUartOutput(avr_irq_t *irq, std::uint32_t value, void *param);
    static void onUartXon(avr_irq_t *irq, std::uint32_t value, void *param);
    static void onUartXoff(avr_irq_t *irq, std::uint32_t value, void *param);
    void feedUart();
    struct PendingSpm {
        int kind = -1; // FlashOperation::Kind, or -1 for no erase or write
        std::uint32_t z = 0;
        std::vector<std::uint8_t> pages; // the page of Z and the one after it, before
    };
    PendingSpm beforeSpm() const;
    bool waitsForByte(std::uint32_t pc) const;
    // When the line is free for the next byte to the program: the last one's end.
    std::uint64_t lineFreeCycle() const;
    void afterSpm(const PendingSpm &pending);
    void recordPin(Probe &probe, bool high);
    std::uint64_t uartByteCycles() const;

    avr_t *m_avr;
    std::array<Probe, Ports.size() * 8> m_probes;
    std::vector<PinEdge> m_edges;
    std::deque<std::uint8_t> m_uartInput;
    bool m_uartBlocked = true; // until the program enables its receiver
    std::vector<UartByte> m_uartReceived;
    std::function<void(std::uint8_t)> m_uartOutput;
    std::uint64_t m_stopAt = UINT64_MAX;
    std::vector<FlashOperation> m_flashOperations;
    std::function<void(const FlashOperation &)> m_flashHook;
    bool m_chipTiming = false;
    std::uint64_t m_flashBusyUntil = 0;
};
