#include "show.h"

#include "protocol.h"
#include "timing.h"

#include <avr/eeprom.h>
#include <avr/pgmspace.h>
#include <string.h>

/* The live list's records, in a ring that the parts fill and the playing empties. */
#define LIVE_SIZE 512 /* a power of two, so that the running positions wrap with it */
#define SHOW_LIVE 3 /* where the live image's bytes are: the ring */

static uint8_t liveRing[LIVE_SIZE];
static struct {
    uint16_t tail; /* where the records received end, as a running position */
    uint8_t last; /* no records come after those received */
    uint8_t state; /* TREE_SHOW_FINE while it takes records, then why not */
} live;

uint8_t showByte(const ShowImage *image, uint16_t at)
{
    const uint16_t address = (uint16_t)(image->base + at);
    switch (image->where) {
    case SHOW_IN_FLASH:
        return pgm_read_byte((const uint8_t *)address);
    case SHOW_IN_EEPROM:
        return eeprom_read_byte((const uint8_t *)address);
    case SHOW_IN_RAM:
        return *(const uint8_t *)address;
    default:
        return liveRing[at & (LIVE_SIZE - 1)];
    }
}

/* A little-endian number of `count` bytes. */
static uint32_t imageNumber(const ShowImage *image, uint16_t at, uint8_t count)
{
    uint32_t value = 0;
    while (count-- > 0)
        value = value << 8 | showByte(image, (uint16_t)(at + count));
    return value;
}

/* A frame count or a delay: 1..2^31-1 in the fewest bytes. */
static uint8_t fieldFine(uint32_t value, uint8_t count)
{
    if (value == 0 || value > 0x7FFFFFFFUL)
        return 0;
    return count == 1 || (value >> (8 * (count - 1))) != 0;
}

/* The size of the record at `at`, or 0 when it is malformed or does not end by `end`. */
static uint8_t recordSize(const ShowImage *image, uint16_t at, uint16_t end)
{
    const uint8_t head = showByte(image, at);
    const uint8_t steps = (uint8_t)((head & 7) + 1);
    const uint8_t frameBytes = (uint8_t)((head >> 3 & 3) + 1);
    const uint8_t delayBytes = (uint8_t)((head >> 5 & 3) + 1);
    const uint8_t ledBytes = (uint8_t)((steps * 3 + 7) / 8);
    const uint8_t size = (uint8_t)(1 + frameBytes + delayBytes + ledBytes);
    if ((head & 0x80) || (uint16_t)(end - at) < size)
        return 0;
    ++at;
    if (!fieldFine(imageNumber(image, at, frameBytes), frameBytes))
        return 0;
    at = (uint16_t)(at + frameBytes);
    if (!fieldFine(imageNumber(image, at, delayBytes), delayBytes))
        return 0;
    at = (uint16_t)(at + delayBytes);
    if ((imageNumber(image, at, ledBytes) >> (3 * steps)) != 0)
        return 0;
    return size;
}

uint8_t showCheckWiring(const ShowImage *image)
{
    uint8_t led;
    uint8_t other;
    for (led = 0; led < 8; ++led) {
        const uint8_t pin = showByte(image, led);
        if (pin < TREE_PIN_MIN || pin > TREE_PIN_MAX)
            return TREE_SHOW_WIRING;
        for (other = 0; other < led; ++other) {
            if (showByte(image, other) == pin)
                return TREE_SHOW_WIRING;
        }
    }
    return showByte(image, 8) > 1 ? TREE_SHOW_WIRING : TREE_SHOW_FINE;
}

uint8_t showCheck(const ShowImage *image)
{
    uint16_t at = TREE_IMAGE_HEAD_SIZE;
    uint16_t figures;
    uint8_t reason;

    if (image->length < TREE_IMAGE_HEAD_SIZE)
        return TREE_SHOW_RECORD;
    reason = showCheckWiring(image);
    if (reason != TREE_SHOW_FINE)
        return reason;
    for (figures = showFigureCount(image); figures > 0; --figures) {
        const uint8_t size = recordSize(image, at, image->length);
        if (size == 0)
            return TREE_SHOW_RECORD;
        at = (uint16_t)(at + size);
    }
    return at == image->length ? TREE_SHOW_FINE : TREE_SHOW_RECORD;
}

