/* A show image (see protocol.h): its checks, and its playing; and the live list, which comes
   in parts while it plays. */
#ifndef PINELUME_BOARD_SHOW_H
#define PINELUME_BOARD_SHOW_H

#include <stdint.h>

/* Where an image's bytes are. */
enum { SHOW_IN_FLASH, SHOW_IN_EEPROM, SHOW_IN_RAM };

typedef struct {
    uint8_t where;
    uint16_t base; /* the address of its first byte, in flash, EEPROM or RAM */
    uint16_t length;
} ShowImage;

uint8_t showByte(const ShowImage *image, uint16_t at);
/* TREE_SHOW_FINE when the wiring and every record are right and the records end with the
   image; otherwise why not. */
uint8_t showCheck(const ShowImage *image);
uint16_t showFigureCount(const ShowImage *image);
/* The image's wiring: 8 pins, then the polarity. */
void showWiring(const ShowImage *image, uint8_t wiring[9]);

/* Plays a stored image from its first figure, in a loop; a live list ends. */
void showPlay(const ShowImage *image);
/* Plays nothing more; what is queued is left to the caller. */
void showStop(void);
/* Queues the coming switches while the queue has room. */
void showFill(void);

/* Plays a live list once, after which the LEDs hold their end: its first `length` bytes of
   records (checked already), started as the start block (protocol.h) says; `flags` are the
   part's live flags. */
void showLiveBegin(const uint8_t *start, const uint8_t *records, uint16_t length, uint8_t flags);
/* More records for it (checked already, at most showLiveRoom() bytes). */
void showLiveAppend(const uint8_t *records, uint16_t length, uint8_t last);
/* Whether it takes records: TREE_SHOW_FINE, or TREE_LIVE_ENDED or TREE_LIVE_LATE. */
uint8_t showLiveState(void);
/* The bytes of records it has room for now. */
uint16_t showLiveRoom(void);

/* TREE_SHOW_FINE when `length` bytes at `records` are whole figure records. */
uint8_t showCheckRecords(const uint8_t *records, uint16_t length);
/* TREE_SHOW_FINE when the 9 bytes are a wiring the tree takes. */
uint8_t showCheckWiring(const ShowImage *image);

#endif
