#include "link.h"

#include "timing.h"

#include <avr/interrupt.h>
#include <avr/io.h>
#include <util/atomic.h>
#include <util/crc16.h>

uint8_t linkPayload[TREE_MAX_PAYLOAD];

enum { MARKER0, MARKER1, HEAD, PAYLOAD, CRC, WAITING };

static volatile uint8_t rxState = MARKER0;
static volatile uint8_t rxCount; /* bytes of the head, payload or CRC so far */
static uint8_t rxHead[4]; /* type, seq, length */
static volatile uint16_t rxLength;
static uint8_t rxCrc[2];
static volatile uint8_t rxStatus;
static volatile uint8_t rxLastMs; /* the low byte of the millisecond count */

#define TX_SIZE 64 /* a power of two, above the longest reply */
static uint8_t txBuffer[TX_SIZE];
static volatile uint8_t txHead;
static volatile uint8_t txTail;
static uint16_t txCrc;

void linkStart(void)
{
    /* 115,200 baud from 16 MHz: double speed, 16 MHz / 8 / 17 (2.1% fast, as every Arduino). */
    UCSR0A = _BV(U2X0);
    UBRR0 = 16;
    UCSR0C = _BV(UCSZ01) | _BV(UCSZ00);
    UCSR0B = _BV(RXEN0) | _BV(TXEN0) | _BV(RXCIE0);
}

ISR(USART_RX_vect)
{
    const uint8_t byte = UDR0;
    rxLastMs = timingNowLow();
    switch (rxState) {
    case MARKER0:
        if (byte == TREE_MARKER0)
            rxState = MARKER1;
        break;
    case MARKER1:
        if (byte == TREE_MARKER1) {
            rxState = HEAD;
            rxCount = 0;
        } else if (byte != TREE_MARKER0) {
            rxState = MARKER0;
        }
        break;
    case HEAD:
        rxHead[rxCount++] = byte;
        if (rxCount < 4)
            break;
        rxLength = (uint16_t)(rxHead[2] | rxHead[3] << 8);
        rxCount = 0;
        if (rxLength > TREE_MAX_PAYLOAD) {
            rxStatus = TREE_TOO_LONG;
            rxState = WAITING;
        } else {
            rxState = rxLength == 0 ? CRC : PAYLOAD;
        }
        break;
    case PAYLOAD:
        linkPayload[rxCount++] = byte;
        if (rxCount == rxLength) {
            rxCount = 0;
            rxState = CRC;
        }
        break;
    case CRC:
        rxCrc[rxCount++] = byte;
        if (rxCount == 2) {
            rxStatus = TREE_OK;
            rxState = WAITING;
        }
        break;
    default:
        break; /* the host sends nothing before our reply; whatever comes is dropped */
    }
}

uint8_t linkTake(LinkFrame *frame)
{
    uint8_t state;
    uint8_t headBytes;
    uint8_t lastMs;
    uint16_t crc = TREE_CRC_INIT;
    uint16_t i;

    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        state = rxState;
        headBytes = state == HEAD ? rxCount : state == MARKER1 ? 0 : 4;
        lastMs = rxLastMs;
    }
    if (state == MARKER0)
        return 0;
    if (state != WAITING) {
        uint8_t stopped = 0;
        if ((uint8_t)(timingNowLow() - lastMs) <= TREE_FRAME_GAP_MS)
            return 0;
        /* The frame stopped: answer it when its type and seq came, or forget it. A byte that
           came since the look above carries the frame on, and the interrupt is still filling
           it: nothing of it may be handed on then. */
        ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
        {
            if (rxState == state && rxLastMs == lastMs) {
                rxState = headBytes >= 2 ? WAITING : MARKER0;
                rxStatus = TREE_CUT_FRAME;
                stopped = 1;
            }
        }
        if (!stopped || headBytes < 2)
            return 0;
    }
    frame->type = rxHead[0];
    frame->seq = rxHead[1];
    frame->length = rxLength;
    frame->status = rxStatus;
    if (frame->status != TREE_OK)
        return 1;
    for (i = 0; i < 4; ++i)
        crc = _crc_xmodem_update(crc, rxHead[i]);
    for (i = 0; i < rxLength; ++i)
        crc = _crc_xmodem_update(crc, linkPayload[i]);
    if (crc != (uint16_t)(rxCrc[0] << 8 | rxCrc[1]))
        frame->status = TREE_BAD_CRC;
    return 1;
}

void linkRelease(void)
{
    ATOMIC_BLOCK(ATOMIC_RESTORESTATE)
    {
        rxState = MARKER0;
    }
}

ISR(USART_UDRE_vect)
{
    if (txHead == txTail) {
        UCSR0B &= (uint8_t)~_BV(UDRIE0);
        return;
    }
    UDR0 = txBuffer[txHead];
    txHead = (uint8_t)((txHead + 1) & (TX_SIZE - 1));
}

static void put(uint8_t byte)
{
    const uint8_t next = (uint8_t)((txTail + 1) & (TX_SIZE - 1));
    while (next == txHead) { }
    txBuffer[txTail] = byte;
    txTail = next;
    UCSR0B |= _BV(UDRIE0);
}

static void putCounted(uint8_t byte)
{
    txCrc = _crc_xmodem_update(txCrc, byte);
    put(byte);
}

void linkReplyBegin(uint8_t type, uint8_t seq, uint16_t length)
{
    put(TREE_MARKER0);
    put(TREE_MARKER1);
    txCrc = TREE_CRC_INIT;
    putCounted(type);
    putCounted(seq);
    putCounted((uint8_t)length);
    putCounted((uint8_t)(length >> 8));
}

void linkReplyByte(uint8_t byte)
{
    putCounted(byte);
}

void linkReply16(uint16_t value)
{
    putCounted((uint8_t)value);
    putCounted((uint8_t)(value >> 8));
}

void linkReply32(uint32_t value)
{
    linkReply16((uint16_t)value);
    linkReply16((uint16_t)(value >> 16));
}

void linkReplyEnd(void)
{
    const uint16_t crc = txCrc;
    put((uint8_t)(crc >> 8));
    put((uint8_t)crc);
}
