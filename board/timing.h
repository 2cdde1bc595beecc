/* The board's clock and its LEDs: a 1 kHz tick, and the switches queued for it. */
#ifndef PINELUME_BOARD_TIMING_H
#define PINELUME_BOARD_TIMING_H

#include <stdint.h>

/* Starts the tick. */
void timingStart(void);
/* Milliseconds since power-up, wrapping after 49.7 days. */
uint32_t timingNow(void);
/* Its low byte alone: enough to time a gap of less than 256 ms, and read in one go. */
uint8_t timingNowLow(void);

/* Sets the tick's period (protocol.h; 32 bits, little-endian) when it is in range: 1 then. */
uint8_t timingSetPeriod(const uint8_t period[4]);
/* Moves the tick grid `counts` timer counts earlier, over the next tick or two. */
void timingStep(uint8_t counts);
/* The clock block (protocol.h). */
void timingClock(uint8_t *block);

/* Wires the LEDs to these Arduino pins (checked already), releasing the old ones; the pins
   kept keep their levels. Drops the queued switches. */
void timingWire(const uint8_t pins[8], uint8_t litHigh);
/* Drops the queued switches: the LEDs stay as they are. */
void timingDropQueued(void);

/* Whether another switch fits in the queue. */
uint8_t timingHasRoom(void);
/* Queues the switches that make every LED lit but `darkLed` at millisecond `dueMs`, of those
   LEDs that show otherwise now; needs room for eight. */
void timingQueueState(uint8_t darkLed, uint32_t dueMs);
/* Queues the LED's switch for millisecond `dueMs`; needs room. */
void timingQueue(uint8_t led, uint8_t lit, uint32_t dueMs);

#endif
