#include "timing.h"

#include "protocol.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

#include <string.h>

/* Time goes by Timer 2 in CTC mode: 16 MHz / 64 / 250 is exactly 1000 ticks a second. The
   pin of a switch changes in the tick itself, so every edge comes the same few cycles after
   its millisecond, whatever the main loop is doing; the main loop queues the switches ahead.
   A board's resonator is some thousand ppm off: the host sets the tick's period in fractions
   of a count, and each tick lasts the whole counts the fraction's running sum gives it. */

/* The shortest tick a step leaves: the tick has set the next period long before. */
#define STEP_MIN_COUNTS 16

#define QUEUE_SIZE 16 /* a power of two */

typedef struct {
    volatile uint8_t *port;
    uint8_t mask;
    uint8_t bits;
    uint32_t dueMs;
} Switch;

/* The test build of the player starts its clock near the wrap, 2^32 ms; the player that goes
   onto boards starts it at 0. */
#ifndef TREE_CLOCK_START
#define TREE_CLOCK_START 0
#endif

/* The clock, in the order of the clock block (protocol.h), which is copied from it. Only the
   tick writes it but for the main loop's calls below, which hold interrupts off. */
static struct {
    uint32_t ms;
    uint32_t tickCount; /* timer counts since power-up, at the last tick */
    uint8_t periodNow; /* counts of the tick under way */
    uint8_t stepLeft;
    uint16_t periodFraction;
    uint8_t periodWhole;
    uint8_t periodHigh; /* 0: the period's 32 bits end here */
} clock = { TREE_CLOCK_START, 0, TREE_TICK_COUNTS, 0, 0, TREE_TICK_COUNTS, 0 };
static uint16_t fractionSum;
static Switch queue[QUEUE_SIZE];
static volatile uint8_t queueHead; /* the next switch due; moved by the tick */
static volatile uint8_t queueTail; /* where the next one goes; moved by the main loop */

static uint8_t ledPin[8]; /* 0 before the first wiring */
static volatile uint8_t *ledPort[8];
static uint8_t ledMask[8];
static uint8_t ledLitHigh;

/* The difference read as signed keeps every wait of up to 2^31 - 1 ms right across the wrap
   of the count. */
ISR(TIMER2_COMPA_vect)
{
    /* The next tick's length first, while the timer is still far below it. */
    uint8_t next = clock.periodWhole;
    const uint16_t sum = (uint16_t)(fractionSum + clock.periodFraction);
    uint32_t now;
    if (sum < fractionSum)
        ++next;
    fractionSum = sum;
    if (clock.stepLeft) {
        uint8_t counts = (uint8_t)(next - STEP_MIN_COUNTS);
        if (counts > clock.stepLeft)
            counts = clock.stepLeft;
        next = (uint8_t)(next - counts);
        clock.stepLeft = (uint8_t)(clock.stepLeft - counts);
    }
    OCR2A = (uint8_t)(next - 1);
    clock.tickCount += clock.periodNow;
    clock.periodNow = next;
    now = clock.ms + 1;
    clock.ms = now;
    while (queueHead != queueTail) {
        const Switch *next = &queue[queueHead];
        if ((int32_t)(now - next->dueMs) < 0)
            break;
        *next->port = (uint8_t)((*next->port & ~next->mask) | next->bits);
        queueHead = (uint8_t)((queueHead + 1) & (QUEUE_SIZE - 1));
    }
}

void timingStart(void)
{
    TCCR2A = _BV(WGM21);
    OCR2A = TREE_TICK_COUNTS - 1;
    TIMSK2 = _BV(OCIE2A);
    TCCR2B = _BV(CS22);
}

uint32_t timingNow(void)
{
    uint32_t now;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        now = clock.ms;
    }
    return now;
}

uint8_t timingSetPeriod(const uint8_t period[4])
{
    if (period[3] != 0 || period[2] < (uint8_t)(TREE_PERIOD_MIN >> 16)
        || period[2] > (uint8_t)(TREE_PERIOD_MAX >> 16))
        return 0;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        clock.periodFraction = (uint16_t)(period[0] | period[1] << 8);
        clock.periodWhole = period[2];
    }
    return 1;
}

