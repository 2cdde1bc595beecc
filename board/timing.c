#include "timing.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>

/* Time goes by Timer 2 in CTC mode: 16 MHz / 64 / 250 is exactly 1000 ticks a second. The
   pin of a switch changes in the tick itself, so every edge comes the same few cycles after
   its millisecond, whatever the main loop is doing; the main loop queues the switches ahead. */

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

static volatile uint32_t clockMs = TREE_CLOCK_START;
static Switch queue[QUEUE_SIZE];
static volatile uint8_t queueHead; /* the next switch due; moved by the tick */
static volatile uint8_t queueTail; /* where the next one goes; moved by the main loop */

static volatile uint8_t *ledPort[8];
static uint8_t ledMask[8];
static uint8_t ledLitHigh;

/* The difference read as signed keeps every wait of up to 2^31 - 1 ms right across the wrap
   of the count. */
ISR(TIMER2_COMPA_vect)
{
    const uint32_t now = clockMs + 1;
    clockMs = now;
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
    OCR2A = 249;
    TIMSK2 = _BV(OCIE2A);
    TCCR2B = _BV(CS22);
}

uint32_t timingNow(void)
{
    uint32_t now;
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        now = clockMs;
    }
    return now;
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

/* Only with interrupts off: the tick writes the same ports. */
static void lightAll(void)
{
    uint8_t led;
    for (led = 0; led < 8; ++led) {
        if (ledPort[led])
            *ledPort[led] = (uint8_t)((*ledPort[led] & ~ledMask[led]) | levelBits(led, 1));
    }
}

void timingWire(const uint8_t pins[8], uint8_t litHigh)
{
    volatile uint8_t *newPort[8];
    uint8_t newMask[8];
    uint8_t led, other;
    for (led = 0; led < 8; ++led) {
        newPort[led] = portOf(pins[led]);
        newMask[led] = maskOf(pins[led]);
    }
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        queueHead = queueTail;
        /* Pins left out become inputs without pull-up, as at reset; DDRx lies just below
           PORTx. Pins kept are not touched, so that they do not flicker. */
        for (led = 0; led < 8; ++led) {
            uint8_t kept = 0;
            if (!ledPort[led])
                continue;
            for (other = 0; other < 8; ++other)
                kept |= newPort[other] == ledPort[led] && newMask[other] == ledMask[led];
            if (!kept) {
                *ledPort[led] &= (uint8_t)~ledMask[led];
                *(ledPort[led] - 1) &= (uint8_t)~ledMask[led];
            }
        }
        ledLitHigh = litHigh;
        for (led = 0; led < 8; ++led) {
            ledPort[led] = newPort[led];
            ledMask[led] = newMask[led];
        }
        lightAll();
        for (led = 0; led < 8; ++led)
            *(ledPort[led] - 1) |= ledMask[led];
    }
}

void timingLightAll(void)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        queueHead = queueTail;
        lightAll();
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
