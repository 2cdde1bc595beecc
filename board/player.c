/*
 * The tree's player: plays the show stored in flash from power-up, in a loop, tells the host
 * over the serial link what it stores (see protocol.h), and plays the live lists the host sends
 * in parts while they play.
 *
 * The main loop queues the coming LED switches ahead of time (show.c) and the timer's tick
 * makes each on its millisecond (timing.c), so the link never makes an edge late. The player
 * never writes flash: the host stores a show through the board's bootloader (store.c says how
 * the player finds it at power-up).
 */
#include "link.h"
#include "protocol.h"
#include "show.h"
#include "store.h"
#include "timing.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>

#if !defined(__AVR_ATmega328P__)
#error "The player is for the ATmega328P (Arduino Uno or Nano)."
#endif

/* Read by the host through the bootloader to know which player is installed. */
const uint8_t playerStamp[TREE_STAMP_SIZE] __attribute__((section(".stamp"), used)) = {
    TREE_STAMP_MAGIC0,
    TREE_STAMP_MAGIC1,
    TREE_STAMP_MAGIC2,
    TREE_STAMP_MAGIC3,
    TREE_PROTOCOL_VERSION,
    0,
    (uint8_t)TREE_PLAYER_VERSION,
    (uint8_t)(TREE_PLAYER_VERSION >> 8),
};

static const uint8_t defaultWiring[TREE_WIRING_SIZE] = TREE_DEFAULT_WIRING;

/* The stored show, as found at power-up. */
static StoredShow stored;
static uint16_t storedFigures;
static uint8_t storedWiring[TREE_WIRING_SIZE];

/* A live list plays, or holds its end, instead of the stored show. */
static uint8_t livePlaying;

static uint8_t showStored(void)
{
    return stored.from != TREE_FROM_NOWHERE;
}

static void playStored(void)
{
    livePlaying = 0;
    timingWire(showStored() ? storedWiring : defaultWiring,
               showStored() ? storedWiring[8] : defaultWiring[8]);
    /* Every LED lit on the next tick, as a show starts. */
    timingQueueState(TREE_LIVE_NO_DARK, timingNow());
    if (showStored())
        showPlay(&stored.image);
    else
        showStop();
}

static void replyStatus(const LinkFrame *frame, uint8_t status, uint16_t extra)
{
    linkReplyBegin(TREE_REPLY(frame->type), frame->seq, (uint16_t)(TREE_STATUS_BLOCK_SIZE + extra));
    linkReplyByte(status);
    linkReply32(timingNow());
}

static void replyPlain(const LinkFrame *frame, uint8_t status)
{
    replyStatus(frame, status, 0);
    linkReplyEnd();
}

/* A live part's reply: the reason, then the room for more records. */
static void replyLive(const LinkFrame *frame, uint8_t status, uint8_t reason)
{
    replyStatus(frame, status, 3);
    linkReplyByte(reason);
    linkReply16(showLiveRoom());
    linkReplyEnd();
}

static void sendInfo(void)
{
    uint8_t i;
    linkReplyByte((uint8_t)((showStored() ? TREE_INFO_SHOW_STORED : 0)
                            | (livePlaying ? TREE_INFO_LIVE : 0)));
    linkReply16(stored.image.length);
    linkReply16(stored.crc);
    linkReply16(showStored() ? storedFigures : 0);
    for (i = 0; i < TREE_WIRING_SIZE; ++i)
        linkReplyByte(showStored() ? storedWiring[i] : defaultWiring[i]);
    linkReplyByte(stored.from);
    linkReply32(stored.generation);
    linkReply32(stored.period);
}

static void sendHello(uint8_t type, uint8_t seq)
{
    linkReplyBegin(type, seq, TREE_STATUS_BLOCK_SIZE + TREE_HELLO_BLOCK_SIZE);
    linkReplyByte(TREE_OK);
    linkReply32(timingNow());
    linkReplyByte(TREE_PROTOCOL_VERSION);
    linkReply16(TREE_PLAYER_VERSION);
    sendInfo();
    linkReplyEnd();
}

/* The first part of a live list: flags, wiring, start block, records. It replaces whatever
   played; the LEDs keep what they show until its start, but for a new wiring. */
#define LIVE_HEAD_SIZE (1 + TREE_WIRING_SIZE + TREE_LIVE_START_SIZE)
static void livePlay(const LinkFrame *frame)
{
    const uint8_t *wiringBytes = linkPayload + 1;
    const ShowImage wiring = { SHOW_IN_RAM, (uint16_t)wiringBytes, TREE_WIRING_SIZE };
    const uint8_t *start = wiringBytes + TREE_WIRING_SIZE;
    const uint8_t *records = linkPayload + LIVE_HEAD_SIZE;
    const uint16_t length = (uint16_t)(frame->length - LIVE_HEAD_SIZE);
    /* A shift out of range plays at the rate nearest it, a dark LED out of range darkens none. */
    uint8_t reason = showCheckWiring(&wiring);
    if (reason == TREE_SHOW_FINE)
        reason = showCheckRecords(records, length);
    if (reason != TREE_SHOW_FINE) {
        replyLive(frame, TREE_BAD_SHOW, reason);
        return;
    }
    showStop();
    timingWire(wiringBytes, wiringBytes[8]);
    livePlaying = 1;
    showLiveBegin(start, records, length, linkPayload[0]);
    /* The first switch is queued before the reply goes out. */
    showFill();
    replyLive(frame, TREE_OK, TREE_SHOW_FINE);
}

