/*
 * Assembles the source text of a C program from fixed pieces and writes it to a file. The order is
 * SketchHead, the wiring's #define lines, SketchBody, one line for each figure and SketchTail.
 * SketchBody ends inside the do block of the program's main() and SketchTail closes that block, so
 * the pieces compile only together and in this order. The figures' lines call the SomeOne function
 * that SketchBody defines, and the #define lines must come before SketchBody, whose preprocessor
 * checks read them. exportFirmware ties it together: first the size bound, then the text, then the
 * file.
 */
#include "firmware/firmwaresketch.h"

#include "figurefile/exportfile.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "firmware/firmwaremessages.h"
#include "firmware/firmwaresize.h"
#include "firmware/showcodec.h"
#include "model/pinelumeerror.h"
#include "model/playschedule.h"

#include <cstdio>
#include <optional>

namespace {

// Everything before the wiring's settings. Plain avr-libc code with its own main(), so that
// avr-gcc builds it as C or C++ and the Arduino build takes it in place of the core's main().
constexpr std::string_view SketchHead = R"sketch(/*
 * Light figures for the fir tree, made with Pinelume.
 *
 * For an ATmega328P at 16 MHz: Arduino Uno, Nano and their clones. Open this file
 * in the Arduino IDE and upload it, or build it with avr-gcc and flash it with avrdude.
 *
 * This program is yours: use, change and share it as you like, with no conditions.
 */

/* ---- Settings: change these to match how the LEDs are wired ---------------- */

/* The Arduino pin of each LED: 0..13 are D0..D13, 14..19 are A0..A5. */
)sketch";

// From the end of the wiring's settings to the figures' lines.
constexpr std::string_view SketchBody = R"sketch(
/* ---- Nothing below needs changing ------------------------------------------ */

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <stdint.h>

#if !defined(__AVR_ATmega328P__) && !defined(__AVR_ATmega328__)
#error "This program is for the ATmega328P (Arduino Uno or Nano)."
#endif
#if defined(F_CPU) && F_CPU != 16000000UL
#error "This program needs a 16 MHz clock."
#endif
#if LED0_PIN < 0 || LED0_PIN > 19 || LED1_PIN < 0 || LED1_PIN > 19                    \
    || LED2_PIN < 0 || LED2_PIN > 19 || LED3_PIN < 0 || LED3_PIN > 19                 \
    || LED4_PIN < 0 || LED4_PIN > 19 || LED5_PIN < 0 || LED5_PIN > 19                 \
    || LED6_PIN < 0 || LED6_PIN > 19 || LED7_PIN < 0 || LED7_PIN > 19
#error "Each LEDn_PIN must be an Arduino pin number from 0 to 19."
#endif

/* D0..D7 are port D, D8..D13 port B, A0..A5 port C. */
#define PORT_OF(pin) ((pin) < 8 ? &PORTD : (pin) < 14 ? &PORTB : &PORTC)
#define MASK_OF(pin) ((uint8_t)(1 << ((pin) < 8 ? (pin) : (pin) < 14 ? (pin) - 8 : (pin) - 14)))

typedef struct {
    volatile uint8_t *port;
    uint8_t mask;
} LedPin;

static const LedPin ledPins[8] = {
    { PORT_OF(LED0_PIN), MASK_OF(LED0_PIN) }, { PORT_OF(LED1_PIN), MASK_OF(LED1_PIN) },
    { PORT_OF(LED2_PIN), MASK_OF(LED2_PIN) }, { PORT_OF(LED3_PIN), MASK_OF(LED3_PIN) },
    { PORT_OF(LED4_PIN), MASK_OF(LED4_PIN) }, { PORT_OF(LED5_PIN), MASK_OF(LED5_PIN) },
    { PORT_OF(LED6_PIN), MASK_OF(LED6_PIN) }, { PORT_OF(LED7_PIN), MASK_OF(LED7_PIN) },
};

/* Milliseconds counted by the timer since the start. */
static volatile uint32_t clockMs = 0;

/* The one switch waiting for its millisecond: posted by SomeOne, made by the timer. */
static volatile uint8_t *volatile switchPort;
static volatile uint8_t switchMask;
static volatile uint8_t switchBits;
static volatile uint32_t switchDueMs;
static volatile uint8_t switchPending;

/* When the next switch is due. Each wait adds its delay to it, so nothing drifts. */
static uint32_t nextDueMs = 1;

/* Whether the figures waited at all during this pass through them. */
static uint8_t waited;

static uint8_t levelBits(uint8_t led, uint8_t lit)
{
    return lit == LED_LIT_WHEN_HIGH ? ledPins[led].mask : 0;
}

