/* The serial link to the host: frames in (received by interrupt, one at a time, since the
   host waits for each reply) and replies out (sent by interrupt from a small buffer). */
#ifndef PINELUME_BOARD_LINK_H
#define PINELUME_BOARD_LINK_H

#include "protocol.h"

#include <stdint.h>

typedef struct {
    uint8_t type;
    uint8_t seq;
    uint16_t length;
    uint8_t status; /* TREE_OK, or why the frame is refused whatever its type */
} LinkFrame;

/* The payload of the frame taken, valid until linkRelease(). */
extern uint8_t linkPayload[TREE_MAX_PAYLOAD];

void linkStart(void);
/* Takes the frame that came in, if one did: 1 then, 0 otherwise. A frame cut short by a gap
   comes out as one with status TREE_CUT_FRAME. */
uint8_t linkTake(LinkFrame *frame);
/* Lets the next frame in. */
void linkRelease(void);

/* A reply: its head, its payload byte by byte, then its end (the CRC). Waits while the send
   buffer is full. */
void linkReplyBegin(uint8_t type, uint8_t seq, uint16_t length);
void linkReplyByte(uint8_t byte);
void linkReply16(uint16_t value);
void linkReply32(uint32_t value);
void linkReplyEnd(void);

#endif