void timingStep(uint8_t counts)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        clock.stepLeft = counts;
    }
}

/* Read while no tick is pending, so that the timer's count belongs to the last tick. */
void timingClock(uint8_t block[TREE_CLOCK_BLOCK_SIZE])
{
    for (;;) {
        uint8_t counts;
        cli();
        counts = TCNT2;
        if (!(TIFR2 & _BV(OCF2A))) {
            const uint8_t *from = (const uint8_t *)&clock;
            uint8_t i;
            for (i = 0; i < TREE_CLOCK_TIMER_AT; ++i)
                block[i] = from[i];
            block[TREE_CLOCK_TIMER_AT] = counts;
            sei();
            return;
        }
        /* Room for the pending tick before interrupts go off again: the chip takes one
           instruction after sei, and simavr needs another. */
        sei();
        __asm__ __volatile__("nop");
    }
}

uint8_t timingNowLow(void)
{
    return *(volatile const uint8_t *)&clock.ms;
}

/* D0..D7 are port D, D8..D13 port B, A0..A5 (14..19) port C. */
static volatile uint8_t *portOf(uint8_t pin)
{
    return pin < 8 ? &PORTD : pin < 14 ? &PORTB : &PORTC;
}

static uint8_t maskOf(uint8_t pin)
{
    return (uint8_t)(1 << (pin < 8 ? pin : pin < 14 ? pin - 8 : pin - 14));
}

static uint8_t levelBits(uint8_t led, uint8_t lit)
{
    return lit == ledLitHigh ? ledMask[led] : 0;
}

/* A pin left out becomes an input without pull-up, as at reset; DDRx lies just below PORTx. */
static void release(uint8_t pin)
{
    volatile uint8_t *port = portOf(pin);
    const uint8_t keep = (uint8_t)~maskOf(pin);
    *port &= keep;
    *(port - 1) &= keep;
}

void timingWire(const uint8_t pins[8], uint8_t litHigh)
{
    uint8_t led;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        queueHead = queueTail;
        /* Pins kept are not touched, so that they do not flicker. */
        for (led = 0; led < 8; ++led) {
            if (ledPin[led] && !memchr(pins, ledPin[led], 8))
                release(ledPin[led]);
        }
        /* A new pin shows lit before it becomes an output, so that it does not flicker; with
           the polarity changed, every pin does. */
        for (led = 0; led < 8; ++led) {
            volatile uint8_t *port = portOf(pins[led]);
            const uint8_t mask = maskOf(pins[led]);
            ledPin[led] = pins[led];
            ledPort[led] = port;
            ledMask[led] = mask;
            if (!(*(port - 1) & mask) || litHigh != ledLitHigh) {
                if (litHigh)
                    *port |= mask;
                else
                    *port &= (uint8_t)~mask;
                *(port - 1) |= mask;
            }
        }
        ledLitHigh = litHigh;
    }
}

void timingDropQueued(void)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        queueHead = queueTail;
    }
}

uint8_t timingHasRoom(void)
{
    return (uint8_t)((queueTail + 1) & (QUEUE_SIZE - 1)) != queueHead;
}

/* The tick only reads a slot once the tail has passed it, and only the main loop moves the
   tail, so queueing needs no lock: the tick is never held up by it. */
void timingQueue(uint8_t led, uint8_t lit, uint32_t dueMs)
{
    Switch *slot = &queue[queueTail];
    slot->port = ledPort[led];
    slot->mask = ledMask[led];
    slot->bits = levelBits(led, lit);
    slot->dueMs = dueMs;
    queueTail = (uint8_t)((queueTail + 1) & (QUEUE_SIZE - 1));
}

void timingQueueState(uint8_t darkLed, uint32_t dueMs)
{
    uint8_t led;
    for (led = 0; led < 8; ++led) {
        const uint8_t lit = led != darkLed;
        if ((*ledPort[led] & ledMask[led]) != levelBits(led, lit))
            timingQueue(led, lit, dueMs);
    }
}
