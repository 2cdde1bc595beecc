/*
 * The tree's player: plays the show stored in EEPROM from power-up, in a loop, and answers
 * the host over the serial link (see protocol.h) to store a new show or play a list live.
 *
 * The main loop queues the coming LED switches ahead of time (show.c) and the timer's tick
 * makes each on its millisecond (timing.c), so neither the link nor the EEPROM ever makes an
 * edge late. A new show is received into RAM and checked whole; only then does it play, from
 * RAM, while it is written into EEPROM behind it, and the commit is answered once it is there.
 */
#include "link.h"
#include "protocol.h"
#include "show.h"
#include "store.h"
#include "timing.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <avr/sleep.h>
#include <util/crc16.h>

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

static const uint8_t defaultWiring[TREE_WIRING_SIZE] = { 2, 3, 4, 5, 6, 7, 8, 9, 1 };

/* The stored show, as it plays: from EEPROM, or from the staging buffer it came in while
   (and after) it is written, until a new transfer needs the buffer. */
static struct {
    uint8_t valid;
    uint16_t length;
    uint16_t crc;
    uint16_t figures;
    uint8_t wiring[TREE_WIRING_SIZE];
    ShowImage image;
} stored;

/* A show coming in. */
static uint8_t staging[TREE_SHOW_CAPACITY];
static struct {
    uint8_t begun;
    uint16_t length;
    uint16_t crc; /* announced */
    uint16_t received;
    uint16_t sum; /* CRC of what was received */
    uint8_t commitSeq; /* the commit waiting for the EEPROM, answered when it is written */
} incoming;

static uint8_t live[TREE_LIVE_CAPACITY];
static uint8_t livePlaying;