/* The pin switches on the tick itself, so every switch comes the same few cycles after
   its millisecond. The difference read as signed keeps every wait of up to
   2147483647 ms right across the wrap of the count. */
ISR(TIMER2_COMPA_vect)
{
    const uint32_t now = clockMs + 1;
    clockMs = now;
    if (switchPending && (int32_t)(now - switchDueMs) >= 0) {
        *switchPort = (uint8_t)((*switchPort & ~switchMask) | switchBits);
        switchPending = 0;
    }
}

/* Shows the LED lit or dark at nextDueMs, sleeping until then. */
static void switchLed(uint8_t led, uint8_t lit)
{
    switchPort = ledPins[led].port;
    switchMask = ledPins[led].mask;
    switchBits = levelBits(led, lit);
    switchDueMs = nextDueMs;
    switchPending = 1;
    waited = 1;
    /* Interrupts come back only with the sei just before the sleep, whose next
       instruction always runs: no tick is lost between the test and the sleep. */
    cli();
    while (switchPending) {
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
        cli();
    }
    sei();
}

/* Only while no switch is pending: the timer writes the port then. */
static void showLit(uint8_t led)
{
    volatile uint8_t *port = ledPins[led].port;
    *port = (uint8_t)((*port & ~ledPins[led].mask) | levelBits(led, 1));
}

/* Plays one figure as Pinelume's Test does: the frame count times, each slot in order
   that holds an LED 0..7 shows it dark, waits the delay, shows it lit, waits the
   delay. Other slots are skipped without a wait. Without a wait only the end shows:
   every LED of the order lit. */
void SomeOne(int32_t frames, int32_t slot0, int32_t slot1, int32_t slot2, int32_t slot3,
             int32_t slot4, int32_t slot5, int32_t slot6, int32_t slot7, int32_t delayMs)
{
    const int32_t order[8] = { slot0, slot1, slot2, slot3, slot4, slot5, slot6, slot7 };
    int32_t frame;
    uint8_t slot;

    for (frame = 0; frame < frames; ++frame) {
        for (slot = 0; slot < 8; ++slot) {
            const int32_t led = order[slot];
            if (led < 0 || led > 7)
                continue;
            if (delayMs <= 0) {
                showLit((uint8_t)led);
                continue;
            }
            switchLed((uint8_t)led, 0);
            nextDueMs += (uint32_t)delayMs;
            switchLed((uint8_t)led, 1);
            nextDueMs += (uint32_t)delayMs;
        }
        if (delayMs <= 0)
            break; /* every later frame ends the same */
    }
}

/* C90 and C++98 (avr-g++'s default) read 2147483648 as unsigned, and warn, so there each
   argument is read as a long long, for -2147483648 to mean what it means in C99 and C++11.
   The LL goes on the argument's last token once its macros are expanded: a number, an
   expression ending in one (n+1) and a macro naming one take it, but in those two languages
   an argument ending in a variable or a parenthesis must end in a number: write n+0. */
#if defined(__cplusplus) ? __cplusplus < 201103L \
                         : !defined(__STDC_VERSION__) || __STDC_VERSION__ < 199901L
#define SOME_ONE_WIDE(number) SOME_ONE_WIDE_EXPANDED(number)
#define SOME_ONE_WIDE_EXPANDED(number) number##LL
#define SomeOne(frames, slot0, slot1, slot2, slot3, slot4, slot5, slot6, slot7, delayMs) \
    SomeOne(SOME_ONE_WIDE(frames), SOME_ONE_WIDE(slot0), SOME_ONE_WIDE(slot1),          \
            SOME_ONE_WIDE(slot2), SOME_ONE_WIDE(slot3), SOME_ONE_WIDE(slot4),           \
            SOME_ONE_WIDE(slot5), SOME_ONE_WIDE(slot6), SOME_ONE_WIDE(slot7),           \
            SOME_ONE_WIDE(delayMs))
#endif

int main(void)
{
    uint8_t led;

    /* At power-up every LED is lit, the state every figure ends in. */
    for (led = 0; led < 8; ++led) {
        showLit(led);
        *(ledPins[led].port - 1) |= ledPins[led].mask; /* DDRx lies just below PORTx */
    }

    /* Timer 2 in CTC mode: 16 MHz / 64 / 250 is exactly 1000 ticks a second. */
    TCCR2A = _BV(WGM21);
    OCR2A = 249;
    TIMSK2 = _BV(OCIE2A);
    TCCR2B = _BV(CS22);
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();

    /* The figures, each starting when the last wait of the one before ends. A figure
       that plays nothing (no frame, or no LED in its order) is left as a comment. */
    do {
        waited = 0;
)sketch";

// Closes the do block that SketchBody leaves open. Each pass clears `waited` and switchLed sets
// it, so the program repeats as long as some figure waited during the pass just ended. With no
// figures, or with only figures whose delay is zero or less, one pass is enough and the loop ends.
// The timer interrupt still wakes the processor on every tick after that, which is why the final
// sleep stands in an endless loop.
constexpr std::string_view SketchTail = R"sketch(    } while (waited);

    /* No figure waits, so nothing would ever change again. */
    for (;;)
        sleep_mode();
}
)sketch";

