/* The board's clock and its LEDs: a 1 kHz tick, and the switches queued for it. */
#ifndef PINELUME_BOARD_TIMING_H
#define PINELUME_BOARD_TIMING_H

#include <stdint.h>

/* Starts the tick. */
void timingStart(void);
/* Milliseconds since power-up, wrapping after 49.7 days. */
uint32_t timingNow(void);

/* Wires the LEDs to these Arduino pins (checked already), releasing the old ones, and lights
   every LED. Drops the queued switches. */
void timingWire(const uint8_t pins[8], uint8_t litHigh);
/* Lights every LED at once; drops the queued switches. */
void timingLightAll(void);
/* Drops the queued switches: the LEDs stay as they are. */
void timingDropQueued(void);

/* Whether another switch fits in the queue. */
uint8_t timingHasRoom(void);
/* Queues the LED's switch for millisecond `dueMs`; needs room. */
void timingQueue(uint8_t led, uint8_t lit, uint32_t dueMs);

#endif