/* The next part: flags, records, at most as many bytes as the last reply had room for. */
static void liveMore(const LinkFrame *frame)
{
    const uint8_t *records = linkPayload + 1;
    const uint16_t length = (uint16_t)(frame->length - 1);
    uint8_t reason;
    if (!livePlaying || showLiveState() != TREE_SHOW_FINE) {
        replyLive(frame, TREE_NOT_LIVE, livePlaying ? showLiveState() : TREE_LIVE_ENDED);
        return;
    }
    reason = showCheckRecords(records, length);
    if (reason == TREE_SHOW_FINE && length > showLiveRoom())
        reason = TREE_SHOW_TOO_BIG;
    if (reason != TREE_SHOW_FINE) {
        replyLive(frame, TREE_BAD_SHOW, reason);
        return;
    }
    showLiveAppend(records, length, linkPayload[0] & TREE_LIVE_LAST);
    showFill();
    replyLive(frame, TREE_OK, TREE_SHOW_FINE);
}

/* The least length each request must have, and whether it must have just that. */
static uint8_t lengthFine(uint8_t type, uint16_t length)
{
    switch (type) {
    case TREE_LIVE_PLAY:
        return length >= LIVE_HEAD_SIZE;
    case TREE_CLOCK:
        return length == 0 || length == 4;
    case TREE_LIVE_MORE:
        return length >= 1;
    default:
        return length == 0;
    }
}

static uint8_t known(uint8_t type)
{
    return type == TREE_HELLO || (type >= TREE_SHOW_INFO && type <= TREE_CLOCK);
}

/* Sets the tick's period when the request brings one, then tells the clock. */
static void clock(const LinkFrame *frame)
{
    uint8_t block[TREE_CLOCK_BLOCK_SIZE];
    uint8_t i;
    if (frame->length != 0 && !timingSetPeriod(linkPayload)) {
        replyPlain(frame, TREE_BAD_LENGTH);
        return;
    }
    timingClock(block);
    replyStatus(frame, TREE_OK, TREE_CLOCK_BLOCK_SIZE);
    for (i = 0; i < TREE_CLOCK_BLOCK_SIZE; ++i)
        linkReplyByte(block[i]);
    linkReplyEnd();
}

static void handle(const LinkFrame *frame)
{
    if (frame->status != TREE_OK) {
        replyPlain(frame, frame->status);
        return;
    }
    if (!known(frame->type)) {
        replyPlain(frame, TREE_UNKNOWN_TYPE);
        return;
    }
    if (!lengthFine(frame->type, frame->length)) {
        replyPlain(frame, TREE_BAD_LENGTH);
        return;
    }
    switch (frame->type) {
    case TREE_HELLO:
        sendHello(TREE_REPLY(TREE_HELLO), frame->seq);
        break;
    case TREE_SHOW_INFO:
        replyStatus(frame, TREE_OK, TREE_INFO_BLOCK_SIZE);
        sendInfo();
        linkReplyEnd();
        break;
    case TREE_LIVE_PLAY:
        livePlay(frame);
        break;
    case TREE_LIVE_MORE:
        liveMore(frame);
        break;
    case TREE_CLOCK:
        clock(frame);
        break;
    case TREE_LIVE_STOP:
        showStop();
        timingDropQueued();
        replyPlain(frame, TREE_OK);
        break;
    case TREE_RESUME:
        playStored();
        replyPlain(frame, TREE_OK);
        break;
    }
}

int main(void)
{
    LinkFrame frame;

    storeFind(&stored);
    if (showStored()) {
        storedFigures = showFigureCount(&stored.image);
        showWiring(&stored.image, storedWiring);
    }
    /* The tick as measured for this board when the show was stored. */
    timingSetPeriod((const uint8_t *)&stored.period);
    /* At power-up every LED is lit, the state every figure ends in. */
    playStored();

    timingStart();
    linkStart();
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();
    sendHello(TREE_HELLO_UNSOLICITED, 0);

    for (;;) {
        showFill();
        if (linkTake(&frame)) {
            handle(&frame);
            linkRelease();
        }
        /* Sleep until the next interrupt: the tick wakes the loop every millisecond, a byte
           received sooner. */
        cli();
        sleep_enable();
        sei();
        sleep_cpu();
        sleep_disable();
    }
}
