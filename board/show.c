#include "show.h"

#include "protocol.h"
#include "timing.h"

#include <avr/eeprom.h>

static uint8_t imageByte(const ShowImage *image, uint16_t at)
{
    if (image->ram)
        return image->ram[at];
    return eeprom_read_byte((const uint8_t *)(TREE_EEPROM_HEADER_SIZE + at));
}

/* A little-endian number of `count` bytes. */
static uint32_t imageNumber(const ShowImage *image, uint16_t at, uint8_t count)
{
    uint32_t value = 0;
    while (count-- > 0)
        value = value << 8 | imageByte(image, (uint16_t)(at + count));
    return value;
}

/* A frame count or a delay: 1..2^31-1 in the fewest bytes. */
static uint8_t fieldFine(uint32_t value, uint8_t count)
{
    if (value == 0 || value > 0x7FFFFFFFUL)
        return 0;
    return count == 1 || (value >> (8 * (count - 1))) != 0;
}

uint8_t showCheck(const ShowImage *image)
{
    uint8_t led;
    uint8_t other;
    uint16_t at;
    uint16_t figures;

    if (image->length < TREE_IMAGE_HEAD_SIZE)
        return TREE_SHOW_RECORD;
    for (led = 0; led < 8; ++led) {
        const uint8_t pin = imageByte(image, led);
        if (pin < TREE_PIN_MIN || pin > TREE_PIN_MAX)
            return TREE_SHOW_WIRING;
        for (other = 0; other < led; ++other) {
            if (imageByte(image, other) == pin)
                return TREE_SHOW_WIRING;
        }
    }
    if (imageByte(image, 8) > 1)
        return TREE_SHOW_WIRING;

    at = TREE_IMAGE_HEAD_SIZE;
    for (figures = showFigureCount(image); figures > 0; --figures) {
        uint8_t head;
        uint8_t steps, frameBytes, delayBytes, ledBytes;
        if (at >= image->length)
            return TREE_SHOW_RECORD;
        head = imageByte(image, at);
        steps = (uint8_t)((head & 7) + 1);
        frameBytes = (uint8_t)((head >> 3 & 3) + 1);
        delayBytes = (uint8_t)((head >> 5 & 3) + 1);
        ledBytes = (uint8_t)((steps * 3 + 7) / 8);
        if ((head & 0x80)
            || (uint16_t)(image->length - at) < (uint16_t)(1 + frameBytes + delayBytes + ledBytes))
            return TREE_SHOW_RECORD;
        ++at;
        if (!fieldFine(imageNumber(image, at, frameBytes), frameBytes))
            return TREE_SHOW_RECORD;
        at = (uint16_t)(at + frameBytes);
        if (!fieldFine(imageNumber(image, at, delayBytes), delayBytes))
            return TREE_SHOW_RECORD;
        at = (uint16_t)(at + delayBytes);
        if ((imageNumber(image, at, ledBytes) >> (3 * steps)) != 0)
            return TREE_SHOW_RECORD;
        at = (uint16_t)(at + ledBytes);
    }
    return at == image->length ? TREE_SHOW_FINE : TREE_SHOW_RECORD;
}

uint16_t showFigureCount(const ShowImage *image)
{
    return (uint16_t)imageNumber(image, TREE_WIRING_SIZE, 2);
}

void showWiring(const ShowImage *image, uint8_t wiring[9])
{
    uint8_t i;
    for (i = 0; i < TREE_WIRING_SIZE; ++i)
        wiring[i] = imageByte(image, i);
}

/* What plays: the figure at hand and where in it the next switch is. */
static struct {
    ShowImage image;
    uint8_t active;
    uint8_t loop;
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

void showPlay(const ShowImage *image, uint8_t loop)
{
    play.image = *image;
    play.loop = loop;
    play.anchored = 0;
    play.next = TREE_IMAGE_HEAD_SIZE;
    play.framesLeft = 0;
    play.active = showFigureCount(image) > 0;
}

void showStop(void)
{
    play.active = 0;
}

uint8_t showPlaying(void)
{
    return play.active;
}

void showMoved(const ShowImage *image)
{
    play.image = *image;
}

/* Reads the record at play.next into the figure at hand; false when the list ended. */
static uint8_t loadFigure(void)
{
    uint8_t head, frameBytes, delayBytes, step;
    uint32_t packed;
    uint16_t at = play.next;
    if (at >= play.image.length) {
        if (!play.loop)
            return 0;
        at = TREE_IMAGE_HEAD_SIZE;
    }
    head = imageByte(&play.image, at++);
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
    return 1;
}

/* Each frame shows every step's LED dark, waits the delay, shows it lit, waits the delay.
   Each switch is due a delay after the one before, so nothing drifts. */
void showFill(void)
{
    while (play.active && timingHasRoom()) {
        if (play.framesLeft == 0 && !loadFigure()) {
            play.active = 0;
            return;
        }
        if (!play.anchored) {
            /* The tick after next: the next one may come before the switch is queued. */
            play.nextDueMs = timingNow() + 2;
            play.anchored = 1;
        }
        timingQueue(play.leds[play.step], play.lit, play.nextDueMs);
        play.nextDueMs += play.delayMs;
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