static void playStored(void)
{
    livePlaying = 0;
    timingWire(stored.valid ? stored.wiring : defaultWiring,
               stored.valid ? stored.wiring[8] : defaultWiring[8]);
    if (stored.valid)
        showPlay(&stored.image, 1);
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

static void replyReason(const LinkFrame *frame, uint8_t status, uint8_t reason)
{
    replyStatus(frame, status, 1);
    linkReplyByte(reason);
    linkReplyEnd();
}

static void sendInfo(void)
{
    uint8_t i;
    linkReplyByte((uint8_t)((stored.valid ? TREE_INFO_SHOW_STORED : 0)
                            | (livePlaying ? TREE_INFO_LIVE : 0)));
    linkReply16(stored.valid ? stored.length : 0);
    linkReply16(stored.valid ? stored.crc : 0);
    linkReply16(stored.valid ? stored.figures : 0);
    for (i = 0; i < TREE_WIRING_SIZE; ++i)
        linkReplyByte(stored.valid ? stored.wiring[i] : defaultWiring[i]);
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

static uint16_t payload16(uint16_t at)
{
    return (uint16_t)(linkPayload[at] | linkPayload[at + 1] << 8);
}

static void showBegin(const LinkFrame *frame)
{
    const uint16_t length = payload16(0);
    if (length > TREE_SHOW_CAPACITY) {
        replyReason(frame, TREE_BAD_SHOW, TREE_SHOW_TOO_BIG);
        return;
    }
    /* The staging buffer is about to change: the stored show plays on from EEPROM, which
       holds the same bytes by now. */
    if (stored.valid && stored.image.ram) {
        stored.image.ram = 0;
        if (!livePlaying)
            showMoved(&stored.image);
    }
    incoming.begun = 1;
    incoming.length = length;
    incoming.crc = payload16(2);
    incoming.received = 0;
    incoming.sum = TREE_CRC_INIT;
    replyReason(frame, TREE_OK, TREE_SHOW_FINE);
}

static void showChunk(const LinkFrame *frame)
{
    const uint16_t offset = payload16(0);
    const uint16_t count = (uint16_t)(frame->length - 2);
    uint16_t i;
    uint8_t status = TREE_OK;
    /* Chunks come in order, so a lost one is seen at once, and the sum goes along. */
    if (!incoming.begun || offset != incoming.received || count > incoming.length - offset) {
        status = TREE_BAD_OFFSET;
    } else {
        for (i = 0; i < count; ++i) {
            staging[offset + i] = linkPayload[2 + i];
            incoming.sum = _crc_xmodem_update(incoming.sum, linkPayload[2 + i]);
        }
        incoming.received = (uint16_t)(offset + count);
    }
    replyStatus(frame, status, 2);
    linkReply16(incoming.received);
    linkReplyEnd();
}

static void showCommit(const LinkFrame *frame)
{
    ShowImage image;
    uint8_t reason;
    image.ram = staging;
    image.length = incoming.length;
    if (!incoming.begun)
        reason = TREE_SHOW_NOT_BEGUN;
    else if (incoming.received != incoming.length)
        reason = TREE_SHOW_INCOMPLETE;
    else if (incoming.sum != incoming.crc)
        reason = TREE_SHOW_CRC;
    else
        reason = showCheck(&image);
    incoming.begun = 0;
    if (reason != TREE_SHOW_FINE) {
        replyReason(frame, TREE_BAD_SHOW, reason);
        return;
    }
    stored.valid = 1;
    stored.length = incoming.length;
    stored.crc = incoming.crc;
    stored.figures = showFigureCount(&image);
    stored.image = image;
    showWiring(&image, stored.wiring);
    playStored();
    storeBegin(staging, stored.length, stored.crc);
    incoming.commitSeq = frame->seq;
}

static void livePlay(const LinkFrame *frame)
{
    ShowImage image;
    uint8_t wiring[TREE_WIRING_SIZE];
    uint8_t reason;
    uint16_t i;
    image.ram = linkPayload;
    image.length = frame->length;
    reason = showCheck(&image);
    if (reason != TREE_SHOW_FINE) {
        replyReason(frame, TREE_BAD_SHOW, reason);
        return;
    }
    for (i = 0; i < frame->length; ++i)
        live[i] = linkPayload[i];
    image.ram = live;
    showWiring(&image, wiring);
    timingWire(wiring, wiring[8]);
    livePlaying = 1;
    showPlay(&image, 0);
    /* The first switch is queued before the reply goes out. */
    showFill();
    replyReason(frame, TREE_OK, TREE_SHOW_FINE);
}

/* The length each request must have, or -1 for one that has its own check. */
static int16_t expectedLength(uint8_t type)
{
    switch (type) {
    case TREE_SHOW_BEGIN:
        return 4;
    case TREE_SHOW_CHUNK:
    case TREE_LIVE_PLAY:
        return -1;
    default:
        return 0;
    }
}

static uint8_t known(uint8_t type)
{
    return type >= TREE_HELLO && type <= TREE_RESUME;
}

static void handle(const LinkFrame *frame)
{
    const int16_t length = expectedLength(frame->type);
    if (frame->status != TREE_OK) {
        replyPlain(frame, frame->status);
        return;
    }
    if (!known(frame->type)) {
        replyPlain(frame, TREE_UNKNOWN_TYPE);
        return;
    }
    if ((length >= 0 && frame->length != (uint16_t)length)
        || (frame->type == TREE_SHOW_CHUNK && frame->length < 3)) {
        replyPlain(frame, TREE_BAD_LENGTH);
        return;
    }
    if (storeBusy() && frame->type != TREE_HELLO) {
        replyPlain(frame, TREE_BUSY);
        return;
    }
    switch (frame->type) {
    case TREE_HELLO:
        sendHello(TREE_REPLY(TREE_HELLO), frame->seq);
        break;
    case TREE_SHOW_BEGIN:
        showBegin(frame);
        break;
    case TREE_SHOW_CHUNK:
        showChunk(frame);
        break;
    case TREE_SHOW_COMMIT:
        showCommit(frame);
        break;
    case TREE_SHOW_INFO:
        replyStatus(frame, TREE_OK, TREE_INFO_BLOCK_SIZE);
        sendInfo();
        linkReplyEnd();
        break;
    case TREE_LIVE_PLAY:
        livePlay(frame);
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
    uint8_t wasWriting = 0;

    stored.valid = storeRead(&stored.length, &stored.crc);
    stored.image.ram = 0;
    stored.image.length = stored.length;
    if (stored.valid && showCheck(&stored.image) != TREE_SHOW_FINE)
        stored.valid = 0;
    if (stored.valid) {
        stored.figures = showFigureCount(&stored.image);
        showWiring(&stored.image, stored.wiring);
    }
    /* At power-up every LED is lit, the state every figure ends in. */
    playStored();

    timingStart();
    linkStart();
    set_sleep_mode(SLEEP_MODE_IDLE);
    sei();
    sendHello(TREE_HELLO_UNSOLICITED, 0);

    for (;;) {
        showFill();
        storeStep();
        if (wasWriting && !storeBusy()) {
            const LinkFrame commit = { TREE_SHOW_COMMIT, incoming.commitSeq, 0, TREE_OK };
            replyReason(&commit, TREE_OK, TREE_SHOW_FINE);
        }
        wasWriting = storeBusy();
        if (linkTake(&frame)) {
            handle(&frame);
            linkRelease();
            wasWriting = wasWriting || storeBusy();
        }
        /* Sleep until the next interrupt unless the EEPROM has more to take: the tick wakes
           the loop every millisecond, a byte received sooner. */
        cli();
        if (!storeBusy()) {
            sleep_enable();
            sei();
            sleep_cpu();
            sleep_disable();
        }
        sei();
    }
}
