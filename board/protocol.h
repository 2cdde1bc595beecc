/*
 * The tree link: everything the board's player and Pinelume share. Plain C, no AVR headers,
 * so that the player (avr-gcc) and the host (C++) include the same file.
 *
 * Numbers of more than one byte are little-endian everywhere, except the frame's CRC, which is
 * sent high byte first.
 */
#ifndef PINELUME_BOARD_PROTOCOL_H
#define PINELUME_BOARD_PROTOCOL_H

/* ---- The player ----------------------------------------------------------------------- */

/* Raised whenever the frames or their payloads change meaning. */
#define TREE_PROTOCOL_VERSION 3
/* Raised with every change of the player program, so that the host rewrites an older one. */
#define TREE_PLAYER_VERSION 3

#define TREE_BAUD 115200UL

/* A stamp at a fixed flash address, read by the host through the bootloader to tell whether
   our player (and which version) is installed: the last 8 bytes below the bootloader. */
#define TREE_STAMP_ADDRESS 0x7DF8 /* board/CMakeLists.txt reads it from here */
#define TREE_STAMP_SIZE 8
/* The stamp: 'P' 'L' 'U' 'M', protocol version, 0, player version (16 bits). */
#define TREE_STAMP_MAGIC0 'P'
#define TREE_STAMP_MAGIC1 'L'
#define TREE_STAMP_MAGIC2 'U'
#define TREE_STAMP_MAGIC3 'M'

/* ---- Frames ----------------------------------------------------------------------------- */
/*
 * A5 5A type seq lenLo lenHi payload[len] crcHi crcLo
 * The CRC is CRC-16/CCITT-FALSE (polynomial 0x1021, initial 0xFFFF, not reflected, no final
 * xor) over type, seq, the length and the payload. A receiver resyncs on the marker and drops a
 * frame that stops for TREE_FRAME_GAP_MS before its end.
 */
#define TREE_MARKER0 0xA5
#define TREE_MARKER1 0x5A
#define TREE_FRAME_HEAD_SIZE 6 /* marker, type, seq, length */
#define TREE_FRAME_CRC_SIZE 2
#define TREE_FRAME_OVERHEAD (TREE_FRAME_HEAD_SIZE + TREE_FRAME_CRC_SIZE)
#define TREE_MAX_PAYLOAD 240
#define TREE_FRAME_GAP_MS 50
#define TREE_CRC_INIT 0xFFFFu
#define TREE_CRC_POLY 0x1021u

/* Requests from the host. The player answers each with one reply of type
   TREE_REPLY(request type) and the request's seq. Types 0x02..0x04 stored a show into EEPROM
   in protocol 1; a show now goes into flash through the bootloader (see below). */
#define TREE_HELLO 0x01 /* payload: none; reply: status block + hello block */
#define TREE_SHOW_INFO 0x05 /* payload: none; reply: status block + info block */
/* A live list, streamed: the first part starts it, the rest follow while it plays. Each
   record is whole in one frame. Payloads: live flags (8), then for a play the wiring, then
   figure records (a part may hold none); replies: status block + reason + room (16), the
   bytes of records the player can take now. */
#define TREE_LIVE_PLAY 0x06
#define TREE_LIVE_STOP 0x07 /* payload: none; reply: status block */
#define TREE_RESUME 0x08 /* payload: none; reply: status block */
#define TREE_LIVE_MORE 0x09
/* The board's clock, read (payload: none) or read after setting the tick's period (payload:
   the period, 32); reply: status block + clock block. */
#define TREE_CLOCK 0x0A
/* Sent by the player on its own after every reset: status block + hello block, seq 0. */
#define TREE_HELLO_UNSOLICITED 0x7F
#define TREE_REPLY_FLAG 0x80
#define TREE_REPLY(type) ((type) | TREE_REPLY_FLAG)

/* Live flags: the list ends with the records of this part. */
#define TREE_LIVE_LAST 0x02
/* In the first part only: the first record's first step starts with its LED lit, its dark
   switch left out (the list starts inside that step's dark half). Bit 0: the player takes it
   as the step's first level. */
#define TREE_LIVE_SKIP_DARK 0x01
/* In the first part only: the list starts on the tick after next, whatever `start` says. */
#define TREE_LIVE_AT_ONCE 0x04

/* The live start block, after the wiring of the first part: where and how the list starts.
   At tick `start` (the board's millisecond count) every LED shows lit but `dark` (an LED, or
   0xFF for none); the first record's first switch comes `lead` ticks later. Before the start,
   the tick grid moves `step` timer counts earlier (so that the start falls where the host
   wants it, between two of the old ticks). A list millisecond lasts 2^shift ticks (shift -2..3,
   i.e. rates 4..1/8); at fast rates a switch falls on the tick nearest its moment, `carry`
   being the list milliseconds (below 2^-shift) the first switch's moment lies past its tick,
   plus half a tick. A start already past plays from where the list stands by the first tick. */