// Two levels of four spaces: the figures' lines stand in the do block inside main(), level with
// the `waited = 0;` that ends SketchBody.
constexpr std::string_view Indent = "        ";

// Decides whether a figure's line is written as a comment. firmwareFlashBound makes the same test
// and counts such a figure as zero bytes, so the two must stay alike: a figure called here but
// left out there would make the bound too low.
bool playsNothing(const FigureState &figure)
{
    return schedulePlayback(figure).isEmpty();
}

// "3", or "3 ("Star")" when the name can be shown as it is.
// The wiring's settings, for the user to change to theirs.
std::string wiringSettings(const TreeWiring &wiring)
{
    std::string settings;
    // SketchBody refers to LED0_PIN up to LED7_PIN by name, so the numbering starts at 0 and must
    // reach 7. A pin of 3 at index 1 gives the line "#define LED1_PIN 3".
    for (std::size_t led = 0; led < wiring.pins.size(); ++led)
        settings += "#define LED" + std::to_string(led) + "_PIN " + std::to_string(wiring.pins[led])
                    + '\n';
    settings += "\n/* 1: an LED is lit when its pin is high (pin, resistor, LED, ground).\n"
                "   0: an LED is lit when its pin is low (+5 V, resistor, LED, pin). */\n"
                "#define LED_LIT_WHEN_HIGH ";
    // This must be exactly 1 or 0, because levelBits in SketchBody compares its `lit` argument
    // with it for equality. With 0, a lit LED (1) differs from the setting and gets a low pin,
    // while a dark one (0) equals it and gets a high pin.
    settings += wiring.litWhenHigh ? "1\n" : "0\n";
    return settings;
}

} // namespace

// Appends the pieces to one string in list order. Nothing touches the disk here, so an exception
// from a bad name leaves no partial output behind.
std::string firmwareSketch(const std::vector<NamedFigure> &figures)
{
    std::string sketch(SketchHead);
    // The sketch always gets the default wiring; other pins are set by editing the #define lines
    // in the exported file.
    sketch += wiringSettings(defaultTreeWiring());
    sketch += SketchBody;
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const NamedFigure &figure = figures[i];
        // Checked before the name reaches FigureCallLine, and for figures that play nothing too:
        // one bad name stops the whole export even if its line would only be a comment.
        if (const std::optional<Message> problem = figureNameProblem(figure.name)) {
            throw PinelumeError(PinelumeError::Kind::Export,
                                Message::of<FirmwareMessage::CannotExportFigureIntoProgram>(
                                        figureLabel(i, figure.name), *problem));
        }
        sketch += Indent;
        // A // comment ends with its line, so this relies on FigureCallLine returning text without
        // a line break; anything after a break would be compiled as code.
        if (playsNothing(figure.figure))
            sketch += "// ";
        sketch += FigureCallLine(figure.figure, figure.name);
        sketch += '\n';
    }
    // An empty list still gives a whole program: the do block then holds only `waited = 0;`, so
    // the LEDs are lit at the start and the processor goes to sleep.
    sketch += SketchTail;
    return sketch;
}

// Refuses by the bound, not by a compiled size, so a list close to the limit can be turned down
// although its program would have fitted.
void exportFirmware(const std::vector<NamedFigure> &figures, const std::string &path)
{
    // A playing figure of 3 frames, 100 ms and the LEDs 0 to 7 counts 20 bytes for the call, 10
    // for each of the two numbers and 78 for the slots, 118 in all. With the 1280 bytes of the
    // bare program, 262 of them make 32196, within the limit of 32256; one more makes 32314 and is
    // refused.
    const std::size_t flashBytes = firmwareFlashBound(figures);
    if (flashBytes > BoardFlashBytes) {
        throw PinelumeError(PinelumeError::Kind::Export,
                            Message::of<FirmwareMessage::ProgramTooLarge>(
                                    path, figures.size(), flashBytes, BoardFlashBytes));
    }
    // The argument is evaluated first, so the text is complete, and every name accepted, before
    // WriteExportFile is entered.
    WriteExportFile(path, firmwareSketch(figures));
}