uint8_t showCheckRecords(const uint8_t *records, uint16_t length)
{
    const ShowImage image = { SHOW_IN_RAM, (uint16_t)records, length };
    uint16_t at = 0;
    while (at < length) {
        const uint8_t size = recordSize(&image, at, length);
        if (size == 0)
            return TREE_SHOW_RECORD;
        at = (uint16_t)(at + size);
    }
    return TREE_SHOW_FINE;
}

uint16_t showFigureCount(const ShowImage *image)
{
    return (uint16_t)imageNumber(image, TREE_WIRING_SIZE, 2);
}

void showWiring(const ShowImage *image, uint8_t wiring[9])
{
    uint8_t i;
    for (i = 0; i < TREE_WIRING_SIZE; ++i)
        wiring[i] = showByte(image, i);
}

/* What plays: the figure at hand and where in it the next switch is. */
static struct {
    int8_t shift; /* a list millisecond lasts 2^shift ticks */
    uint8_t carry; /* at fast rates, the list milliseconds past the tick of the next switch */
    uint8_t skipDark; /* the next figure loaded starts with its first LED lit */
    ShowImage image;
    uint8_t active;
    uint8_t anchored; /* whether nextDueMs holds */
    uint16_t next; /* the record after the figure at hand */
    uint32_t framesLeft; /* of the figure at hand, this one included; 0 before the first */
    uint32_t delayMs;
    uint8_t steps;
    uint8_t step;
    uint8_t lit; /* the coming switch lights the step's LED (after its dark one) */
    uint8_t leds[TREE_STEPS_MAX];
    uint32_t nextDueMs;
} play;

void showPlay(const ShowImage *image)
{
    play.image = *image;
    play.shift = 0;
    play.carry = 0;
    play.skipDark = 0;
    play.anchored = 0;
    play.next = TREE_IMAGE_HEAD_SIZE;
    play.framesLeft = 0;
    play.active = showFigureCount(image) > 0;
    live.state = TREE_LIVE_ENDED;
}

void showStop(void)
{
    play.active = 0;
    live.state = TREE_LIVE_ENDED;
}

/* A little-endian number in RAM, as the AVR holds numbers itself. */
static uint32_t le32(const uint8_t *bytes)
{
    uint32_t value;
    memcpy(&value, bytes, sizeof value);
    return value;
}

void showLiveBegin(const uint8_t *start, const uint8_t *records, uint16_t length, uint8_t flags)
{
    /* The tick after next: the next one may come before the first switch is queued. */
    const uint32_t startMs = flags & TREE_LIVE_AT_ONCE ? timingNow() + 2
                                                       : le32(start + TREE_LIVE_START_AT);
    play.image.where = SHOW_LIVE;
    play.next = 0;
    play.framesLeft = 0;
    play.active = 1;
    play.shift = (int8_t)start[TREE_LIVE_SHIFT_AT];
    play.carry = start[TREE_LIVE_CARRY_AT];
    play.skipDark = flags & TREE_LIVE_SKIP_DARK;
    play.nextDueMs = startMs + le32(start + TREE_LIVE_LEAD_AT);
    play.anchored = 1;
    live.tail = 0;
    live.state = TREE_SHOW_FINE;
    timingStep(start[TREE_LIVE_STEP_AT]);
    /* The state at the start, on its tick: every LED lit but the one in its dark half. The
       LEDs keep what they show until then. */
    timingQueueState(start[TREE_LIVE_DARK_AT], startMs);
    showLiveAppend(records, length, flags & TREE_LIVE_LAST);
}

void showLiveAppend(const uint8_t *records, uint16_t length, uint8_t last)
{
    uint16_t i;
    for (i = 0; i < length; ++i)
        liveRing[(live.tail + i) & (LIVE_SIZE - 1)] = records[i];
    live.tail = (uint16_t)(live.tail + length);
    live.last = last;
}