#define TREE_LIVE_START_AT 0 /* 32 */
#define TREE_LIVE_STEP_AT 4 /* 8 */
#define TREE_LIVE_SHIFT_AT 5 /* 8, signed */
#define TREE_LIVE_DARK_AT 6 /* 8 */
#define TREE_LIVE_LEAD_AT 7 /* 32 */
#define TREE_LIVE_CARRY_AT 11 /* 8 */
#define TREE_LIVE_START_SIZE 12
#define TREE_LIVE_NO_DARK 0xFF
#define TREE_LIVE_SHIFT_MIN (-2)
#define TREE_LIVE_SHIFT_MAX 3

/* The status block that starts every reply: status (8), the player's millisecond count (32). */
#define TREE_STATUS_BLOCK_SIZE 5

/* ---- The board's clock ------------------------------------------------------------------ */
/*
 * Timer 2 counts at 16 MHz / 64, one count every 4 us; a tick (the millisecond) is a period of
 * counts, 250 at the nominal rate. The host measures the board's clock against its own by the
 * count of timer counts since power-up (32 bits, wrapping after 4.8 hours), and sets the tick's
 * period in 1/65536 counts so that the mean tick lasts a millisecond of the host's: the player
 * alternates the timer between the two whole counts around it, so no tick is more than a count
 * off. A period outside MIN..MAX (a clock more than 2% off) is refused.
 */
#define TREE_COUNT_US 4
#define TREE_TICK_COUNTS 250
#define TREE_PERIOD_ONE 65536UL /* one timer count, in the period's unit */
#define TREE_PERIOD_NOMINAL (TREE_TICK_COUNTS * TREE_PERIOD_ONE)
#define TREE_PERIOD_MIN (245 * TREE_PERIOD_ONE)
#define TREE_PERIOD_MAX (255 * TREE_PERIOD_ONE - 1)
/* The clock block: the last tick's number (32) and the timer count it fell on (32), the
   counts of the tick under way (8), the counts the grid still moves earlier (8), the period in
   effect (32), and the timer's count within the tick under way (8), read as the reply was
   made. */
#define TREE_CLOCK_TICK_AT 0
#define TREE_CLOCK_TICK_COUNT_AT 4
#define TREE_CLOCK_TICK_LENGTH_AT 8
#define TREE_CLOCK_STEP_AT 9
#define TREE_CLOCK_PERIOD_AT 10
#define TREE_CLOCK_TIMER_AT 14
#define TREE_CLOCK_BLOCK_SIZE 15

#define TREE_OK 0x00
#define TREE_BAD_CRC 0x01 /* the frame's CRC does not match */
#define TREE_TOO_LONG 0x02 /* the length is over TREE_MAX_PAYLOAD */
#define TREE_BAD_LENGTH 0x03 /* the length is wrong for the type */
#define TREE_UNKNOWN_TYPE 0x04
#define TREE_BAD_SHOW 0x05 /* the list failed its checks; the reason follows */
#define TREE_CUT_FRAME 0x08 /* the frame stopped before its end */
/* A live part with no live list taking records; the reason follows. */
#define TREE_NOT_LIVE 0x09

/* Why a live part was refused (the byte after the status block of its reply). */
#define TREE_SHOW_FINE 0
#define TREE_SHOW_TOO_BIG 2 /* more records than the room the last reply gave */
#define TREE_SHOW_WIRING 5 /* a pin outside 2..19, a pin twice, or a polarity not 0 or 1 */
#define TREE_SHOW_RECORD 6 /* a figure record is malformed, or the count does not match */
/* Why no live list takes records (after TREE_NOT_LIVE). */
#define TREE_LIVE_ENDED 1 /* it ended with its last part, or was stopped */
#define TREE_LIVE_LATE 2 /* a figure's records came after it was due: it ended before it */

/* The hello block: protocol version (8), player version (16), then the info block. */
#define TREE_HELLO_PROTOCOL_AT 0
#define TREE_HELLO_PLAYER_AT 1
#define TREE_HELLO_INFO_AT 3
#define TREE_HELLO_BLOCK_SIZE (TREE_HELLO_INFO_AT + TREE_INFO_BLOCK_SIZE)
/* The info block: flags (8), stored show length (16), its CRC (16), its figure count (16),
   the stored wiring (TREE_WIRING_SIZE bytes), where the show comes from (8), its generation
   (32), the tick's period stored with it (32; nominal without one). */
#define TREE_INFO_FLAGS_AT 0
#define TREE_INFO_LENGTH_AT 1
#define TREE_INFO_CRC_AT 3
#define TREE_INFO_FIGURES_AT 5
#define TREE_INFO_WIRING_AT 7
#define TREE_INFO_SOURCE_AT (TREE_INFO_WIRING_AT + TREE_WIRING_SIZE)
#define TREE_INFO_GENERATION_AT (TREE_INFO_SOURCE_AT + 1)
#define TREE_INFO_PERIOD_AT (TREE_INFO_GENERATION_AT + 4)
#define TREE_INFO_BLOCK_SIZE (TREE_INFO_PERIOD_AT + 4)
#define TREE_INFO_SHOW_STORED 0x01 /* a valid show is stored */
#define TREE_INFO_LIVE 0x02 /* a live list plays (or holds its end) instead of the show */
/* Where the show plays from: a flash slot, the EEPROM of player 1, or nowhere. */
#define TREE_FROM_SLOT_A 0
#define TREE_FROM_SLOT_B 1
#define TREE_FROM_EEPROM 2
#define TREE_FROM_NOWHERE 0xFF

/* ---- The show image ---------------------------------------------------------------------- */
/*
 * What the host stores and the player plays:
 *   wiring: 8 Arduino pin numbers (LED 0..7), then 1 when an LED is lit with its pin high,
 *           0 when lit with its pin low;
 *   figure count (16);
 *   the figure records, one after another.
 * A figure record:
 *   head: bits 0..2 steps - 1, bits 3..4 frame count bytes - 1, bits 5..6 delay bytes - 1,
 *         bit 7 zero;
 *   the frame count (1..2147483647) in 1..4 bytes, then the delay in ms (1..2147483647) in
 *   1..4 bytes, each the fewest bytes that hold it;
 *   the LED (0..7) of each step, 3 bits each, from bit 0 of the first byte on, the unused
 *   high bits zero.
 * Each frame shows every step's LED dark, waits the delay, shows it lit, waits the delay.
 * A live list is the wiring and the records, without the count.
 */
#define TREE_WIRING_SIZE 9
#define TREE_PIN_MIN 2
#define TREE_PIN_MAX 19
/* The wiring a board plays with until a show brings its own: D2..D9, lit when high. */
#define TREE_DEFAULT_WIRING \
    { \
        2, 3, 4, 5, 6, 7, 8, 9, 1 \
    }
#define TREE_IMAGE_HEAD_SIZE (TREE_WIRING_SIZE + 2)
#define TREE_RECORD_MIN_SIZE 4
#define TREE_RECORD_MAX_SIZE 12
#define TREE_STEPS_MAX 8

/* ---- The show in flash ------------------------------------------------------------------- */
/*
 * The stored show lives in flash, in one of two slots between the player and the older Nano
 * bootloader (which starts at 0x7800; optiboot at 0x7E00). The host writes it through the
 * bootloader, page by page, into the slot that does not play: the body pages first, then the
 * slot's first page, which holds the header. At power-up the player plays the valid slot with
 * the newest generation, so a write cut anywhere leaves the old show or the new one whole.
 * Header: magic "PLSH", layout (8), 0 (8), generation (32), show length (16), show CRC (16),
 * the tick's period measured for the board (32), and the CRC of the bytes before it (16); the
 * show image right after it. Layout 1 had no period: its header CRC at 14, its image at 16.
 * The player plays both.
 */
#define TREE_FLASH_PAGE_SIZE 128
#define TREE_SLOT_A 0x1800 /* the player ends below */
#define TREE_SLOT_SIZE 0x3000
#define TREE_SLOT_B (TREE_SLOT_A + TREE_SLOT_SIZE)
#define TREE_SLOT_MAGIC_AT 0
#define TREE_SLOT_LAYOUT_AT 4
#define TREE_SLOT_GENERATION_AT 6
#define TREE_SLOT_LENGTH_AT 10
#define TREE_SLOT_CRC_AT 12
#define TREE_SLOT_PERIOD_AT 14
#define TREE_SLOT_HEADER_CRC_AT 18
#define TREE_SLOT_HEADER_SIZE 20
#define TREE_SLOT1_HEADER_CRC_AT 14
#define TREE_SLOT1_HEADER_SIZE 16
#define TREE_SLOT_MAGIC0 'P'
#define TREE_SLOT_MAGIC1 'L'
#define TREE_SLOT_MAGIC2 'S'
#define TREE_SLOT_MAGIC3 'H'
#define TREE_SLOT_LAYOUT 2
#define TREE_SLOT_LAYOUT1 1
#define TREE_SHOW_CAPACITY (TREE_SLOT_SIZE - TREE_SLOT_HEADER_SIZE)
/* A show image of this many figures of any numbers always fits. */
#define TREE_FIGURES_MAX ((TREE_SHOW_CAPACITY - TREE_IMAGE_HEAD_SIZE) / TREE_RECORD_MAX_SIZE)

/* ---- The EEPROM of player 1 -------------------------------------------------------------- */
/*
 * Player 1 stored its show in EEPROM: header at 0: magic (16), layout version (8), 0 (8),
 * show length (16), show CRC (16); the show image right after it. Later players only read it,
 * so that a board keeps its show when a new player is written, until a show goes into flash.
 */
#define TREE_EEPROM_SIZE 1024
#define TREE_EEPROM_MAGIC 0x4C50u /* "PL" */
#define TREE_EEPROM_LAYOUT 1
#define TREE_EEPROM_HEADER_SIZE 8

#endif