uint8_t showLiveState(void)
{
    return live.state;
}

uint16_t showLiveRoom(void)
{
    if (live.state != TREE_SHOW_FINE)
        return 0;
    return (uint16_t)(LIVE_SIZE - (uint16_t)(live.tail - play.next));
}

enum { LOADED, ENDED, WAITING };

/* Reads the record at play.next into the figure at hand. A live list that has no record there
   yet waits for it, until the moment the figure is due: it then ends, its last figure whole. */
static uint8_t loadFigure(void)
{
    uint8_t head, frameBytes, delayBytes, step;
    uint32_t packed;
    uint16_t at = play.next;
    if (play.image.where == SHOW_LIVE) {
        if (at == live.tail) {
            if (live.last) {
                live.state = TREE_LIVE_ENDED;
                return ENDED;
            }
            /* Queued now, a switch due at the next tick might miss it. */
            if ((int32_t)(timingNow() + 1 - play.nextDueMs) >= 0) {
                live.state = TREE_LIVE_LATE;
                return ENDED;
            }
            return WAITING;
        }
    } else if (at >= play.image.length) {
        at = TREE_IMAGE_HEAD_SIZE;
    }
    head = showByte(&play.image, at++);
    play.steps = (uint8_t)((head & 7) + 1);
    frameBytes = (uint8_t)((head >> 3 & 3) + 1);
    delayBytes = (uint8_t)((head >> 5 & 3) + 1);
    play.framesLeft = imageNumber(&play.image, at, frameBytes);
    at = (uint16_t)(at + frameBytes);
    play.delayMs = imageNumber(&play.image, at, delayBytes);
    at = (uint16_t)(at + delayBytes);
    packed = imageNumber(&play.image, at, (uint8_t)((play.steps * 3 + 7) / 8));
    at = (uint16_t)(at + (play.steps * 3 + 7) / 8);
    for (step = 0; step < play.steps; ++step)
        play.leds[step] = (uint8_t)(packed >> (3 * step) & 7);
    play.next = at;
    play.step = 0;
    play.lit = 0;
    return LOADED;
}

/* The ticks from a switch to the next, a delay apart in the list: at slow rates a whole
   multiple (up to the longest wait the clock's wrap allows), at fast rates the tick nearest
   each switch's moment, the remainder carried on. */
static uint32_t ticksOf(uint32_t delayMs)
{
    uint32_t ticks = play.carry + delayMs;
    const uint8_t low = (uint8_t)ticks;
    int8_t shift = play.shift;
    uint8_t mask = 0;
    for (; shift < 0; ++shift) {
        mask = (uint8_t)(mask << 1 | 1);
        ticks >>= 1;
    }
    play.carry = low & mask;
    for (; shift > 0; --shift) {
        if (ticks & 0xC0000000UL)
            return 0x7FFFFFFFUL;
        ticks <<= 1;
    }
    return ticks;
}

/* Each frame shows every step's LED dark, waits the delay, shows it lit, waits the delay.
   Each switch is due a delay after the one before, across figures too, so nothing drifts. */
void showFill(void)
{
    while (play.active && timingHasRoom()) {
        if (play.framesLeft == 0) {
            const uint8_t loaded = loadFigure();
            if (loaded == WAITING)
                return;
            if (loaded == ENDED) {
                play.active = 0;
                return;
            }
            play.lit = play.skipDark;
            play.skipDark = 0;
        }
        if (!play.anchored) {
            /* The tick after next: the next one may come before the switch is queued. */
            play.nextDueMs = timingNow() + 2;
            play.anchored = 1;
        }
        timingQueue(play.leds[play.step], play.lit, play.nextDueMs);
        play.nextDueMs += ticksOf(play.delayMs);
        if (!play.lit) {
            play.lit = 1;
            continue;
        }
        play.lit = 0;
        if (++play.step == play.steps) {
            play.step = 0;
            --play.framesLeft;
        }
    }
}
